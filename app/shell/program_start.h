// program_start.h: the program's entry: it starts the toolkit base library with the start-up
// record, names the program after its own file, runs the main routine inside the library
// and ends the library again. And what the main routine does before the application: it
// reads the command line, checks that the display opens, and enters the working folder the
// launcher names.
#pragma once
#include <cstddef>
#include <string>

#include "app/shell/one_program.h"

using MainRoutine = int (*)(int argc, char** argv);

// Fills the start-up record and its hooks, begins and initialises the base library, runs
// mainRoutine with argv[0] replaced by the program's file name, ends the library. Answers
// what mainRoutine answered; 0 when the library did not start (then mainRoutine does not
// run) or did not initialise.
int RunProgram(int argc, char** argv, MainRoutine mainRoutine);

// The running program's file name in buffer, cut to fit and always terminated.
void GetProgramName(char* buffer, std::size_t size);

// What the command line asks for: `tavlincd [WORD]`, `--help`, `--version`; "--" ends the
// options, so that a word may begin with '-'. Two options are the test and run commands'
// own, in no help text, and only ever given on a command line (no variable of a user's
// environment can ask for them): `--snapshot=FILE`, a run that looks WORD ("dictionary"
// when none) up, writes its main window to the PNG file FILE and quits; `--without-display`,
// a run without a screen, whose display is not checked.
struct CommandLine {
    enum class Action { kRun, kHelp, kVersion, kWrong };
    Action action = Action::kRun;
    std::string word;    // kRun: looked up once started; empty for none
    std::string problem; // kWrong: what is wrong, for the terminal
    std::string snapshot;        // --snapshot=FILE, or empty
    bool withoutDisplay = false; // --without-display
    bool selection = false; // --selection: what the user selected, looked up beside the pointer
};
CommandLine ReadCommandLine(int argc, char** argv);
// What --help and --version print.
std::string HelpText();
std::string VersionText();

// Whether the display opens (as the application will use it); *why names DISPLAY when not. A
// run without a screen (--without-display, which the tests give) skips the check.
bool DisplayOpens(std::string* why, bool withoutDisplay = false);

// Why the program cannot start: plain for the terminal, shown for the program's box, where
// the names in it are marked as names.
struct StartProblem {
    std::string plain;
    std::string shown;
};

// The launcher's reason, with the name at fault (none when empty) after it.
StartProblem LauncherProblem(const std::string& text, const std::string& name);

// The program that runs in the working folder (the current one) did not take a later
// start's request: why says how.
StartProblem NoAnswerProblem(const std::string& why);

// Makes the working folder when it is missing (and the folders above it, for the user alone)
// and enters it; false, with *problem, when it cannot.
bool EnterWorkingFolder(const std::string& folder, StartProblem* problem);

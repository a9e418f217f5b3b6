// tavlincd_main.cpp: TavlinCD's main: reads the command line (a word to look up once started,
// --help, --version), checks that the display opens, enters the working folder, makes sure it
// is the one program running there (a later start hands its word over to the program that
// runs there and ends), then makes the application and runs it inside the toolkit base
// library. Nothing is written anywhere before the display has opened: without one the program
// says so on the terminal and ends with status 1.
//
// The launcher (tavlincd) names the user's working folder in TAVLINCD_WORKING_FOLDER. When it
// cannot find one it sets TAVLINCD_CANNOT_START, the reason, and TAVLINCD_CANNOT_START_NAME, the
// name at fault (HOME's value): the program then shows both in its error box and ends, as every
// other failure to start is told; the launcher drops those variables when they come from the
// user's environment. The run command and the tests give --snapshot=FILE (a PNG file) for a
// run on a private display: the program then looks the word up, writes its main window to the
// file and quits, with status 1 when the word was not found; no box waits there for a click.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell/kq_app.h"
#include "app/shell/program_start.h"
#include "ruk/static/vkoruk.h"

namespace {

std::string theBoxText;

int32_t CannotStartTask(WINDOW, EVENT* event)
{
    if (event->type == E_CREATE) {
        vko_dm_post_error("%s", theBoxText.c_str());
        vko_app_destroy_hook();
    }
    return 0;
}

// Why the program cannot start, on the terminal and in the program's error box; status 1.
int TellCannotStart(const StartProblem& problem, char** argv)
{
    std::fprintf(stderr, "tavlincd: %s\n", problem.plain.c_str());
    theBoxText = problem.shown;
    char name[] = "TavlinCD";
    s_app_config config{};
    config.base_appl_name = name;
    config.appl_name = name;
    config.taskwin_title = name;
    vko_app_create(1, argv, 0, CannotStartTask, &config);
    return 1;
}

// An environment variable's value, taken away so that the programs TavlinCD starts (a
// browser) do not see it; empty when unset.
std::string TakeVariable(const char* name)
{
    const char* value = std::getenv(name);
    const std::string taken = value != nullptr ? value : "";
    unsetenv(name);
    return taken;
}

int TavlinMain(int argc, char** argv)
{
    const CommandLine line = ReadCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::Action::kHelp:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::kVersion:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::kWrong:
        std::fprintf(stderr, "tavlincd: %s\nTry 'tavlincd --help'.\n", line.problem.c_str());
        return 2;
    case CommandLine::Action::kRun:
        break;
    }
    std::string why;
    if (!DisplayOpens(&why, line.withoutDisplay)) {
        std::fprintf(stderr, "tavlincd: %s\n", why.c_str());
        return 1;
    }
    const std::string cannotStart = TakeVariable("TAVLINCD_CANNOT_START");
    const std::string atFault = TakeVariable("TAVLINCD_CANNOT_START_NAME");
    const std::string folder = TakeVariable("TAVLINCD_WORKING_FOLDER");
    if (!cannotStart.empty()) {
        // HOME is what the launcher found unusable: nothing is written under it (a relative
        // one would name a folder under the folder the program was started in).
        unsetenv("HOME");
        return TellCannotStart(LauncherProblem(cannotStart, atFault), argv);
    }
    StartProblem problem;
    if (!folder.empty() && !EnterWorkingFolder(folder, &problem))
        return TellCannotStart(problem, argv);
    const char* png = line.snapshot.empty() ? nullptr : line.snapshot.c_str();
    switch (one_program::ClaimFolder(one_program::LaterStart{line.word, line.selection},
                                     one_program::Patience{}, &why)) {
    case one_program::Claim::kHandedOver:
        if (png == nullptr)
            return 0;
        // A scripted run's picture is of its own window.
        std::fprintf(stderr,
                     "tavlincd: TavlinCD already runs in this folder; no picture was "
                     "written to %s\n",
                     png);
        return 1;
    case one_program::Claim::kNoAnswer:
        return TellCannotStart(NoAnswerProblem(why), argv);
    case one_program::Claim::kUnguarded:
        std::fprintf(stderr, "tavlincd: TavlinCD runs alone in this folder: %s\n", why.c_str());
        break;
    case one_program::Claim::kOwner:
        break;
    }
    // A scripted run looks its word up itself, before it writes the picture.
    KQedApp application(png != nullptr ? "" : line.word);
    // Started for the selection: it is looked up beside the pointer once started.
    if (line.selection)
        application.LookUpSelectionOnceStarted();
    if (png != nullptr)
        application.SetScriptedLookUp(line.word.empty() ? "dictionary" : line.word, png);
    // The framework sees the program's name alone: the word is the application's.
    application.Go(1, argv, 1, 0, "TavlinCD", "TavlinCD", "Dorvane-Kestle");
    return application.ExitStatus();
}

} // namespace

int main(int argc, char** argv)
{
    return RunProgram(argc, argv, TavlinMain);
}

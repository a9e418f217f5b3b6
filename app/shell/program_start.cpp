// program_start.cpp: the program's entry glue.
#include "app/shell/program_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "app/display/kq_list_box.h"
#include "app/settings/shown_text.h"
#include "app/shell/splash_win.h"
#include "ruk/static/vkoruk.h"
#include "vkobase/app_host.h"
#include "win32/kernel.h"

namespace {
// The program name's buffer: the module file name is cut to it.
constexpr std::size_t kNameSize = 100;
} // namespace

// Fills buffer with this module's path through GetModuleFileNameA, cut to size. A null buffer or a
// zero size leaves it untouched. The first byte is cleared before the call, so a call that writes
// nothing leaves an empty string.
void GetProgramName(char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    buffer[0] = '\0';
    GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    // Older systems leave a cut name unterminated.
    buffer[size - 1] = '\0';
}

// Reads argv from index 1 up to argc or the first null entry. Options are recognised only before
// "--"; after it every argument is a word. Help, version and each error return at once through
// answer, which builds a fresh CommandLine, so options read earlier are dropped. A lone "-" counts
// as a word, because only arguments longer than one character that start with '-' are options. For
// example, "tavlincd -- -x" gives the word "-x", while "tavlincd a b" gives kWrong naming 'a' and
// 'b'.
CommandLine ReadCommandLine(int argc, char** argv)
{
    using Action = CommandLine::Action;
    const auto answer = [](Action action, const std::string& problem) {
        CommandLine asked;
        asked.action = action;
        asked.problem = problem;
        return asked;
    };
    CommandLine line;
    bool optionsEnded = false;
    int words = 0;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            return answer(Action::kHelp, "");
        } else if (!optionsEnded && arg == "--version") {
            return answer(Action::kVersion, "");
        } else if (!optionsEnded && arg.rfind("--snapshot=", 0) == 0) {
            // Takes what follows the prefix. A bare "--snapshot=" is refused, and a later
            // --snapshot= replaces an earlier one.
            line.snapshot = arg.substr(std::strlen("--snapshot="));
            if (line.snapshot.empty())
                return answer(Action::kWrong, "--snapshot= names no file");
        } else if (!optionsEnded && arg == "--without-display") {
            line.withoutDisplay = true;
        } else if (!optionsEnded && arg == "--selection") {
            line.selection = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return answer(Action::kWrong, "unknown option '" + arg + "'");
        } else if (++words > 1) {
            return answer(Action::kWrong,
                          "one word at a time: '" + line.word + "' and '" + arg + "'");
        } else {
            line.word = arg;
        }
    }
    // Checked after the loop, so the order of --selection and the word on the command line does
    // not matter.
    if (line.selection && !line.word.empty())
        return answer(Action::kWrong,
                      "--selection looks up the selection, not '" + line.word + "'");
    return line;
}

std::string HelpText()
{
    return "Usage: tavlincd [WORD]\n"
           "       tavlincd --selection\n"
           "       tavlincd --import PATH...\n"
           "Starts TavlinCD, the dictionary program, in your working folder,\n"
           "$XDG_DATA_HOME/tavlincd (~/.local/share/tavlincd when XDG_DATA_HOME is not set),\n"
           "with WORD looked up when it is given. When TavlinCD already runs in that folder,\n"
           "its window comes forward instead, and a new window shows WORD.\n"
           "\n"
           "  --selection       look up the text selected in any program (or, when none\n"
           "                    is, the clipboard's) in a small window beside the pointer\n"
           "  --import PATH...  convert the dictd or StarDict dictionaries at each PATH (a\n"
           "                    dictionary's file, or a folder of them) for TavlinCD\n"
           "  --help            show this text\n"
           "  --version         show TavlinCD's version\n"
           "  --                end the options: WORD may then begin with '-'\n"
           "\n"
           "TavlinCD shows its windows on the X display that DISPLAY names.\n"
           "More in its manual page: man tavlincd\n";
}

std::string VersionText()
{
    return std::string("TavlinCD ") + SplashWin::kVersionNumber + "\n";
}

// why must point to a string whenever the display is actually checked; it is written only when
// false is returned. An unset or empty DISPLAY gets a different message from a named display that
// refuses the connection.
bool DisplayOpens(std::string* why, bool withoutDisplay)
{
    if (withoutDisplay)
        return true;
    if (vkov_display_open())
        return true;
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        *why = "TavlinCD needs a display for its windows, and DISPLAY is not set.";
    else
        *why = std::string("TavlinCD cannot open the display \"") + name +
               "\" that DISPLAY names: no X server there lets it in.";
    return false;
}

StartProblem LauncherProblem(const std::string& text, const std::string& name)
{
    // With no name, both texts are the reason alone. Otherwise the name follows the reason: as
    // given in plain, and through ShownName in shown.
    if (name.empty())
        return {text, text};
    return {text + " " + name, text + " " + ShownName(name)};
}

StartProblem NoAnswerProblem(const std::string& why)
{
    // getcwd with a null buffer and a size of 0 allocates the name, which is freed here. When it
    // fails, the folder is given as ".".
    char* here = getcwd(nullptr, 0);
    const std::string folder = here != nullptr ? here : ".";
    std::free(here);
    const std::string said = "TavlinCD already runs in its working folder ";
    const std::string after =
        " but " + why + ". End it, or wait until it ends, then start TavlinCD again.";
    return {said + folder + after, said + ShownName(folder) + after};
}

bool EnterWorkingFolder(const std::string& folder, StartProblem* problem)
{
    // The folders above it too, as the user's own (0700), as a missing data folder is made.
    std::string failed;
    // Walks the path from one slash to the next, starting at index 1, so a leading '/' makes no
    // empty first part. For "/home/u/data" it makes "/home", then "/home/u", then "/home/u/data",
    // each with mode 0700; a folder that already exists is not a failure. The last pass uses npos,
    // so it takes the whole path and then breaks, and the first failure stops the walk. An empty
    // folder fails at mkdir.
    for (std::size_t slash = folder.find('/', 1); failed.empty();
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            failed = std::strerror(errno);
        if (slash == std::string::npos)
            break;
    }
    // what records which step failed, making or entering, for the message; it changes to "enter"
    // only when every mkdir succeeded and chdir failed.
    std::string what = "make";
    if (failed.empty() && chdir(folder.c_str()) != 0) {
        what = "enter";
        failed = std::strerror(errno);
    }
    if (failed.empty())
        return true;
    const std::string said = "TavlinCD cannot " + what + " its working folder ";
    problem->plain = said + folder + ": " + failed;
    problem->shown = said + ShownName(folder) + ": " + failed;
    return false;
}

int RunProgram(int argc, char** argv, MainRoutine mainRoutine)
{
    // A write past the user's file-size limit fails with EFBIG, which the savers and the
    // printer tell and clean up after, instead of ending the program with SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    // Value-initialising the record leaves result at 0, which is returned when Init fails and
    // mainRoutine never runs.
    s_startup record{};
    record.argc = argc;
    if (InstallStartupHooks(&record) == 0 || !vkowi_Begin(&record))
        return 0;
    if (vkowi_Init(&record)) {
        char name[kNameSize];
        GetProgramName(name, sizeof name);
        // argv[0] is pointed at the local name buffer, which lives until this block ends and so
        // lasts through mainRoutine. It is left as it was when the name came back empty.
        if (argc > 0 && name[0] != '\0')
            argv[0] = name;
        record.result = mainRoutine(argc, argv);
    }
    // Runs whenever Begin succeeded, including when Init failed.
    vkowi_End();
    return record.result;
}

// tavlincd_main.cpp: TavlinCD's main: makes the application and runs it inside the toolkit
// base library. An argument on the command line makes the program look up the clipboard's
// word once started. The run command sets TAVLINCD_SNAPSHOT (a PNG file) and
// TAVLINCD_LOOKUP (a word) for a run on a private display: the program then looks the word
// up, writes its main window to the file and quits.
//
// The launcher (tavlincd) sets TAVLINCD_CANNOT_START when it could not make the user's working
// folder: the program then only shows that text in its error box and ends, so that the user
// hears of the failure as of every other, with the reason.
#include <cstdlib>

#include "app/shell/kq_app.h"
#include "app/shell/program_start.h"
#include "ruk/static/vkoruk.h"

namespace {

const char* theCannotStartText = nullptr;

int32_t CannotStartTask(WINDOW, EVENT* event)
{
    if (event->type == E_CREATE) {
        vko_dm_post_error("%s", theCannotStartText);
        vko_app_destroy_hook();
    }
    return 0;
}

int TellCannotStart(int argc, char** argv)
{
    char name[] = "TavlinCD";
    s_app_config config{};
    config.base_appl_name = name;
    config.appl_name = name;
    config.taskwin_title = name;
    vko_app_create(argc, argv, 0, CannotStartTask, &config);
    return 1;
}

int TavlinMain(int argc, char** argv)
{
    if (theCannotStartText != nullptr)
        return TellCannotStart(argc, argv);
    const bool commandLine = TakeCommandLine(&argc);
    KQedApp application(commandLine);
    if (const char* png = std::getenv("TAVLINCD_SNAPSHOT")) {
        const char* word = std::getenv("TAVLINCD_LOOKUP");
        application.SetScriptedLookUp(word != nullptr && *word != '\0' ? word : "dictionary", png);
    }
    application.Go(argc, argv, 1, 0, "TavlinCD", "TavlinCD", "Dorvane-Kestle");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    theCannotStartText = std::getenv("TAVLINCD_CANNOT_START");
    return RunProgram(argc, argv, TavlinMain);
}

// kq_app_start.cpp: the application's start-up (settings, dictionaries, the first main window,
// the watches and the start's conversion) and what later starts in the folder ask for.
#include "app/shell/kq_app.h"

#include <string>
#include <vector>

#include "app/settings/file_replace.h"
#include "app/settings/settings_files.h"
#include "app/settings/shown_text.h"
#include "app/shell/convert_win.h"
#include "app/shell/dictionary_watch.h"
#include "app/shell/kq_app_internal.h"
#include "app/shell/kq_factory.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/ref_doc.h"
#include "app/shell/system_dictionaries.h"
#include "app/shell/web_launcher.h"
#include "frm/core/cobjrwc.h"
#include "frm/core/cstringrw.h"
#include "frm/runtime/cdesktop.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/cwindow.h"
#include "ruk/static/vkoruk.h"

namespace {
constexpr char kUnusableDescriptions[] =
    "These description files (*.dct) describe no dictionary TavlinCD can use and are not "
    "listed under \"Select a reference:\":";
constexpr char kUnknownDescriptionKeys[] =
    "These lines of the description files (*.dct) hold keys TavlinCD does not know and are "
    "ignored:";
constexpr char kReplacedDescriptions[] =
    "These description files of the working folder name data that are not there; the "
    "installed dictionary of the same name is listed in their place:";
// What the user may do about them, after the files and around the working folder's name; the
// warning comes once.
constexpr char kReplacedAdviceStart[] =
    "To go on with the installed dictionary, delete the file from the working folder ";
constexpr char kReplacedAdviceEnd[] =
    "; to use your own data, set base_dir in the file to where they are now. "
    "You are told this once.";
constexpr char kUnreadHiddenList[] =
    "The list of hidden dictionaries cannot be read, and hides none:";

// One warning tells the description files left out and the lines not understood in the others.
void TellDescriptionProblems(const DescriptionsFound& found)
{
    std::string descriptionWarning;
    const auto addPart = [&descriptionWarning](const std::string& heading,
                                               const std::vector<std::string>& lines) {
        if (lines.empty())
            return;
        descriptionWarning += (descriptionWarning.empty() ? "" : "\n") + heading;
        for (const std::string& line : lines)
            descriptionWarning += "\n" + line;
    };
    addPart(kUnusableDescriptions, found.unusable);
    addPart(kUnknownDescriptionKeys, found.unknownKeys);
    if (std::vector<std::string> replaced = NotToldBefore(found.replaced); !replaced.empty()) {
        replaced.push_back(kReplacedAdviceStart + ShownWorkingFolder() + kReplacedAdviceEnd);
        addPart(kReplacedDescriptions, replaced);
    }
    if (!found.hiddenProblem.empty())
        addPart(kUnreadHiddenList, {ShownName(kHiddenFileName) + ": " + found.hiddenProblem});
    if (!descriptionWarning.empty())
        vko_dm_post_warning("%s", descriptionWarning.c_str());
}
} // namespace

void KQedApp::StartUp()
{
    FRM_CApplication::StartUp();
    ConvertWin::ProgramCloses(false);  // an application made again (the tests') starts afresh
    KQedAppFactory::Instance().InitializeApplication(this, KQedAppFactory::kApplication);
    // Web pages open only when a browser answers all three kinds of address.
    const WebLauncher browser;
    itsBrowserFound =
        browser.HasHttpCommand() && browser.HasHttpsCommand() && browser.HasHtmlFileCommand();
    ReadSettingsAtStart();
    bool convertedFirst = false;
    if (!ListDictionariesAtStart(&convertedFirst))
        return;
    itsHelp.InstallHook(TitleWindowTakesEscape);
    // The user's document and the first reference document.
    KQedAppFactory::Instance().DoCreateDocuments(this, KQedAppFactory::kApplication, 0, &itsIDData);
    if (auto* user = itsIDData.Get<FRM_CDocument>(KQedAppFactory::kUserDocument))
        user->DoNew();
    if (!OpenReference(itsIDData.Get<RefDoc>(KQedAppFactory::kReferenceDocument)))
        return;
    itIsStarted = true;
    itsDictionaries.NoteDataStamps();
    // The rest of a conversion the start waited for goes on behind the main window.
    ConvertWin::GoOnBehind();
    // Later starts in the folder hand over to this program from now on: its main window is up.
    one_program::Listen(kq_app::TaskWindow());
    // Dictionaries that come while the program runs are offered too: those another converter
    // puts in the converted folder (an import), and the system's that a package installs.
    dictionary_watch::Start(itsPlaces, kq_app::TaskWindow());
    TellWatchProblem();
    // Over the main window, until it closes itself.
    ShowSplash();
    if (!itsStartWord.empty())
        if (auto* first = itsIDData.Get<RefDoc>(KQedAppFactory::kReferenceDocument))
            RefDoc::CmdLookUp::Send(*first, itsStartWord);
    ArmSelectionKey();
    if (itLooksUpSelection)
        LookUpSelection();
    if (!itsScriptedPng.empty())
        itsScriptTimer = vko_timer_create(kq_app::TaskWindow(), kq_app::kQuitDelayMs);
    // The system's new dictionaries are converted once the main window has been drawn: made
    // last here, after the splash's own pass over the events, the timer fires after the
    // loop's first idle flush. Started at once, the converters would share the machine with
    // the window's first drawing and delay it.
    if (!convertedFirst)
        itsConvertTimer = vko_timer_create(kq_app::TaskWindow(), 0);
}

void KQedApp::TellWatchProblem()
{
    if (const std::string problem = dictionary_watch::TakeProblem(); !problem.empty())
        vko_dm_post_warning("%s", problem.c_str());
}

void KQedApp::ReadSettingsAtStart()
{
    SettingsFiles files;
    std::string why;
    std::string left;
    // Read with no reference, to learn whether the file names one: a user who never chose
    // one searches every dictionary.
    Prefs read = itsPrefs;
    read.reference = "";
    itsPrefsUnread = !files.ReadPrefs(&read, "", &why, &left);
    if (!itsPrefsUnread) {
        itsReferenceNamed = read.reference.data()[0] != '\0';
        if (!itsReferenceNamed)
            read.reference = itsPrefs.reference;
        itsPrefs = read;
    }
    if (itsPrefsUnread)
        vko_dm_post_warning("%s%s", FRM_CStringRW(1188).data(),
                            WhyLine(kPrefsFileName, why).c_str());
    // The user's order of the dictionaries and sets: one that cannot be read is kept as it
    // is, and this run goes on with the program's order.
    std::string setsWhy;
    std::string setsLeft;
    itsSetsUnread = !files.ReadSets(&itsSets, "", &setsWhy, &setsLeft);
    if (itsSetsUnread)
        vko_dm_post_warning("The order of the dictionaries and their groups cannot be read, "
                            "and is left as it is.%s",
                            WhyLine(kSetsFileName, setsWhy).c_str());
    if (!setsLeft.empty())
        left += (left.empty() ? "" : ".\n") + setsLeft;
    // A pending copy of a write in place that was not used is told once, naming it.
    if (const std::string bookmarksLeft = itsBookmarks.PendingNote(); !bookmarksLeft.empty())
        left += (left.empty() ? "" : ".\n") + bookmarksLeft;
    if (!left.empty())
        vko_dm_post_warning("%s.", left.c_str());
    // The store was read when the application was made; a file it could not read is kept
    // as it is, and the user learns why and that the bookmarks of this run will not be saved.
    itsBookmarks.TellReadProblems();
    if (!IsUsableFontSize(itsPrefs.font_size))
        itsPrefs.font_size = kDefaultFontSize;
}

bool KQedApp::ListDictionariesAtStart(bool* convertedFirst)
{
    // The descriptions of every place are read (dictionary_places.h). Only those the program
    // can use are listed; the user reads once which files were left out and why. The
    // system's dictionaries new since the last start are converted behind the main window;
    // with no dictionary at all to show meanwhile, the start waits until one is searchable.
    itsPlaces = DictionaryPlaces::ForThisProgram();
    ForgetConversionsLeftForNextStart();
    DescriptionsFound found = itsDictionaries.ReadEveryPlace();
    *convertedFirst = itsDictionaries.Descriptions().entries() == 0 &&
                      ConvertNewSystemDictionariesFirst(itsPlaces, [this](const std::string& name) {
                          DictionaryConverted(name);
                      });
    if (*convertedFirst)
        found = itsDictionaries.ReadEveryPlace();
    if (itsDictionaries.Descriptions().entries() == 0) {
        // No dictionary to open: the program cannot go on.
        std::string unusableLines;
        for (const std::string& problem : found.unusable)
            unusableLines += "\n" + problem;
        if (found.unusable.empty())
            unusableLines = "\nThe working folder " + ShownWorkingFolder() +
                            " holds no description file (*.dct).";
        vko_dm_post_fatal_exit("%s%s\n%s", FRM_CStringRW(1190).data(), unusableLines.c_str(),
                               HowToGetInstalledDictionariesBack(itsPlaces).c_str());
        return false;
    }
    TellDescriptionProblems(found);
    return true;
}

void KQedApp::RunLaterStarts()
{
    if (itsLaterStarts.empty() || itsLaterStartTimer >= 0)
        return;
    // Once started, and not inside a search, whose status window and engine are on the call
    // stack, nor while a dialog waits for the user: the timer comes again until then.
    if (!itIsStarted || IsSearching() || one_program::DialogWaits()) {
        itsLaterStartTimer = vko_timer_create(kq_app::TaskWindow(), kq_app::kQuitDelayMs);
        return;
    }
    std::vector<one_program::LaterStart> starts;
    starts.swap(itsLaterStarts);
    for (const one_program::LaterStart& start : starts) {
        if (IsEnding())
            return;
        FRM_CDesktop* desktop = FRM_CObjectRWC::GetG()->GetDesktop();
        if (start.selection) {
            LookUpSelection();
            continue;
        }
        if (start.word.empty()) {
            // The window the user was in, else the current one of the Window menu.
            FRM_CWindow* front = desktop != nullptr ? desktop->GetFrontWindow() : nullptr;
            // Not the conversion's window: the user's work is in the main windows.
            if (front != nullptr && front == ConvertWin::Current())
                front = nullptr;
            if (front == nullptr)
                front = itsWindows.CurrentWindow();
            if (front != nullptr && desktop != nullptr) {
                desktop->SetFrontWindow(front);
                one_program::BringForward(front->GetVKOWindow());
            }
            continue;
        }
        // As File > New Window, with the word looked up in the new window.
        WindowRequest request;
        request.text = start.word;
        if (OpenNewWindow(&request) == 0)
            return;
        one_program::BringForward(itsWindows.Windows().back()->GetVKOWindow());
    }
}

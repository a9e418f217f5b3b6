// kq_app.cpp: the application's commands, timers, documents and end; start-up, the title
// window and the scripted look-up are in the kq_app_*.cpp files beside it.
#include "app/shell/kq_app.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings/config_dict.h"
#include "app/settings/file_replace.h"
#include "app/settings/settings_files.h"
#include "app/settings/shown_text.h"
#include "app/shell/bookmark_menus.h"
#include "app/shell/bookmark_store.h"
#include "app/shell/convert_win.h"
#include "app/shell/kq_app_internal.h"
#include "app/shell/kq_factory.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/glance_win.h"
#include "app/shell/ref_doc.h"
#include "app/shell/selection_look_up.h"
#include "app/shell/system_dictionaries.h"
#include "app/shell/user_info_doc.h"
#include "app/shell/web_launcher.h"
#include "engine/engine.h"
#include "frm/core/cstringrw.h"
#include "frm/views/cwindow.h"
#include "resources/menu_tags.h"
#include "ruk/static/vkoruk.h"
#include "vkobase/vkobase.h"

namespace {
KQedApp* theApplication = nullptr;

// The toolkit attribute that names the image its windows show as their icon on a desktop, and
// the program's own picture for it: the book of the main window's logo.
constexpr std::int32_t kAttrAppIcon = 10030;
constexpr std::int32_t kLogoImage = 1007;
constexpr char kCannotOpenOne[] = "Unable to find the dictionary file!";
} // namespace

KQedApp::KQedApp(const std::string& startWord) : itsStartWord(startWord)
{
    theApplication = this;
    KQedAppFactory::Instance().ConstructApplication(this, KQedAppFactory::kApplication);
    vko_vobj_set_attr(nullptr, VKO_ATTR_NO_TASKWIN, 1);
    vko_vobj_set_attr(nullptr, kAttrAppIcon, kLogoImage);
    itsPrefs = DefaultPrefs();
    // Temporary files that a save cut short by a kill left beside the settings files go.
    itsBookmarks.Load();
    RemoveStaleTemporaries(kPrefsFileName);
    itsBookmarks.Store().onChanged = [this] { DoCommand(kCmdBookmarksChanged, nullptr); };
}

KQedApp::~KQedApp()
{
    itsDictionaries.Clear();
    if (theApplication == this)
        theApplication = nullptr;
}

KQedApp* KQedApp::Instance() { return theApplication; }

void KQedApp::ResetForTests()
{
    theApplication = nullptr;
}

bool KQedApp::TakeSets(const DictionarySets& sets, std::string* why)
{
    const bool changed = !(sets == itsSets);
    itsSets = sets;
    if (changed)
        for (MainRefWin* main : itsWindows.MainWindows())
            main->SetsChanged();
    // Sets taken before whose write failed are written now, though they are the same.
    if (!changed && itsSetsWritten)
        return true;
    const std::string failed =
        "Can't save the order and groups of the dictionaries (" + std::string(kSetsFileName) + ").";
    if (itsSetsUnread) {
        *why =
            failed + WhyLine(kSetsFileName, "it could not be read at start, and is left as it is");
        itsSetsWritten = false;
        return false;
    }
    SettingsFiles files;
    std::string problem;
    itsSetsWritten = files.WriteSets(itsSets, "", &problem) != 0;
    if (!itsSetsWritten)
        *why = failed + WhyLine(kSetsFileName, problem);
    return itsSetsWritten;
}

std::vector<std::string> KQedApp::ListedNames() const
{
    std::vector<std::string> names;
    const RWOrdered& descriptions = itsDictionaries.Descriptions();
    for (std::size_t i = 0; i < descriptions.entries(); ++i)
        names.emplace_back(static_cast<const configDict*>(descriptions[i])->ref_name().data());
    return names;
}

std::vector<const configDict*> KQedApp::GetSetMembers(const std::string& name) const
{
    std::vector<const configDict*> members;
    for (const std::string& member : itsSets.MembersOf(name, ListedNames()))
        if (const configDict* description = itsDictionaries.Find(member))
            members.push_back(description);
    return members;
}

std::vector<const configDict*> KQedApp::OrderedDescriptions() const
{
    std::vector<const configDict*> ordered;
    for (const std::string& name : itsSets.Ordered(ListedNames()))
        if (const configDict* description = itsDictionaries.Find(name))
            ordered.push_back(description);
    return ordered;
}

int KQedApp::PositionOf(const configDict* description) const
{
    const RWOrdered& descriptions = itsDictionaries.Descriptions();
    for (std::size_t i = 0; i < descriptions.entries(); ++i)
        if (descriptions[i] == description)
            return static_cast<int>(i);
    return -1;
}

std::string KQedApp::PreferredReference() const
{
    const std::vector<std::string> sets = GetSetNames();
    const std::string named = itsPrefs.reference.data();
    // A user who never chose one searches every dictionary once there are several.
    if (!itsReferenceNamed && !sets.empty())
        return sets.front();
    if (std::find(sets.begin(), sets.end(), named) != sets.end())
        return named;
    const configDict* preferred = PreferredDescription();
    return preferred != nullptr ? preferred->ref_name().data() : std::string();
}

bool KQedApp::RememberReference(const std::string& name, std::string* why)
{
    if (name == itsPrefs.reference.data() && itsReferenceNamed)
        return true;
    itsPrefs.reference = name.c_str();
    itsReferenceNamed = true;
    // A file that could not be read holds the user's settings all the same: not replaced
    // by the defaults this run went on with.
    if (itsPrefsUnread) {
        *why = "Pref.kq could not be read at start, and is left as it is";
        return false;
    }
    SettingsFiles files;
    std::string problem;
    if (files.WritePrefs(itsPrefs, "", &problem) == 0) {
        *why = "Pref.kq cannot be written" + (problem.empty() ? "" : " (" + problem + ")");
        return false;
    }
    return true;
}

void KQedApp::DictionaryConverted(const std::string& name)
{
    itsDictionaries.Offer({itsPlaces.converted + "/" + name});
}

bool KQedApp::ConvertNewSystemOnes()
{
    if (IsEnding())
        return true;
    if (ConvertWin::Current() != nullptr || itsConvertTimer >= 0)
        return false;
    ConvertNewSystemDictionaries(itsPlaces, itsPrefs.reference.data(),
                                 [this](const std::string& name) { DictionaryConverted(name); });
    return true;
}

short KQedApp::DoClose()
{
    if (!SaveBookmarksBeforeTheEnd())
        return 0;
    ConvertWin::ProgramCloses(true);
    const short closed = FRM_CApplication::DoClose();
    if (closed == 0) {
        ConvertWin::ProgramCloses(false);
        itsBookmarks.EndCalledOff();  // the program goes on: a later end asks again
    }
    return closed;
}

bool KQedApp::SaveUserData()
{
    bool saved = itsBookmarks.SaveIfChanged();
    auto* user = itsIDData.Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
    if (user != nullptr && user->NeedsSaving())
        saved = user->DoSave() != 0 && saved;
    return saved;
}

void KQedApp::ShutDown()
{
    one_program::StopListening();
    dictionary_watch::Stop();
    for (std::int32_t* timer :
         {&itsQuitTimer, &itsDeleteTimer, &itsScriptTimer, &itsLaterStartTimer, &itsConvertTimer}) {
        if (*timer >= 0)
            vko_timer_destroy(*timer);
        *timer = -1;
    }
    itsDictionaries.StopTimers();
    DeleteDeferred();
    // A last try for an end that came without a quit (the session ending at once).
    itsBookmarks.SaveIfChanged();
    itsHelp.Close();
    itsWindows.Clear();
    FRM_CApplication::ShutDown();
    itsDictionaries.Clear();
}

short KQedApp::DoNew() { return OpenNewWindow(nullptr); }

short KQedApp::DoOpen()
{
    // Only a reference document: the application's own two documents exist once.
    auto* document = dynamic_cast<RefDoc*>(
        KQedAppFactory::Instance().CreateDocument(KQedAppFactory::kReferenceDocument));
    if (document == nullptr)
        return 0;
    if (!document->IsOpen() || document->DoOpen() == 0) {
        delete document;
        return 0;
    }
    return 1;
}

short KQedApp::OpenNewWindow(const WindowRequest* request)
{
    auto* document = dynamic_cast<RefDoc*>(
        KQedAppFactory::Instance().CreateDocument(KQedAppFactory::kReferenceDocument));
    return OpenReference(document, request) ? 1 : 0;
}

bool KQedApp::OpenReference(RefDoc* document, const WindowRequest* request)
{
    // Each description whose data could not be opened, by its file: the description's
    // folder and name are joined as they stand, so the path shows a missing separator as it
    // is.
    std::string passedOver;
    bool untold = false;
    if (document != nullptr) {
        for (const RefDoc::PassedOver& passed : document->GetPassedOver()) {
            const configDict& description = *passed.description;
            // Appended piece by piece: one long chain of + here makes GCC's release build
            // warn of an overlapping copy that cannot happen (-Wrestrict).
            passedOver += '\n';
            passedOver += ShownName(description.description_file());
            passedOver += " (";
            passedOver += description.ref_name().data();
            passedOver += ", base_dir=";
            passedOver += ShownName(description.base_dir().data());
            passedOver += ", base_name=";
            passedOver += ShownName(description.base_name().data());
            passedOver += "): ";
            passedOver += ShownFileProblem(passed.problem);
            untold = itsToldCannotOpen.insert(description.ref_name().data()).second || untold;
        }
    }
    // No dictionary opens: nothing is left to work with, and the program ends, saying where
    // its dictionaries come from.
    if (document == nullptr || !document->IsOpen()) {
        delete document;
        vko_dm_post_fatal_exit("%s%s\nThe working folder is %s. %s", FRM_CStringRW(1200).data(),
                               passedOver.c_str(), ShownWorkingFolder().c_str(),
                               HowToGetInstalledDictionariesBack(itsPlaces).c_str());
        return false;
    }
    // Another one opened: the user hears once in this run of each that did not.
    if (untold) {
        const std::string text = kCannotOpenOne + passedOver + "\nTavlinCD opened " +
                                 document->GetDescription()->ref_name().data() + " instead.";
        vko_dm_post_warning("%s", text.c_str());
    }
    document->TellMediaSetProblems();
    if (request != nullptr)
        document->OpenMainWindow(request);
    else
        document->DoNew();
    return true;
}

void KQedApp::DoMenuCommand(short tag, short shift, short control)
{
    for (int i = 0; i < 5; ++i) {
        if (tag == menutag::kGoOnlineItems[i]) {
            OpenWebPage(menutag::kGoOnlineAddresses[i]);
            return;
        }
    }
    if (tag > kWindowItemBase &&
        tag <= kWindowItemBase + static_cast<short>(itsWindows.Windows().size())) {
        const long place = tag - kWindowItemBase;
        CmdShowWindow::Send(*this, place);
        return;
    }
    switch (tag) {
    case menutag::kPreferences:
    case menutag::kOrganizeBookmarks:
        // The user's document runs both windows; a bookmark chosen in the organiser then
        // opens in the window that was in front when it was asked for.
        if (auto* user = itsIDData.Get<UserInfoDoc>(KQedAppFactory::kUserDocument)) {
            if (tag == menutag::kPreferences)
                UserInfoDoc::CmdPreferences::Send(*user, nullptr);
            else
                UserInfoDoc::CmdOrganizeBookmarks::Send(*user, nullptr);
        }
        return;
    case menutag::kAbout:
        DoAboutBox();
        return;
    case menutag::kNewWindow:
        DoNew();
        return;
    case menutag::kExit:
        // Exit from a picture's or a table's window, as from a main window: the windows and
        // documents close once the handlers have returned, not from inside this one.
        if (SaveBookmarksBeforeTheEnd())
            vko_app_destroy_hook();
        return;
    default:
        FRM_CApplication::DoMenuCommand(tag, shift, control);
    }
}

void KQedApp::DoCommand(long command, void* data)
{
    switch (command) {
    case CmdNextWindow::kNumber:
        itsWindows.BringNextAfter(CmdNextWindow::Read(data));
        return;
    case CmdRegisterWindow::kNumber:
        RegisterWindow(CmdRegisterWindow::Read(data));
        return;
    case kCmdBookmarksChanged:
        itsBookmarks.Changed(itsWindows.Windows());
        return;
    case CmdPreferences::kNumber:
        if (auto* user = itsIDData.Get<UserInfoDoc>(KQedAppFactory::kUserDocument))
            UserInfoDoc::CmdPreferences::Send(*user, CmdPreferences::Read(data));
        return;
    case kCmdRebuildWindowMenus:
        itsWindows.RebuildMenus();
        return;
    case CmdRetitleWindow::kNumber:
        if (const WindowTitle* record = CmdRetitleWindow::Read(data))
            itsWindows.Retitle(record->window, record->text);
        return;
    case CmdShowWindow::kNumber:
        // Places outside the list go nowhere.
        if (const long* place = CmdShowWindow::Read(data))
            itsWindows.BringToFront(static_cast<int>(*place) - 1);
        return;
    case kCmdHistoryHelp:
        itsHelp.ShowTopic(1090);
        return;
    case kCmdSpellingHelp:
        itsHelp.ShowTopic(1130);
        return;
    case kCmdBookmarkHelp:
        itsHelp.ShowTopic(1110);
        return;
    case kNoCommand:
        return;
    case CmdUnregisterWindow::kNumber:
        itsWindows.Unregister(CmdUnregisterWindow::Read(data));
        return;
    case kCmdLookUpClipboard: {
        RWOrdered* documents = GetDocuments();
        for (std::size_t i = 0; documents != nullptr && i < documents->entries(); ++i) {
            if (auto* reference = dynamic_cast<RefDoc*>((*documents)[i])) {
                reference->LookUpClipboard();
                return;
            }
        }
        return;
    }
    case CmdDeferredDelete::kNumber:
        // The document that asked is on the call stack: it goes on the next timer.
        if (FRM_CDocument* document = CmdDeferredDelete::Read(data))
            itsDeferred.push_back(document);
        if (itsDeleteTimer < 0)
            itsDeleteTimer = vko_timer_create(kq_app::TaskWindow(), kq_app::kQuitDelayMs);
        return;
    case kCmdDeferredQuit:
        if (itsQuitTimer < 0)
            itsQuitTimer = vko_timer_create(kq_app::TaskWindow(), kq_app::kQuitDelayMs);
        return;
    default:
        FRM_CApplication::DoCommand(command, data);
    }
}

void KQedApp::DoTimer(long timerId)
{
    if (timerId == itsScriptTimer && itsScriptTimer >= 0) {
        vko_timer_destroy(itsScriptTimer);
        itsScriptTimer = -1;
        RunScriptedLookUp();
        return;
    }
    if (timerId == itsDamagedTimer && itsDamagedTimer >= 0) {
        TakeDamaged();
        return;
    }
    if (itsDictionaries.OwnsTimer(timerId)) {
        // Not inside a search, whose engine is on the call stack: the timer comes again.
        if (!IsSearching())
            itsDictionaries.TakeTimer(timerId, [this] { return ConvertNewSystemOnes(); });
        return;
    }
    if (timerId == itsConvertTimer && itsConvertTimer >= 0) {
        vko_timer_destroy(itsConvertTimer);
        itsConvertTimer = -1;
        // The conversion's window opens while the main window is in front, whose window it
        // is then to a window manager, which keeps it above it.
        if (!IsEnding())
            ConvertNewSystemDictionaries(
                itsPlaces, itsPrefs.reference.data(),
                [this](const std::string& name) { DictionaryConverted(name); });
        return;
    }
    if (timerId == itsLaterStartTimer && itsLaterStartTimer >= 0) {
        vko_timer_destroy(itsLaterStartTimer);
        itsLaterStartTimer = -1;
        RunLaterStarts();
        return;
    }
    if (timerId == itsDeleteTimer && itsDeleteTimer >= 0) {
        if (IsSearching())
            return; // the timer fires again
        vko_timer_destroy(itsDeleteTimer);
        itsDeleteTimer = -1;
        DeleteDeferred();
        return;
    }
    if (timerId != itsQuitTimer || itsQuitTimer < 0)
        return;
    // The quit waits while a search runs: its status window and the engine are on the
    // call stack below the event that fired the timer.
    if (IsSearching()) {
        itsQuitPending = true;
        return;
    }
    vko_timer_destroy(itsQuitTimer);
    itsQuitTimer = -1;
    itsBookmarks.SaveAtTheEnd();
    vko_app_destroy_hook();
}

void KQedApp::DoUser(long id, void* data)
{
    if (id == dictionary_watch::kChangedEvent) {
        itsDictionaries.Changed(dictionary_watch::Take());
        TellWatchProblem();
        return;
    }
    if (id == selection_look_up::kKeyEvent) {
        LookUpSelection();
        return;
    }
    if (id != one_program::kLaterStartEvent) {
        FRM_CApplication::DoUser(id, data);
        return;
    }
    for (one_program::LaterStart& start : one_program::TakeLaterStarts(!IsEnding()))
        itsLaterStarts.push_back(std::move(start));
    RunLaterStarts();
}

bool KQedApp::IsEnding() const
{
    return itsQuitTimer >= 0 || (itIsStarted && itsWindows.Windows().empty());
}

void KQedApp::DeleteDeferred()
{
    std::vector<FRM_CDocument*> documents;
    documents.swap(itsDeferred);
    for (FRM_CDocument* document : documents)
        delete document;
}

void KQedApp::EndSearch()
{
    if (itsSearchDepth > 0)
        --itsSearchDepth;
    if (itsSearchDepth == 0 && itsQuitPending) {
        itsQuitPending = false;
        DoTimer(itsQuitTimer);
    }
}

void KQedApp::RemoveDocument(FRM_CDocument* document)
{
    FRM_CApplication::RemoveDocument(document);
    if (GlanceWin* glance = GlanceWin::Existing())
        glance->Forget(dynamic_cast<const RefDoc*>(document));
    // A document deleted before its deferred delete came (closing the application deletes
    // every document at once) must not be deleted a second time.
    itsDeferred.erase(std::remove(itsDeferred.begin(), itsDeferred.end(), document),
                      itsDeferred.end());
    // Only the application's own documents left: the last reference document is gone.
    bool referenceLeft = false;
    RWOrdered* documents = GetDocuments();
    for (std::size_t i = 0; documents != nullptr && i < documents->entries(); ++i)
        referenceLeft = referenceLeft || dynamic_cast<RefDoc*>((*documents)[i]) != nullptr;
    if (itIsStarted && !referenceLeft)
        DoCommand(kCmdDeferredQuit, nullptr);
}

void KQedApp::RegisterWindow(FRM_CWindow* window)
{
    if (window == nullptr)
        return;
    itsWindows.Register(window);
    RebuildBookmarkMenus(window, GetBookmarks());
}

void KQedApp::OpenWebPage(int addressStringId)
{
    if (!WebLauncher().Open(FRM_CStringRW(addressStringId).data()))
        vko_dm_post_warning("%s", FRM_CStringRW(1151).data());
}

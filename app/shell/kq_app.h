// kq_app.h: KQedApp, TavlinCD's application. It reads the preferences ("Pref.kq") and the
// dictionary descriptions ("*.dct") of the working directory at start-up, opens the first
// reference document, keeps the Window menu of the open reference windows, quits shortly
// after the last reference document is gone, and answers the application's menu items
// (new window, web pages, about box). Its parts with a state of their own are objects it
// owns: the window ring (window_ring.h), the dictionary list (dictionary_list.h) and the
// bookmarks (bookmark_keeper.h); its members are spread over kq_app.cpp (commands, timers,
// documents, the end), kq_app_start.cpp (start-up and later starts), kq_app_splash.cpp (the
// title window) and kq_app_script.cpp (the scripted look-up).
//
// Start-up, in order: the framework's start-up; the preferences (a missing file keeps the
// defaults); the descriptions of every place (dictionary_places.h: those the program cannot
// use are left out, and one warning names their files); the first reference document and its
// main window, on the first dictionary that opens; the started flag, and later starts handed
// over from then on; the system's dictionaries new since the last start, converted behind the
// main window, each offered as soon as it is converted (when no dictionary could be read at
// all, they are converted before the main window, which has nothing to show until then);
// with a word from the command line, a look-up of that word. A later start of the program in the
// same folder (one_program.h) brings its window forward, or opens a new main window with its word
// looked up.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "app/settings/dictionary_sets.h"
#include "app/settings/prefs.h"
#include "app/shell/bookmark_keeper.h"
#include "app/shell/dictionary_list.h"
#include "app/shell/dictionary_places.h"
#include "app/shell/help_keeper.h"
#include "app/shell/id_data.h"
#include "app/shell/one_program.h"
#include "engine/dictionary.h"
#include "app/shell/window_ring.h"
#include "frm/core/ccmdnums.h"
#include "frm/core/ccommand.h"
#include "frm/runtime/capplctn.h"
#include "vkocoll/ordered.h"

class BookmarkStore;
class configDict;
class FRM_CWindow;
class RefDoc;
class SplashWin;
struct WindowRequest;

class KQedApp : public FRM_CApplication {
public:
    // Commands the application answers.
    static constexpr long kCmdBookmarksChanged = 62;
    static constexpr long kCmdLookUpClipboard = 131;
    static constexpr long kCmdRebuildWindowMenus = 132;
    static constexpr long kCmdHistoryHelp = 7006;
    static constexpr long kCmdSpellingHelp = 9003;
    static constexpr long kCmdBookmarkHelp = 11004;
    static constexpr long kCmdDeferredQuit = 1005;
    // The first Window-menu item of a registered window: 11500 + its place, from 1.
    static constexpr short kWindowItemBase = WindowRing::kItemBase;

    // Command 133's record: the window and the text its Window-menu item shows after its
    // title.
    struct WindowTitle {
        FRM_CWindow* window;
        const char* text;
    };
    // The commands with a payload, each sent and read only as its type.
    // The window after it (of the registered windows and their tables and illustrations)
    // comes to the front.
    using CmdNextWindow = FRM_TCommand<70, FRM_CWindow>;
    using CmdRegisterWindow = FRM_TCommand<71, FRM_CWindow>;
    using CmdUnregisterWindow = FRM_TCommand<72, FRM_CWindow>;
    // The preferences window opens; it tells the payload when a change is applied (sent
    // without one: nobody).
    using CmdPreferences = FRM_TCommand<68, FRM_CWindow>;
    using CmdRetitleWindow = FRM_TCommand<133, const WindowTitle>;
    using CmdShowWindow = FRM_TCommand<134, const long>;  // the place in the list, from 1
    // The document goes once the current event is over.
    using CmdDeferredDelete = FRM_TCommand<1004, FRM_CDocument>;

    // startWord: the word the command line gave, looked up once started (none when empty).
    explicit KQedApp(const std::string& startWord = "");
    ~KQedApp() override;

    // The running application, or null.
    static KQedApp* Instance();
    // Forgets the running application and a damaged dictionary already reported, as at
    // start (tests).
    static void ResetForTests();

    Prefs& GetPrefs() { return itsPrefs; }
    // The documents made at start-up: task (none), user and first reference document.
    const KQedAppIDData& GetIDData() const { return itsIDData; }
    // The bookmarks, read from "BookMark.kq" when the application is made.
    BookmarkStore& GetBookmarks() { return itsBookmarks.Store(); }
    const RWOrdered& GetDescriptions() const { return itsDictionaries.Descriptions(); }
    // The description whose reference name is name, or null.
    const configDict* FindDescription(const std::string& name) const
    {
        return itsDictionaries.Find(name);
    }
    // True the first time in this run that it is asked for name: a warning about a
    // dictionary's files is given once, not at every window opened on it.
    bool FirstTimeToldOf(const std::string& name) { return itsToldOf.insert(name).second; }
    // The description a new reference document opens: the one the preferences name, else
    // the first one. Null when there is none.
    const configDict* PreferredDescription() const
    {
        return itsDictionaries.Preferred(itsPrefs.reference.data());
    }
    // The reference a new window opens: the one the preferences name (a dictionary or a
    // set), else "All dictionaries" once two or more dictionaries are listed, else the first
    // dictionary. Empty when none is listed.
    std::string PreferredReference() const;
    // The user's order of the dictionaries, the ones "All dictionaries" leaves out and the
    // groups.
    const DictionarySets& GetSets() const { return itsSets; }
    // Takes the user's new order, choice and groups of the dictionaries: written to
    // "Sets.kq" at once (unless that file could not be read at start: it is then left as it
    // is), and every main window lists them so; a window on a group that is gone goes to
    // "All dictionaries". False, with *why (the whole message for the user), when they could
    // not be written (they are taken for this run all the same, and written at the next call,
    // even with the same sets).
    bool TakeSets(const DictionarySets& sets, std::string* why);
    // The names of the listed dictionaries, in the order of the list.
    std::vector<std::string> ListedNames() const;
    // The sets a window may search ("All dictionaries", the groups), none with fewer than two
    // dictionaries listed; and the listed dictionaries of one, in the user's order.
    std::vector<std::string> GetSetNames() const { return itsSets.SetNames(ListedNames()); }
    std::vector<const configDict*> GetSetMembers(const std::string& name) const;
    // The listed dictionaries in the user's order.
    std::vector<const configDict*> OrderedDescriptions() const;
    // The place of description among the listed ones, -1 when it is not listed.
    int PositionOf(const configDict* description) const;
    // Whether the user chose a reference (the preferences file names one): one who never did
    // is shown every dictionary, and the preferences written keep naming none.
    bool ReferenceNamed() const { return itsReferenceNamed; }
    // The dictionary the user chose in a main window: new windows and the next start open
    // it. It is the preferences' reference, written to "Pref.kq" at once, unless that file
    // could not be read at start (it is then left as it is). False, with *why, when it
    // could not be written.
    bool RememberReference(const std::string& name, std::string* why);
    bool IsStarted() const { return itIsStarted; }
    // The splash window while it is open (start-up and "About This Product"), and its
    // destructor's report that it is gone.
    SplashWin* GetSplash() const { return itsSplash; }
    void SplashGone(const SplashWin* window);
    // Before the program ends, while its windows are still up: writes the bookmark changes
    // not yet written. When they cannot be, the user chooses between keeping the program
    // open (false: it must not end) and ending it without them (true, and not asked again
    // for this end).
    bool SaveBookmarksBeforeTheEnd() { return itsBookmarks.SaveBeforeTheEnd(); }
    // Writes what has not reached the files yet: bookmark changes whose save failed, and
    // the user's preferences when they are waiting to be saved. True when all is saved.
    bool SaveUserData();
    // Whether the browser's open commands were all found at start-up.
    bool GetBrowserFound() const { return itsBrowserFound; }
    // Help, opened on first use; associations wait until it is open.
    HelpKeeper& GetHelp() { return itsHelp; }
    // The registered reference windows, in Window-menu order, and the current one (-1).
    const std::vector<FRM_CWindow*>& GetWindowList() const { return itsWindows.Windows(); }
    int GetCurrentWindow() const { return itsWindows.Current(); }
    // Whether a search is running: deferred work waits until it is over.
    bool IsSearching() const { return itsSearchDepth > 0; }
    void BeginSearch() { ++itsSearchDepth; }
    void EndSearch();

    // A scripted run (the run command's without a display): once started, looks word up
    // in the first main window, writes that window to png as a PNG image, prints where,
    // and quits. No one looks at its screen: a box is told on standard error and given its
    // default answer, never waited for.
    void SetScriptedLookUp(const std::string& word, const std::string& png);
    // What the program ends with: 0, or 1 after a scripted run whose word was not found or
    // whose picture could not be written.
    int ExitStatus() const { return itsExitStatus; }

    // The key that looks up the selection (selection_look_up.h) follows the preferences: at
    // start, and whenever they are applied.
    void ArmSelectionKey();
    // A start with --selection: once started, what the user selected is looked up.
    void LookUpSelectionOnceStarted() { itLooksUpSelection = true; }
    // Looks what the user selected up in the reference of the last main window, beside the
    // pointer (the selection's key, a later start with --selection).
    void LookUpSelection();

    // A dictionary converted while the program runs, by its folder's name under the converted
    // folder: its description joins the list, and every main window offers it.
    void DictionaryConverted(const std::string& name);
    // A dictionary whose files failed a read (fault names the file, the place and what was
    // wrong): once no search runs, the user is told, every window that shows it shows another
    // one (or none), and a converted one is offered to be converted again
    // (dictionary_damage.cpp).
    void DictionaryDamaged(const configDict* description, const DictionaryFault& fault);

    // A new reference document with its main window; with a request, the window goes on
    // from it. A dictionary passed over because it could not be opened is told once a run.
    // 0 when no dictionary could be opened (the program then ends).
    short OpenNewWindow(const WindowRequest* request);

    // FRM_CApplication
    void StartUp() override;
    void ShutDown() override;
    // Quitting (the system's quit): bookmark changes not yet written are written first;
    // when they cannot be, 0 (the program goes on) unless the user ends it without them.
    short DoClose() override;
    short DoNew() override;
    // A new reference document opened from a file the user chooses; 0 (and no document)
    // when none was opened.
    short DoOpen() override;
    void DoAboutBox() override;
    void DoMenuCommand(short tag, short shift, short control) override;
    void DoCommand(long command, void* data) override;
    void DoTimer(long timerId) override;
    // A later start called (one_program::kLaterStartEvent), the dictionaries' folders
    // changed (dictionary_watch::kChangedEvent), or the selection's key was pressed
    // (selection_look_up::kKeyEvent).
    void DoUser(long id, void* data) override;
    void RemoveDocument(FRM_CDocument* document) override;

private:
    // Tells and closes the dictionaries found damaged, once no search runs.
    void TakeDamaged();
    // Converts the damaged converted dictionary description again, when the user wants it.
    void OfferConversionAgain(const configDict* description, const std::string& told);
    void RegisterWindow(FRM_CWindow* window);
    void OpenWebPage(int addressStringId);
    void DeleteDeferred();
    void ShowSplash();
    // Escape for a main window (or the title window) while the About box shows closes it,
    // and goes no further.
    static bool TitleWindowTakesEscape(WINDOW window, const EVENT& event);
    // Start-up's reading of the preferences and the bookmarks, each problem told.
    void ReadSettingsAtStart();
    // Start-up's list of the dictionaries of every place, the system's new ones converted
    // first when there is none (*convertedFirst); false, the program ending, when none is
    // left to open.
    bool ListDictionariesAtStart(bool* convertedFirst);
    // Opens the reference document just made (the program ends when its dictionary
    // cannot be opened); false then.
    bool OpenReference(RefDoc* document, const WindowRequest* request = nullptr);
    void RunScriptedLookUp();
    // Converts the system's dictionaries new since they were last looked at, behind the main
    // window, unless the program ends; false when a conversion goes on, so that they wait.
    bool ConvertNewSystemOnes();
    // A watch of the dictionaries' folders that could not be set, told once a run.
    void TellWatchProblem();
    // What the later starts that called asked for, once the program is started and no search
    // runs: the front window forward, or a new main window with the word looked up.
    void RunLaterStarts();
    bool IsEnding() const;

    KQedAppIDData itsIDData;
    HelpKeeper itsHelp;
    bool itsBrowserFound = false;
    std::set<std::string> itsToldOf;
    std::set<std::string> itsToldCannotOpen; // dictionaries passed over, told once a run
    DictionaryPlaces itsPlaces;
    Prefs itsPrefs;
    bool itsPrefsUnread = false; // "Pref.kq" is there but could not be read at start
    bool itsReferenceNamed = false; // "Pref.kq" named the reference (the user chose one)
    DictionarySets itsSets;
    bool itsSetsUnread = false;  // "Sets.kq" is there but could not be read at start
    bool itsSetsWritten = true;  // "Sets.kq" holds itsSets (a failed write is tried again)
    BookmarkKeeper itsBookmarks;
    WindowRing itsWindows;
    DictionaryList itsDictionaries{itsPlaces, itsWindows};
    // Dictionaries found damaged, with what was wrong, not yet told and closed.
    std::vector<std::pair<const configDict*, DictionaryFault>> itsDamaged;
    std::int32_t itsDamagedTimer = -1;
    std::vector<FRM_CDocument*> itsDeferred;  // deleted on the next timer
    std::int32_t itsDeleteTimer = -1;
    std::int32_t itsQuitTimer = -1;
    bool itsQuitPending = false;           // asked for while a search ran
    int itsSearchDepth = 0;
    bool itIsStarted = false;
    SplashWin* itsSplash = nullptr;        // the framework's
    bool itIsAboutShown = false;           // itsSplash is the About box the user asked for
    std::string itsStartWord;
    bool itLooksUpSelection = false; // --selection: once started
    std::string itsSelectionKey;     // the key held for the selection, "" for none
    std::vector<one_program::LaterStart> itsLaterStarts;
    std::int32_t itsLaterStartTimer = -1;
    std::string itsScriptedWord;
    std::string itsScriptedPng;
    std::int32_t itsScriptTimer = -1;
    int itsExitStatus = 0;
    std::int32_t itsConvertTimer = -1;      // the start's conversion, once the window is drawn
};

// ref_doc.h: RefDoc, the reference document: its reference, one open dictionary (its
// description and the entry formatter over its data set) or a set of them searched together
// ("All dictionaries", or a group the user named: each member with its own formatter), and
// its main reference window. The searches of the window's pages run through it; an entry is
// drawn by the formatter of the dictionary it came from.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/display/entry_key_table.h"
#include "app/shell/id_data.h"
#include "frm/core/ccommand.h"
#include "app/shell/open_file.h"
#include "engine/merged_words.h"
#include "engine/word_stems.h"
#include "frm/runtime/cdocumnt.h"

class configDict;
class EntryPainter;
class FRM_CView;
class Prefs;
class KQedApp;
class MainRefWin;
class RWOrdered;
struct SearchRequest;
class WordItem;

// One dictionary of a set a document searches: its description (the application's) and
// the formatter over its data set, which owns the open dictionary.
struct SetMember {
    const configDict* description;
    std::unique_ptr<EntryKeyTable> table;
};

// What a new main window goes on from: the window whose histories and front page it takes
// over (null: none), the reference it searches in ("": the one open) and the text it
// searches there ("": none).
struct WindowRequest {
    MainRefWin* from = nullptr;
    std::string reference;
    std::string text;
};

// How a list of entries from several dictionaries (the history, the bookmarks) names one:
// its word, then its dictionary's name in parentheses ("cat (Alpha)"); the word alone when
// the dictionary is not known.
std::string EntryWithDictionary(const std::string& word, const std::string& dictionary);

class RefDoc : public FRM_CDocument {
public:
    // The factory's constructor: opens the dictionary the application prefers (the one its
    // preferences name, else the first description), or when it cannot be opened the first
    // of the others that can; with none the document stays closed.
    RefDoc(FRM_CApplication* application, std::int32_t id);
    ~RefDoc() override;

    bool IsOpen() const { return itIsOpen; }
    // The open dictionary, null when none is (none could be opened, or it was damaged) or
    // the document is on a set.
    Dictionary* GetDictionary() const;
    // Whether the document is on a set of dictionaries, its name ("" on one dictionary) and
    // its members in the user's order, those that could be opened.
    bool IsSet() const { return itsSetDescription != nullptr; }
    std::string GetSetName() const;
    const std::vector<SetMember>& GetMembers() const { return itsMembers; }
    // The member of the set at position among the application's descriptions; null when
    // the set has none there.
    const SetMember* MemberAt(int position) const;
    // On a set: the words of the index code of every member that has it around typed text
    // (UTF-8), as the basic page types ahead: in the root collation's order, each word once,
    // at most count of them.
    std::vector<std::string> TypedWords(const std::string& typed, const std::string& code,
                                        std::size_t count);
    // On a set: whether typed text names an entry word of a member (engine.h,
    // TypedEntryWord, each member in its own words).
    bool NamesEntryWord(const std::string& typed);
    // The rule the field's text is written by: the dictionary's, or on a set UTF-8 (the
    // words of every script its members hold).
    WordRule GetFieldRule() const;
    // Closes the dictionary, whose files failed a read: the document then has none.
    void CloseDamaged();
    // The descriptions passed over before the one that opened (the application's preferred
    // one first, then the others in their order), each with why its data could not be opened;
    // all of them when none opened.
    struct PassedOver {
        const configDict* description;
        std::string problem;
    };
    const std::vector<PassedOver>& GetPassedOver() const { return itsPassedOver; }
    // The description of the dictionary open; on a set one made for it: its name and the
    // search types of its members, each once, in their order.
    const configDict* GetDescription() const;
    // The entry words of dictionary that typed text (in its encoding), a word as it stands
    // in a text, may be a form of in the language description names, best first, each once,
    // the entry word typed names itself left out ("leaves": "leaf", "leave"; "Häusern":
    // "Haus"); none when the description names no language or the system has nothing to find
    // its forms with. The language's sources (the Hunspell dictionary of the dictionary's own
    // words its folder holds, else the language's installed one) are read here, when a word's
    // forms are first asked of that dictionary, and kept: a dictionary, or a set's member,
    // whose forms no look-up asks holds none.
    std::vector<std::string> FormWordsIn(Dictionary& dictionary, const configDict& description,
                                         const std::string& typed);
    // The same of what is open, typed in the field's rule (GetFieldRule): on a set every
    // member's in its own language, as UTF-8, each once.
    std::vector<std::string> FormWordsOf(const std::string& typed);
    // The entry words of dictionary that the words Hunspell spells like typed (in its
    // encoding) name in the language description names: a word's own entry word, else the
    // first word it may be a form of; best first, each once.
    std::vector<std::string> SpeltLikeIn(Dictionary& dictionary, const configDict& description,
                                         const std::string& typed);
    // The same of what is open, as FormWordsOf.
    std::vector<std::string> SpeltLikeOf(const std::string& typed);
    // The languages whose sources FormWordsIn and SpeltLikeIn have read so far, each once.
    std::vector<std::string> FormLanguagesRead() const { return itsStems.languages_read(); }
    // The dictionary's notice of rights, for the foot of printed pages; "" when it gives none
    // (a set gives none of its own).
    std::string PrintNotice() const;
    // The formatter of the entry shown: the dictionary's, or on a set the one of the member
    // whose entry was shown last (the first member's before any).
    EntryKeyTable& GetKeyTable() { return *itsShownTable; }
    MainRefWin* GetMainWindow() const { return itsMainWindow; }
    // The open dictionary's place among the application's descriptions; -1 for none, or on a
    // set.
    int GetReferencePosition() const;
    // The application's preferences, which the document's windows show; null without an
    // application.
    const Prefs* GetPrefs() const;
    // The names of the application's dictionaries, in the order of their descriptions.
    std::vector<std::string> GetReferenceNames() const;

    // Makes the document's main window on the preferred search page and type, shows it and
    // lists it in the Window menu; with a request, the window goes on from it.
    void OpenMainWindow(const WindowRequest* request);

    // Command 87, data a SearchRequest*: the document notes its dictionary in the request
    // and runs it in a search status window. With hits the window hands the request back
    // as command 88, and the document gives it to the request's notebook, which lists the
    // hits on every page and shows the first one's entry; without, the request keeps no
    // hits (and, unless quiet, the user was told).
    using CmdSearch = FRM_TCommand<87, SearchRequest>;
    using CmdSearchFound = FRM_TCommand<88, SearchRequest>;

    // Command 82, data a SearchRequest*: the spelling-help window shows the words that
    // sound like the request's text ("code=word" under that index code) for the user to
    // pick one; what the user confirms replaces the text (empty when cancelled), and a
    // coded pick empties the code, so that it runs as written.
    using CmdSpellingHelp = FRM_TCommand<82, SearchRequest>;

    // Command 103, data an EntryToShow*: the entry of word is formatted into painter, with
    // highlights marked; the main window's menus follow (it can be cleared and its word
    // copied, nothing of it is selected) and the Window menu names the entry.
    // reference: the place of the entry's dictionary among the application's descriptions,
    // read on a set from that member (-1: the document's dictionary). everyDictionary, on a
    // set: the entries of word (UTF-8) in every member that has it, one under another, each
    // member's under its name.
    struct EntryToShow {
        const WordItem* word;
        const std::vector<std::string>* highlights;
        EntryPainter* painter;
        int reference = -1;
        bool everyDictionary = false;
    };
    using CmdShowEntry = FRM_TCommand<103, const EntryToShow>;
    // Command 108, data a HistoryRequest*: the history window lists names (the entries
    // viewed, in order) and writes the 1-based position the user picks; cancelled, the
    // position stays as it came.
    struct HistoryRequest {
        std::vector<std::string> names;
        std::int32_t position = 0;
    };
    using CmdHistoryWindow = FRM_TCommand<108, HistoryRequest>;

    // Commands 111 and 112: the illustration or the table of the entry shown, in a new
    // window, or in the one that shows it already, brought to the front. A word clicked in
    // the illustration's caption goes back to the view that asked for it; the table has
    // nobody to answer.
    using CmdShowIllustration = FRM_TCommand<111, FRM_CView>;
    using CmdShowTable = FRM_TCommand<112>;
    // Looked up in the document's main windows.
    using CmdLookUp = FRM_TCommand<131, const std::string>;

    // Opens the dictionary described under name, or the set of that name, instead of what is
    // open; false (and what is open stays) when there is no such description or set, or
    // nothing of it can be opened.
    bool OpenReference(const std::string& name);
    // The application's list of dictionaries changed: a set takes in its members listed
    // since (a dictionary converted while it was open joins it) and lets go of those gone.
    void TakeMembersAgain();
    // A set opens description's dictionary again from its files, made again meanwhile;
    // false (and the set lets go of it) when they no longer open, or it is no member.
    bool ReopenMember(const configDict* description);
    // A set lets go of the member at position (its files gone or damaged); the entry shown
    // goes back to the first member's formatter when it was that member's. False when it
    // was the set's last member.
    bool LeaveMember(int position);
    // Opens the dictionary open again from its files, made again meanwhile; false (and the
    // document without a dictionary) when they no longer open.
    bool Reopen();
    // Why the last OpenReference could not open its dictionary, naming the file ("" when
    // it opened, or there was no such description).
    const std::string& GetOpenProblem() const { return itsOpenProblem; }
    // Tells, once a run for each dictionary, which of the picture, table and sound sets its
    // description names cannot be opened, naming their files.
    void TellMediaSetProblems();

    // Looks the clipboard's text up in the main window's basic page.
    void LookUpClipboard();

    // FRM_CDocument
    void BuildWindow() override;
    // Asks for a file ("Enter a new file to open:"); with one that can be read, a main
    // window. 0 when none was opened.
    short DoOpen() override;
    void RemoveWindow(FRM_CWindow* window) override;
    void DoCommand(long command, void* data) override;

private:
    // A table or illustration window just shown comes to the front with the keys.
    void BringForward(FRM_CWindow& window);
    // The window that shows the entry's illustration or table already comes to the front;
    // false when none does.
    bool BringShownReferenceForward();
    // A new window shows the entry's illustration or table.
    void NoteShownReference(FRM_CWindow& window);
    void RunSearch(SearchRequest* request);
    // Opens description's dictionary in place of the one open; false, with *problem (when
    // given), when it cannot be opened.
    bool Open(const configDict* description, std::string* problem);
    // Opens the set of that name in place of what is open; false (and what was open stays)
    // when no member opens.
    bool OpenSet(const std::string& name);
    // Opens description's dictionary, its read faults told to the application; null when it
    // cannot be opened (problem says why).
    static std::unique_ptr<Dictionary> OpenWatched(const configDict* description,
                                                   std::string* problem);
    // Opens description's dictionary as a member of a set; an empty table when it cannot be
    // opened (problem says why).
    static std::unique_ptr<EntryKeyTable> OpenMember(const configDict* description,
                                                     std::string* problem);
    // The set's own description: its name and the search types of its members.
    void DescribeSet(const std::string& name);
    // in's words of typed (in the field's rule) in what is open: on a set each member's, as
    // UTF-8, each once.
    using WordsIn = std::vector<std::string> (RefDoc::*)(Dictionary&, const configDict&,
                                                         const std::string&);
    std::vector<std::string> WordsOfOpen(const std::string& typed, WordsIn in);
    void ShowEntry(const EntryToShow& shown);
    // On a set: the entries of the word shown in every member, one under another (none, and
    // the pane empty, when no member has the word).
    void ShowEveryEntry(const EntryToShow& shown, const RWOrdered* highlights);

    const configDict* itsDescription = nullptr;  // the application's
    RefDocIDData itsIDData;
    EntryKeyTable itsKeyTable;
    // On a set: its members, the description made for it, and the formatter of the entry
    // shown (a member's; itsKeyTable on one dictionary).
    std::vector<SetMember> itsMembers;
    std::unique_ptr<configDict> itsSetDescription;
    EntryKeyTable* itsShownTable = &itsKeyTable;
    MainRefWin* itsMainWindow = nullptr;         // the framework's
    // The open illustration and table windows, each with what it shows (ReferenceShown).
    std::vector<std::pair<FRM_CWindow*, std::string>> itsReferenceWindows;
    OpenFileSpec itsOpenFile;
    std::string itsOpenProblem;
    std::vector<PassedOver> itsPassedOver;
    WordStems itsStems;
    // On a set: the members' words around the text typed last, whose buffers the next key
    // fills again, each member's words ordered from its words of the key before.
    MergedTypedWords itsTypedWords;
    bool itIsOpen = false;
};

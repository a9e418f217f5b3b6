// ref_doc.cpp: the reference document.
#include "app/shell/ref_doc.h"

#include <algorithm>
#include <string>

#include "app/display/image_win.h"
#include "app/display/entry_painter.h"
#include "app/display/print_view.h"
#include "app/pages/search_notebook.h"
#include "app/pages/search_request.h"
#include "app/settings/config_dict.h"
#include "app/shell/clipboard_text.h"
#include "app/shell/kq_app.h"
#include "app/shell/kq_factory.h"
#include "app/shell/main_ref_win.h"
#include "resources/menu_tags.h"
#include "app/shell/search_win.h"
#include "app/shell/sp_help_win.h"
#include "app/shell/table_win.h"
#include "app/shell/w_hist_win.h"
#include "engine/engine.h"
#include "engine/merged_words.h"
#include "engine/resultlist.h"
#include "engine/worditem.h"
#include "frm/core/cobjrwc.h"
#include "frm/core/cstringrw.h"
#include "frm/runtime/cdesktop.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/cmenubar.h"
#include "vkocoll/collstr.h"
#include "ruk/static/vkoruk.h"

#include "app/settings/shown_word.h"

namespace {

// The words before the typed text that a set's type-ahead lists, as one dictionary's list
// starts at the block the text lands in.
constexpr std::size_t kTypedBefore = 8;

// The rule a word kept with the name of its dictionary was written by, which no open
// dictionary tells (the history and the bookmarks run through every dictionary): UTF-8 that
// holds a character past ASCII is a kUnicode dictionary's, any other text is shown as it is.
WordRule RuleOfListedWord(const std::string& word)
{
    // Steps through the word one character at a time, using utf8_char_length for each step. A byte
    // of 0x80 or more that is read as a one-byte character cannot start UTF-8, so the word is
    // kWestern at once. Otherwise any character longer than one byte makes it kUnicode. For
    // example, a UTF-8 "café" takes two bytes for its last letter and gives kUnicode, while plain
    // ASCII gives kWestern.
    bool past_ascii = false;
    for (const char* at = word.c_str(); *at != 0;) {
        const std::size_t length = utf8_char_length(at);
        if (length == 1 && static_cast<unsigned char>(*at) >= 0x80)
            return WordRule::kWestern;  // a byte that starts no UTF-8 character
        past_ascii = past_ascii || length > 1;
        at += length;
    }
    return past_ascii ? WordRule::kUnicode : WordRule::kWestern;
}

} // namespace

// Shows the word under the rule guessed from its bytes and puts the dictionary name after it in
// brackets. For example, "house" and "Name" give "house (Name)"; an empty dictionary name leaves
// the shown word alone.
std::string EntryWithDictionary(const std::string& word, const std::string& dictionary)
{
    const std::string shown = ShownWord(word, RuleOfListedWord(word));
    return dictionary.empty() ? shown : shown + " (" + dictionary + ")";
}

// The order of tries matters: first a set, then the matched or preferred description, then every
// other listed description in the application's order. A null description is skipped. Each failure
// is kept in itsPassedOver with its reason. When nothing opens, itsDescription still names the
// preferred one, so titles and positions refer to it.
RefDoc::RefDoc(FRM_CApplication* application, std::int32_t id) : FRM_CDocument(application, id)
{
    KQedApp* app = KQedApp::Instance();
    if (app == nullptr)
        return;
    // A set (every dictionary, or a group) when the user prefers one, else the dictionary
    // preferred; when it cannot be opened the first of the others that opens.
    const std::string reference = app->PreferredReference();
    if (app->GetSets().IsSetName(reference) && OpenSet(reference))
        return;
    // OpenSet records each member it could not open, so a failed set would otherwise leave those
    // entries next to the single-dictionary failures added below.
    itsPassedOver.clear();  // each told again below, when it still cannot be opened
    const configDict* preferred = app->FindDescription(reference);
    if (preferred == nullptr)
        preferred = app->PreferredDescription();
    // The preferred description leads the list, and the loop below adds each other one once,
    // compared by pointer.
    std::vector<const configDict*> order = {preferred};
    const RWOrdered& descriptions = app->GetDescriptions();
    for (std::size_t i = 0; i < descriptions.entries(); ++i)
        if (descriptions[i] != preferred)
            order.push_back(static_cast<const configDict*>(descriptions[i]));
    for (const configDict* description : order) {
        if (description == nullptr)
            continue;
        std::string problem;
        if (Open(description, &problem))
            return;
        itsPassedOver.push_back({description, problem});
    }
    itsDescription = preferred;
}

// Opens the dictionary and attaches a fault listener that captures the description pointer. A
// later read fault is therefore reported for this description, as long as an application instance
// still exists. On failure it returns null with the reason in *problem.
std::unique_ptr<Dictionary> RefDoc::OpenWatched(const configDict* description,
                                                std::string* problem)
{
    std::unique_ptr<Dictionary> dictionary = EntryKeyTable::OpenMainSet(description, problem);
    if (!dictionary)
        return nullptr;
    // A read fault met later is told by the application, which closes the dictionary
    // in every window once the call that met it is over.
    dictionary->SetFaultListener([description](const DictionaryFault& fault) {
        if (KQedApp* application = KQedApp::Instance())
            application->DictionaryDamaged(description, fault);
    });
    return dictionary;
}

// Always returns a table, even when the open fails; the table then holds no dictionary. Callers
// test GetDictionary() to tell a member from a failure.
std::unique_ptr<EntryKeyTable> RefDoc::OpenMember(const configDict* description,
                                                  std::string* problem)
{
    auto table = std::make_unique<EntryKeyTable>();
    if (std::unique_ptr<Dictionary> dictionary = OpenWatched(description, problem))
        table->Take(description, std::move(dictionary));
    return table;
}

// Nothing changes until the new dictionary has opened, so on failure the current dictionary or set
// stays as it is. On success any set is dropped: its members are destroyed and its built
// description reset. The key table becomes the one shown.
bool RefDoc::Open(const configDict* description, std::string* problem)
{
    std::unique_ptr<Dictionary> dictionary = OpenWatched(description, problem);
    if (!dictionary)
        return false;
    itsKeyTable.Take(description, std::move(dictionary));
    itsMembers.clear();
    itsSetDescription.reset();
    itsShownTable = &itsKeyTable;
    itsDescription = description;
    itIsOpen = true;
    return true;
}

// Every member is opened before any state changes. If none opens, the document keeps what it had
// and only itsPassedOver grows. Otherwise the single key table is closed, the first member that
// opened is shown, and a combined description is built for the set.
bool RefDoc::OpenSet(const std::string& name)
{
    KQedApp* application = KQedApp::Instance();
    if (application == nullptr)
        return false;
    std::vector<SetMember> members;
    for (const configDict* description : application->GetSetMembers(name)) {
        std::string problem;
        std::unique_ptr<EntryKeyTable> table = OpenMember(description, &problem);
        if (table->GetDictionary() != nullptr)
            members.push_back({description, std::move(table)});
        else
            itsPassedOver.push_back({description, problem});
    }
    if (members.empty())
        return false;
    itsMembers = std::move(members);
    itsKeyTable.Close();
    itsShownTable = itsMembers.front().table.get();
    DescribeSet(name);
    itsDescription = itsSetDescription.get();
    itIsOpen = true;
    return true;
}

// A search type is recognised by its code, and the first member that has a code supplies its
// label. For example, members with codes (x, y) and (y, z) give x, y, z, with y labelled as in the
// first member. Labels and codes are paired by index, and only up to the shorter of the two lists.
void RefDoc::DescribeSet(const std::string& name)
{
    // The search types of every member, each once (by its index's name), in the members'
    // order: a search runs over the members that have it.
    auto description = std::make_unique<configDict>();
    description->InitSlots();
    description->SetRefName(name.c_str());
    std::vector<std::string> names;
    for (const SetMember& member : itsMembers) {
        const RWOrdered& labels = member.description->SearchLabels();
        const RWOrdered& codes = member.description->SearchNames();
        for (std::size_t i = 0; i < codes.entries() && i < labels.entries(); ++i) {
            const std::string code = static_cast<const RWCollectableString*>(codes[i])->data();
            if (std::find(names.begin(), names.end(), code) != names.end())
                continue;
            names.push_back(code);
            description->AddSearchType(static_cast<const RWCollectableString*>(labels[i])->data(),
                                       code.c_str());
        }
    }
    itsSetDescription = std::move(description);
}

std::string RefDoc::GetSetName() const
{
    // An empty name is what marks the document as holding a single dictionary rather than a set.
    return itsSetDescription != nullptr ? itsSetDescription->ref_name().data() : std::string();
}

const configDict* RefDoc::GetDescription() const { return itsDescription; }

// position is the description's place in the application's list, not an index into itsMembers. A
// negative position, or one that no member holds, gives null.
const SetMember* RefDoc::MemberAt(int position) const
{
    const KQedApp* application = KQedApp::Instance();
    if (application == nullptr || position < 0)
        return nullptr;
    for (const SetMember& member : itsMembers)
        if (application->PositionOf(member.description) == position)
            return &member;
    return nullptr;
}

WordRule RefDoc::GetFieldRule() const
{
    // A set's members may use different rules, so its search field is always taken as UTF-8.
    return IsSet() ? WordRule::kUnicode : itsKeyTable.wordRule();
}

std::vector<std::string> RefDoc::TypedWords(const std::string& typed, const std::string& code,
                                            std::size_t count)
{
    // Every member's words around the typed text, read without an item of each into the
    // buffers of the key before, and merged only as far as the lines listed: this runs at
    // every key.
    itsTypedWords.Clear();
    // Each member receives the typed text converted to its own rule. A member whose rule cannot
    // hold the text is skipped, so a set with no matching member lists nothing.
    for (const SetMember& member : itsMembers) {
        Dictionary* dictionary = member.table->GetDictionary();
        std::string text;
        if (dictionary != nullptr && WordInRule(typed, dictionary->Rule(), &text))
            itsTypedWords.AddTyped(*dictionary, text.c_str(), code.c_str());
    }
    // Around the typed text: the few before it that the lists held, then those after.
    return itsTypedWords.Around(typed, kTypedBefore, count);
}

// True as soon as any member files the typed text, converted to its rule, as an entry word; later
// members are not asked.
bool RefDoc::NamesEntryWord(const std::string& typed)
{
    for (const SetMember& member : itsMembers) {
        Dictionary* dictionary = member.table->GetDictionary();
        std::string text;
        if (dictionary != nullptr && WordInRule(typed, dictionary->Rule(), &text) &&
            !dictionary->TypedEntryWord(text.c_str()).empty())
            return true;
    }
    return false;
}

// Rebuilds the member list in the application's current order for the set's name. Members already
// open are moved over unchanged, newly listed ones are opened, and members no longer listed are
// destroyed when itsMembers is replaced. When the new list would be empty, nothing changes. The
// shown table stays unless its member went; then the first member is shown.
void RefDoc::TakeMembersAgain()
{
    KQedApp* application = KQedApp::Instance();
    if (!IsSet() || application == nullptr)
        return;
    std::vector<SetMember> members;
    for (const configDict* description : application->GetSetMembers(GetSetName())) {
        auto kept = std::find_if(itsMembers.begin(), itsMembers.end(), [&](const SetMember& m) {
            return m.description == description;
        });
        if (kept != itsMembers.end()) {
            // Moving out empties the old vector's entry, which is harmless because the old vector
            // is replaced as a whole below.
            members.push_back(std::move(*kept));
            continue;
        }
        // A dictionary listed since (converted while the set was open) joins it.
        std::string problem;
        std::unique_ptr<EntryKeyTable> table = OpenMember(description, &problem);
        if (table->GetDictionary() != nullptr)
            members.push_back({description, std::move(table)});
    }
    if (members.empty())
        return;
    const bool shownKept = std::any_of(members.begin(), members.end(), [&](const SetMember& m) {
        return m.table.get() == itsShownTable;
    });
    itsMembers = std::move(members);
    if (!shownKept)
        itsShownTable = itsMembers.front().table.get();
    DescribeSet(GetSetName());
    itsDescription = itsSetDescription.get();
}

// Reopens the member that has this description in place, inside its existing table, so pointers to
// the table stay valid. Failing to reopen drops the member through LeaveMember, and the result is
// false whether or not it was dropped. A description that belongs to no member also gives false.
bool RefDoc::ReopenMember(const configDict* description)
{
    for (SetMember& member : itsMembers) {
        if (member.description != description)
            continue;
        std::unique_ptr<Dictionary> dictionary = OpenWatched(description, nullptr);
        if (!dictionary) {
            const KQedApp* application = KQedApp::Instance();
            LeaveMember(application != nullptr ? application->PositionOf(description) : -1);
            return false;
        }
        member.table->Take(description, std::move(dictionary));
        // Its searches may be new (its pronunciations added).
        DescribeSet(GetSetName());
        itsDescription = itsSetDescription.get();
        return true;
    }
    return false;
}

// Answers true when the position names no member, since there is nothing to leave. Answers false,
// and changes nothing, when the member is the set's only one, so a set never becomes empty.
// Leaving the shown member moves the display to the first remaining member, and the set's search
// types are rebuilt without the member that left.
bool RefDoc::LeaveMember(int position)
{
    const SetMember* leaving = MemberAt(position);
    if (leaving == nullptr)
        return true;
    if (itsMembers.size() == 1)
        return false;
    if (leaving->table.get() == itsShownTable)
        itsShownTable = nullptr;
    // Matched by address, so only the entry MemberAt found is removed.
    std::erase_if(itsMembers, [&](const SetMember& member) { return &member == leaving; });
    if (itsShownTable == nullptr)
        itsShownTable = itsMembers.front().table.get();
    DescribeSet(GetSetName());
    itsDescription = itsSetDescription.get();
    return true;
}

// Maps each stem found for the typed text to the entry word the dictionary files it under. Empty
// results, the typed text's own entry word and repeats are left out. The order follows the stems.
std::vector<std::string> RefDoc::FormWordsIn(Dictionary& dictionary, const configDict& description,
                                             const std::string& typed)
{
    const std::string own = dictionary.TypedEntryWord(typed.c_str());
    std::vector<std::string> words;
    for (const std::string& stem :
         stems_in_dictionary(itsStems, description.language(), dictionary.Rule(), typed,
                             description.base_dir().data())) {
        std::string word = dictionary.TypedEntryWord(stem.c_str());
        if (!word.empty() && word != own &&
            std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> RefDoc::SpeltLikeIn(Dictionary& dictionary, const configDict& description,
                                             const std::string& typed)
{
    std::vector<std::string> words;
    for (const std::string& spelt :
         suggestions_in_dictionary(itsStems, description.language(), dictionary.Rule(), typed,
                                   description.base_dir().data())) {
        // A suggestion that is not itself an entry word falls back to the first entry word that
        // one of its stems files, so an inflected suggestion still leads somewhere.
        std::string word = dictionary.TypedEntryWord(spelt.c_str());
        if (word.empty())
            if (const std::vector<std::string> forms = FormWordsIn(dictionary, description, spelt);
                !forms.empty())
                word = forms.front();
        if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> RefDoc::FormWordsOf(const std::string& typed)
{
    return WordsOfOpen(typed, &RefDoc::FormWordsIn);
}

std::vector<std::string> RefDoc::SpeltLikeOf(const std::string& typed)
{
    return WordsOfOpen(typed, &RefDoc::SpeltLikeIn);
}

// in is a member-function pointer, either FormWordsIn or SpeltLikeIn. A single dictionary answers
// in its own encoding. A set converts each member's words to UTF-8 and removes repeats across
// members, keeping the first member's order. A closed document gives nothing.
std::vector<std::string> RefDoc::WordsOfOpen(const std::string& typed, WordsIn in)
{
    if (!itIsOpen)
        return {};
    if (!IsSet()) {
        Dictionary* dictionary = itsKeyTable.GetDictionary();
        if (dictionary == nullptr || itsDescription == nullptr)
            return {};
        return (this->*in)(*dictionary, *itsDescription, typed);
    }
    std::vector<std::string> words;
    for (const SetMember& member : itsMembers) {
        Dictionary* dictionary = member.table->GetDictionary();
        std::string text;
        if (dictionary == nullptr || !WordInRule(typed, dictionary->Rule(), &text))
            continue;
        const bool utf8 = dictionary->Rule() == WordRule::kUnicode;
        for (const std::string& word : (this->*in)(*dictionary, *member.description, text))
            if (std::string shown = WordAsUtf8(word, utf8);
                std::find(words.begin(), words.end(), shown) == words.end())
                words.push_back(std::move(shown));
    }
    return words;
}

// Drops every dictionary and marks the document closed; afterwards GetDictionary gives null and
// the word lists come back empty.
void RefDoc::CloseDamaged()
{
    itsKeyTable.Close();
    itsMembers.clear();
    itsShownTable = &itsKeyTable;
    itIsOpen = false;
}

Dictionary* RefDoc::GetDictionary() const
{
    // Null for a set, so callers that need the single dictionary can tell the two cases apart.
    return itIsOpen && !IsSet() ? itsKeyTable.GetDictionary() : nullptr;
}

RefDoc::~RefDoc()
{
    // The window is unregistered only while the document still points at it. RemoveWindow clears
    // the pointer when the window goes first, so it is not unregistered twice.
    if (itsMainWindow != nullptr)
        KQedApp::CmdUnregisterWindow::Send(*GetApplication(), *itsMainWindow);
    itsMainWindow = nullptr;
}

void RefDoc::BuildWindow() { OpenMainWindow(nullptr); }

// The window is titled and filled with the current reference before it is shown. Any request runs
// only after that, and the window is registered with the application last. When the factory makes
// no main window, the function returns before doing any of this.
void RefDoc::OpenMainWindow(const WindowRequest* request)
{
    // The main window is the one window made with the document; the others on demand.
    KQedAppFactory::Instance().DoCreateWindows(this, KQedAppFactory::kReferenceDocument, 0,
                                               &itsIDData);
    itsMainWindow = itsIDData.Get<MainRefWin>(KQedAppFactory::kMainWindow);
    if (itsMainWindow == nullptr)
        return;
    itsMainWindow->SetTitle(itsDescription != nullptr
                                ? FRM_CStringRW(itsDescription->ref_name().data())
                                : FRM_CStringRW("TavlinCD"));
    itsMainWindow->DoCommand(MainRefWin::kCmdShowCurrentReference, nullptr);
    itsMainWindow->Show();
    if (request != nullptr)
        MainRefWin::CmdRunRequest::Send(*itsMainWindow, *request);
    KQedApp::CmdRegisterWindow::Send(*GetApplication(), *itsMainWindow);
}

short RefDoc::DoOpen()
{
    // Answers 0 when the user declines to choose a file, and when no main window could be made.
    if (!AskForFileToOpen(&itsOpenFile))
        return 0;
    BuildWindow();
    return itsMainWindow != nullptr ? 1 : 0;
}

// Looks for the description by pointer in the application's list. Answers -1 when there is no
// application or no description, or when the pointer is not in the list.
int RefDoc::GetReferencePosition() const
{
    const KQedApp* application = KQedApp::Instance();
    if (application == nullptr || itsDescription == nullptr)
        return -1;
    const RWOrdered& descriptions = application->GetDescriptions();
    for (std::size_t i = 0; i < descriptions.entries(); ++i)
        if (descriptions[i] == itsDescription)
            return static_cast<int>(i);
    return -1;
}

std::string RefDoc::PrintNotice() const
{
    const configDict* description = GetDescription();
    return description != nullptr ? description->print_notice().data() : std::string();
}

const Prefs* RefDoc::GetPrefs() const
{
    KQedApp* application = KQedApp::Instance();
    return application != nullptr ? &application->GetPrefs() : nullptr;
}

std::vector<std::string> RefDoc::GetReferenceNames() const
{
    std::vector<std::string> names;
    if (const KQedApp* application = KQedApp::Instance()) {
        const RWOrdered& descriptions = application->GetDescriptions();
        for (std::size_t i = 0; i < descriptions.entries(); ++i)
            names.emplace_back(static_cast<const configDict*>(descriptions[i])->ref_name().data());
    }
    return names;
}

void RefDoc::RemoveWindow(FRM_CWindow* window)
{
    // The window is forgotten as the shower of a reference, so a later request for the same
    // reference makes a new window instead of bringing a deleted one forward.
    std::erase_if(itsReferenceWindows, [window](const auto& open) { return open.first == window; });
    if (window == itsMainWindow) {
        KQedApp::CmdUnregisterWindow::Send(*GetApplication(), *window);
        itsMainWindow = nullptr;
        // The document goes with its window, once this event is over.
        KQedApp::CmdDeferredDelete::Send(*GetApplication(), *this);
    }
    FRM_CDocument::RemoveWindow(window);
}

void RefDoc::DoCommand(long command, void* data)
{
    switch (command) {
    case CmdShowIllustration::kNumber: {
        FRM_CView* opener = CmdShowIllustration::Read(data);
        if (opener == nullptr)
            return;
        // A picture that cannot be read is told, naming its file, in place of an empty window.
        if (const std::string problem = itsKeyTable.ReferenceProblem(); !problem.empty()) {
            vko_dm_post_warning("%s", problem.c_str());
            return;
        }
        if (BringShownReferenceForward())
            return;
        auto* window = dynamic_cast<ImageWin*>(
            KQedAppFactory::Instance().CreateWindow(this, KQedAppFactory::kImageWindow));
        if (window == nullptr)
            return;
        // The image window reads from the single key table and the application's preferences; the
        // opener view then sets up what it shows.
        window->SetSources(&itsKeyTable, KQedApp::Instance()->GetPrefs());
        window->SetPrintNotice(PrintNotice());
        ImageSetUp::Send(*window, *opener);
        window->Show();
        NoteShownReference(*window);
        BringForward(*window);
        return;
    }
    case PrintedFile::kNumber:
        // A print of one of the document's other windows: told in the main window.
        if (const std::string* file = PrintedFile::Read(data);
            itsMainWindow != nullptr && file != nullptr)
            itsMainWindow->ShowPrinted(*file);
        return;
    case CmdLookUp::kNumber:
        // Every main window of the document (it has one) looks the text up.
        if (const std::string* text = CmdLookUp::Read(data))
            for (std::size_t i = 0; i < GetWindows().entries(); ++i)
                if (auto* window = dynamic_cast<MainRefWin*>(GetWindows()[i]))
                    MainRefWin::CmdLookUp::Send(*window, *text);
        return;
    case CmdSearch::kNumber:
        if (SearchRequest* request = CmdSearch::Read(data))
            RunSearch(request);
        return;
    case CmdSearchFound::kNumber:
        // The hits go to the asking page's notebook, which lists them on every page of its
        // window and shows the first hit's entry.
        if (SearchRequest* request = CmdSearchFound::Read(data);
            request != nullptr && request->notebook != nullptr)
            SearchNotebook::CmdEnterResults::Send(*request->notebook, *request);
        return;
    case CmdSpellingHelp::kNumber:
        if (SearchRequest* request = CmdSpellingHelp::Read(data)) {
            // The position is filled in before the dialog runs. The request's text and code are
            // then replaced by what the user picked there.
            request->reference = GetReferencePosition();
            request->text = SpHelpWin::Run(this, request->text, &request->code);
        }
        return;
    case CmdShowEntry::kNumber:
        if (const EntryToShow* shown = CmdShowEntry::Read(data))
            ShowEntry(*shown);
        return;
    case CmdHistoryWindow::kNumber:
        if (HistoryRequest* request = CmdHistoryWindow::Read(data)) {
            // A zero answer leaves request->position unchanged.
            if (const long picked = WHistWin::Run(this, request->names))
                request->position = static_cast<std::int32_t>(picked);
        }
        return;
    case CmdShowTable::kNumber:
        if (const std::string problem = itsKeyTable.ReferenceProblem(); !problem.empty()) {
            vko_dm_post_warning("%s", problem.c_str());
            return;
        }
        if (BringShownReferenceForward())
            return;
        if (FRM_CWindow* window =
                KQedAppFactory::Instance().CreateWindow(this, KQedAppFactory::kTableWindow)) {
            TableWin::CmdShowTable::Send(*window);
            NoteShownReference(*window);
            BringForward(*window);
        }
        return;
    default:
        FRM_CDocument::DoCommand(command, data);
    }
}

void RefDoc::BringForward(FRM_CWindow& window)
{
    // In front, it takes the keys (Next Window typed there goes on to the next one), as a
    // window manager gives them to a new window.
    if (FRM_CDesktop* desktop = FRM_CObjectRWC::GetG()->GetDesktop())
        desktop->SetFrontWindow(&window);
}

// An empty shown name never matches, so a reference without a name always gets a window of its
// own. Only the first window whose recorded name matches is brought forward.
bool RefDoc::BringShownReferenceForward()
{
    // Asked again for what a window of its own shows, the user gets that window, not a copy.
    const std::string shown = itsKeyTable.ReferenceShown();
    for (const auto& [window, showing] : itsReferenceWindows)
        if (!shown.empty() && showing == shown) {
            BringForward(*window);
            return true;
        }
    return false;
}

void RefDoc::NoteShownReference(FRM_CWindow& window)
{
    // Records the name the key table shows at the time the window is made.
    // BringShownReferenceForward later compares against this name.
    itsReferenceWindows.emplace_back(&window, itsKeyTable.ReferenceShown());
}

void RefDoc::RunSearch(SearchRequest* request)
{
    // reference and set are filled in even when nothing is open, so the caller's request always
    // carries them.
    request->reference = GetReferencePosition();
    request->set = GetSetName();
    if (GetDictionary() == nullptr && itsMembers.empty())
        return;
    SearchWin::Run(this, request);
}

void RefDoc::ShowEveryEntry(const EntryToShow& shown, const RWOrdered* highlights)
{
    // Runs through every member, in order, that files the word (converted to its rule) as an entry
    // word. The first entry with an offset above zero draws a heading with the member's name, and
    // each such entry is then drawn by that member's own formatter. The hits are destroyed after
    // each member. The shown table ends at the last member that drew anything, or stays as it was
    // when none did.
    shown.painter->BeginStack();
    for (const SetMember& member : itsMembers) {
        Dictionary* dictionary = member.table->GetDictionary();
        std::string text;
        if (dictionary == nullptr || !WordInRule(shown.word->data(), dictionary->Rule(), &text))
            continue;
        // The word as this member's entry-word index files it, and each of its entries.
        const std::string word = dictionary->TypedEntryWord(text.c_str());
        if (word.empty())
            continue;
        const std::unique_ptr<ResultList> list(dictionary->EvalWord("va", word.c_str()));
        RWOrdered hits;
        if (list)
            dictionary->CollectHits(list.get(), 0, &hits);
        bool named = false;
        for (std::size_t i = 0; i < hits.entries(); ++i) {
            const auto* hit = static_cast<const WordItem*>(hits[i]);
            if (hit->entry_offset() <= 0)
                continue;
            if (!named)
                shown.painter->StackHeading(DictionaryWord(member.description->ref_name().data(),
                                                           WordRule::kUnicode));
            named = true;
            member.table->FormatEntryText(hit, shown.painter, highlights);
            // A sound or picture of the pane is looked for in the dictionary shown last.
            itsShownTable = member.table.get();
        }
        hits.clearAndDestroy();
    }
    shown.painter->EndStack();
}

void RefDoc::ShowEntry(const EntryToShow& shown)
{
    // An every-dictionary request is ignored unless the document holds a set. A request for a
    // single set member is ignored when its position names no member.
    if (shown.word == nullptr || shown.painter == nullptr)
        return;
    if (shown.everyDictionary && !IsSet())
        return;
    // On a set the entry is drawn by its own dictionary's formatter: its styles, its
    // pronunciations, its pictures and sounds.
    if (IsSet() && !shown.everyDictionary) {
        const SetMember* member = MemberAt(shown.reference);
        if (member == nullptr)
            return;
        itsShownTable = member->table.get();
    }
    // The highlights are copied into collectable strings owned here and destroyed after drawing.
    // With no highlights, a null list is passed instead of an empty one.
    RWOrdered words;
    if (shown.highlights != nullptr)
        for (const std::string& h : *shown.highlights)
            words.insert(new RWCollectableString(h.c_str()));
    const RWOrdered* highlights = words.entries() != 0 ? &words : nullptr;
    if (shown.everyDictionary)
        ShowEveryEntry(shown, highlights);
    else
        itsShownTable->FormatEntryText(shown.word, shown.painter, highlights);
    words.clearAndDestroy();
    // An entry is shown: it can be cleared and its word copied; nothing of it is selected.
    if (itsMainWindow == nullptr)
        return;
    const std::int32_t items[4] = {1, 1, 0, 0};
    MainRefWin::CmdEntryMenusOn::Send(*itsMainWindow, items);
    if (FRM_CMenuBar* bar = itsMainWindow->GetMenuBar())
        bar->SetEnabled(menutag::kCopy, 0);
    // The Window menu names the entry after the window's title.
    if (KQedApp* application = KQedApp::Instance()) {
        // An entry shown from every dictionary is titled as UTF-8, because the members' rules may
        // differ.
        const std::string title =
            ShownWord(shown.word->data(),
                      shown.everyDictionary ? WordRule::kUnicode : itsShownTable->wordRule());
        KQedApp::CmdRetitleWindow::Send(*application,
                                        KQedApp::WindowTitle{itsMainWindow, title.c_str()});
    }
}

// Asking for what is already open succeeds without reopening it. A set replaces the current state
// only if one of its members opens. A dictionary that fails to open leaves the current one open,
// with the reason in itsOpenProblem. Media-set problems are reported only after a single
// dictionary opened successfully. An unknown name gives false.
bool RefDoc::OpenReference(const std::string& name)
{
    KQedApp* application = KQedApp::Instance();
    if (application == nullptr)
        return false;
    if (application->GetSets().IsSetName(name)) {
        if (GetSetName() == name)
            return true;
        itsOpenProblem.clear();
        return OpenSet(name);
    }
    const configDict* wanted = application->FindDescription(name);
    if (wanted == nullptr)
        return false;
    if (wanted == itsDescription)
        return true;
    itsOpenProblem.clear();
    // The dictionary open stays open when the one wanted cannot be opened.
    if (!Open(wanted, &itsOpenProblem))
        return false;
    TellMediaSetProblems();
    return true;
}

bool RefDoc::Reopen()
{
    // A set is not reopened here; the answer just says whether it is still open.
    if (IsSet())
        return itIsOpen;
    // A failed reopen closes everything, so a damaged dictionary is not left half open.
    if (itsDescription == nullptr || !Open(itsDescription, nullptr))
        CloseDamaged();
    return itIsOpen;
}

void RefDoc::TellMediaSetProblems()
{
    KQedApp* application = KQedApp::Instance();
    // Reports problems only for a single dictionary and only the first time the application sees
    // its name. Later opens of the same name are silent.
    if (itsDescription == nullptr || IsSet() || application == nullptr ||
        !application->FirstTimeToldOf(itsDescription->ref_name().data()))
        return;
    std::string text;
    // The problems are joined one per line into a single warning; when there are none, nothing is
    // posted.
    for (const std::string& problem : itsKeyTable.MediaSetProblems())
        text += (text.empty() ? "" : "\n") + problem;
    if (!text.empty())
        vko_dm_post_warning("%s", text.c_str());
}

void RefDoc::LookUpClipboard()
{
    if (itsMainWindow == nullptr)
        return;
    // The clipboard text is trimmed and converted to the search field's rule. An empty result, and
    // a document without a main window, look nothing up.
    std::string word =
        DictionaryWord(ReadClipboardText(ClipboardTrim::kLineEndsAndSpaces), GetFieldRule());
    if (!word.empty())
        CmdLookUp::Send(*this, word);
}

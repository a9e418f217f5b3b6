// search_notebook.cpp: the search pages' notebook.
#include "app/pages/search_notebook.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/search_page_win.h"
#include "app/pages/search_request.h"
#include "app/display/kq_list_box.h"
#include "app/shell/main_ref_win.h"
#include "resources/menu_tags.h"
#include "app/shell/ref_doc.h"
#include "engine/dictionary.h"
#include "engine/merged_words.h"
#include "engine/worditem.h"
#include "frm/views/cmenubar.h"
#include "frm/views/csubmenu.h"

namespace {

constexpr std::int32_t kNoHitsString = 1133;  // "0 Entries found."

} // namespace

SearchNotebook::SearchNotebook(MainRefWin* window, const FRM_CRect& frame)
    : FRM_NNotebook(window, frame), itsWindow(window)
{
}

void SearchNotebook::DoHit(const s_ctlinfo& info)
{
    FRM_NNotebook::DoHit(info);
    itsWindow->FrontPageChanged();
}

SearchPageWin* SearchNotebook::GetFrontPage() const { return itsWindow->GetFrontPage(); }

const RWOrdered* SearchNotebook::GetCurrentHits() const
{
    const ResultsRecord* current = itsHistories.results.Current();
    return current != nullptr ? current->hits.get() : nullptr;
}

void SearchNotebook::ShowResultsList(const ResultsRecord& record)
{
    // One list of lines for every page; a page lists them when it is seen.
    const SearchPageWin::SharedLines lines = std::make_shared<const std::vector<std::string>>(
        SearchPageWin::ListLines(*record.hits, record.sources));
    // The count is of every hit, also of those the lists had no room for; the pages say
    // when they list only the first ones.
    // A list of several dictionaries holds a line naming each: its count is what was found.
    const long found = record.set.empty()
                           ? std::max(record.found, static_cast<long>(record.hits->entries()))
                           : record.found;
    const int answered = record.set.empty() ? 0 : record.answered;
    const bool words = !record.set.empty() && record.wordsOnce;
    for (SearchPageWin* page : itsPages) {
        SearchPageWin::CmdFillHitList::Send(*page, lines);
        page->ShowListedPart(lines->size(), found);
        ShowListCount(page, found, answered, words);
    }
}

void SearchNotebook::ShowNoHits(const SearchPageWin* emptied)
{
    for (SearchPageWin* page : itsPages)
        if (page != nullptr && (emptied == nullptr || page == emptied)) {
            page->ShowListedPart(0, 0);
            ShowListCount(page, 0);
        }
    itsWindow->UpdatePrintItems();
}

void SearchNotebook::ShowListCount(const SearchPageWin* page, long found, int answered,
                                   bool words)
{
    for (std::size_t i = 0; i < itsPages.size(); ++i)
        if (itsPages[i] == page) {
            itsCounts[i] = found;
            itsAnswered[i] = answered;
            itsCountsWords[i] = words;
        }
    if (page == GetFrontPage())
        ShowFrontCount();
}

std::string SearchNotebook::CountText(long found, int answered, bool words)
{
    if (found == kWordsListed)
        return std::string();
    if (found == 0)
        return FRM_CStringRW(kNoHitsString).data();
    std::string text = std::to_string(found);
    if (words)
        text += found == 1 ? " Word Found" : " Words Found";
    else
        text += found == 1 ? " Entry Found" : " Entries Found";
    // A list of several dictionaries says how many of them answered.
    if (answered > 0)
        text += " in " + std::to_string(answered) +
                (answered == 1 ? " Dictionary" : " Dictionaries");
    return text;
}

void SearchNotebook::FrontPageChanged()
{
    if (SearchPageWin* front = GetFrontPage())
        front->ListKeptLines();
    ShowFrontCount();
}

void SearchNotebook::ShowFrontCount()
{
    const SearchPageWin* front = GetFrontPage();
    for (std::size_t i = 0; i < itsPages.size(); ++i)
        if (front != nullptr && itsPages[i] == front)
            itsWindow->ShowCount(CountText(itsCounts[i], itsAnswered[i], itsCountsWords[i]));
}

void SearchNotebook::ShowMoves()
{
    SearchPageWin::ListMoves lists{
        static_cast<std::int16_t>(itsHistories.results.NextExists() ? 1 : 0),
        static_cast<std::int16_t>(itsHistories.results.PreviousExists() ? 1 : 0)};
    for (SearchPageWin* page : itsPages)
        if (page != nullptr)
            SearchPageWin::CmdListMoves::Send(*page, lists);
    MainRefWin::EntryMoves entries{itsHistories.entries.NextExists(),
                                   itsHistories.entries.PreviousExists(),
                                   itsHistories.entries.Count() != 0};
    MainRefWin::CmdEntryMoves::Send(*itsWindow, entries);
    itsWindow->UpdatePrintItems();
}

void SearchNotebook::ToFrontPage(long command, void* data)
{
    if (SearchPageWin* front = GetFrontPage())
        front->DoCommand(command, data);
}

void SearchNotebook::ToAllPages(long command, void* data)
{
    for (SearchPageWin* page : itsPages)
        if (page != nullptr)
            page->DoCommand(command, data);
}

void SearchNotebook::EnterResults(SearchRequest& request)
{
    auto record = std::make_unique<ResultsRecord>();
    record->hits.reset(request.TakeHits());
    record->found = request.found;
    record->text = request.text;
    record->page = request.face;
    record->searchType = request.searchType;
    record->highlights = request.highlights;
    record->reference = request.reference;
    record->set = request.set;
    record->sources = std::move(request.sources);
    record->answered = request.answered;
    record->code = request.code;
    record->asWord = request.asWord;
    record->withForms = request.withForms;
    record->wordsOnce = request.wordsOnce;
    ShowResults(*itsHistories.results.Enter(std::move(record)));
    // The dictionaries of a set that were not asked are named beside the count.
    if (!request.cannot.empty())
        itsWindow->Tell(NotAskedText(request.cannot));
}

std::string SearchNotebook::NotAskedText(const std::vector<std::string>& cannot)
{
    std::string names;
    for (const std::string& name : cannot)
        names += (names.empty() ? "" : ", ") + name;
    return "Not asked, having no such search: " + names;
}

void SearchNotebook::DictionaryGone(int reference)
{
    const ResultsRecord* current = itsHistories.results.Current();
    const bool listed = current != nullptr && Holds(*current, reference);
    // A list of several dictionaries keeps the others' hits.
    itsHistories.results.ForEach([reference](ResultsRecord& record) {
        if (!record.sources.empty())
            DropHitsOf(&record, reference);
    });
    const auto of = [reference](const auto& record) { return record.reference == reference; };
    itsHistories.results.RemoveIf([reference](const ResultsRecord& record) {
        return record.reference == reference || (!record.set.empty() && record.hits->isEmpty());
    });
    itsHistories.entries.RemoveIf(of);
    const auto follow = [reference](int* place) {
        if (*place > reference)
            --*place;
    };
    itsHistories.results.ForEach([&](ResultsRecord& record) {
        follow(&record.reference);
        for (HitSource& source : record.sources)
            follow(&source.reference);
    });
    itsHistories.entries.ForEach([&](EntryRecord& record) { follow(&record.reference); });
    if (listed) {
        // The list shown goes, or shows what the other dictionaries found.
        const ResultsRecord* now = itsHistories.results.Current();
        if (now != nullptr && now == current && !now->set.empty())
            ShowResultsList(*now);
        else
            EmptyResultsLists();
    }
    ShowMoves();
}

bool SearchNotebook::Holds(const ResultsRecord& record, int reference)
{
    if (record.reference == reference)
        return true;
    return std::any_of(
        record.sources.begin(), record.sources.end(),
        [reference](const HitSource& source) { return source.reference == reference; });
}

void SearchNotebook::DropHitsOf(ResultsRecord* record, int reference)
{
    // Its hits go, and the line that names it; the count and the dictionaries that answered
    // follow.
    RWOrdered kept;
    std::vector<HitSource> sources;
    for (std::size_t i = 0; i < record->hits->entries() && i < record->sources.size(); ++i) {
        auto* hit = static_cast<WordItem*>((*record->hits)[i]);
        const HitSource& source = record->sources[i];
        if (source.reference != reference) {
            kept.insert(hit);
            sources.push_back(source);
            continue;
        }
        if (hit->kind() == kKindDictionaryName && record->answered > 0)
            --record->answered;
        else if (hit->entry_offset() >= 0)
            record->found = std::max(0L, record->found - 1);
        delete hit;
    }
    record->hits->clear();
    for (std::size_t i = 0; i < kept.entries(); ++i)
        record->hits->insert(kept[i]);
    record->sources = std::move(sources);
}

void SearchNotebook::EmptyResultsLists()
{
    // A page whose list holds the words typed ahead keeps them: they are no results.
    for (SearchPageWin* page : itsPages)
        if (page != nullptr && !page->IsPicking()) {
            page->DoCommand(SearchPageWin::kCmdEmptyHitList, nullptr);
            ShowNoHits(page);
        }
}

namespace {

// The offset of word's entry in dictionary's files, 0 when it has none.
std::int32_t EntryOf(Dictionary& dictionary, const std::string& word)
{
    return word.empty() ? 0 : static_cast<std::int32_t>(dictionary.LookUpWord(word.c_str()));
}

// Points the lines of record that came from the dictionary at reference (all of them in one
// dictionary's list, a set's from its sources) at their entries in dictionary's new files; a
// line whose word has no entry there goes. Heading lines and plain words point at no entry
// and stay. Answers how many lines of reference that point at an entry are left.
std::size_t FindLinesAgain(ResultsRecord& record, int reference, Dictionary& dictionary)
{
    if (!record.hits)
        return 0;
    auto kept = std::make_unique<RWOrdered>();
    std::vector<HitSource> sources;
    long dropped = 0;
    std::size_t found = 0;
    for (std::size_t i = 0; i < record.hits->entries(); ++i) {
        auto* item = static_cast<WordItem*>((*record.hits)[i]);
        const bool fromSet = i < record.sources.size();
        const bool ours =
            fromSet ? record.sources[i].reference == reference : record.sources.empty();
        if (ours && item->entry_offset() > 0) {
            const std::int32_t entry = EntryOf(dictionary, item->data());
            if (entry == 0) {
                delete item;
                ++dropped;
                continue;
            }
            item->set_entry_offset(entry);
            ++found;
        }
        kept->insert(item);
        if (fromSet)
            sources.push_back(record.sources[i]);
    }
    record.hits->clear(); // its items are kept's now, or deleted
    record.hits = std::move(kept);
    if (!record.sources.empty())
        record.sources = std::move(sources);
    record.found = std::max(record.found - dropped, static_cast<long>(record.hits->entries()));
    return found;
}

// The open dictionary at reference among the application's descriptions: the document's
// own, or its set's member there; null when it has none.
Dictionary* OpenDictionary(const RefDoc* document, int reference)
{
    if (document == nullptr)
        return nullptr;
    if (!document->IsSet())
        return document->GetDictionary();
    const SetMember* member = document->MemberAt(reference);
    return member != nullptr && member->table ? member->table->GetDictionary() : nullptr;
}

} // namespace

void SearchNotebook::KeepWhatIsFoundAgain(int reference, Dictionary* dictionary)
{
    const auto of = [reference](const auto& record) { return record.reference == reference; };
    if (dictionary == nullptr) {
        // Nothing can be looked up in the new files now: the entries are looked up by their
        // words when shown again; the lists, whose lines are entries, go.
        itsHistories.results.RemoveIf(
            [reference](const ResultsRecord& record) { return Holds(record, reference); });
        itsHistories.entries.ForEach([&](EntryRecord& record) {
            if (of(record))
                record.entry = -1;
        });
        return;
    }
    itsHistories.entries.ForEach([&](EntryRecord& record) {
        if (of(record))
            record.entry = EntryOf(*dictionary, record.word);
    });
    itsHistories.entries.RemoveIf(
        [&](const EntryRecord& record) { return of(record) && record.entry == 0; });
    // A set's list keeps the other dictionaries' lines, and names this one no more when none
    // of its words is found again.
    itsHistories.results.ForEach([&](ResultsRecord& record) {
        if (Holds(record, reference) &&
            FindLinesAgain(record, reference, *dictionary) == 0 && !record.sources.empty())
            DropHitsOf(&record, reference);
    });
    itsHistories.results.RemoveIf([&](const ResultsRecord& record) {
        return (of(record) || !record.set.empty()) && (!record.hits || record.hits->entries() == 0);
    });
}

void SearchNotebook::DictionaryRemade(int reference, bool open)
{
    // The hits and entries the histories hold point into the dictionary's old files, whose
    // entries lie elsewhere in the new ones: each is found again there by its word, and
    // goes when it is not. The list shown is searched again instead, in its place.
    const ResultsRecord* current = itsHistories.results.Current();
    const bool listed = current != nullptr && Holds(*current, reference);
    SearchRequest again;
    int selected = -1;
    if (listed) {
        again.text = current->text;
        again.code = current->code;
        again.asWord = current->asWord;
        again.withForms = current->withForms;
        again.wordsOnce = current->wordsOnce;
        again.highlights = current->highlights;
        again.face = current->page;
        again.searchType = current->searchType;
        const SearchPageWin* front = GetFrontPage();
        if (front != nullptr && !front->IsPicking() && front->GetHitList() != nullptr)
            selected = front->GetHitList()->GetSelectedIndex();
    }
    if (listed) {
        // Searched again below, which enters the list and its first entry anew.
        itsHistories.results.RemoveIf(
            [current](const ResultsRecord& record) { return &record == current; });
        const EntryRecord* shown = itsHistories.entries.Current();
        if (shown != nullptr && shown->reference == reference)
            itsHistories.entries.RemoveIf(
                [shown](const EntryRecord& record) { return &record == shown; });
    }
    auto* document = dynamic_cast<RefDoc*>(itsWindow->GetDocument());
    KeepWhatIsFoundAgain(reference, open ? OpenDictionary(document, reference) : nullptr);
    if (!listed) {
        ShowMoves();
        return;
    }
    // The list on screen is the search run again in the new files, in its place in the
    // history, with the line chosen before chosen again. With the dictionary no longer open
    // in the window, or the user typing ahead on the page in front, whose list the results
    // would replace, it is not: the lists of results are emptied rather than left pointing
    // astray.
    const SearchPageWin* front = GetFrontPage();
    if (open && document != nullptr && (front == nullptr || !front->IsPicking())) {
        again.quiet = true;
        again.notebook = this;
        RefDoc::CmdSearch::Send(*document, again);
    }
    if (again.found == 0)
        EmptyResultsLists();
    else if (selected > 0)
        ShowHit(selected);
    ShowMoves();
}

void SearchNotebook::ShowResults(const ResultsRecord& record)
{
    // Every page of the window lists the results, the first line selected and its entry
    // shown: the page the user turns to marks the entry shown, as the one that searched.
    ShowResultsList(record);
    if (record.hits->entries() != 0)
        ShowHit(0); // shows the moves
    else
        ShowMoves();
}

void SearchNotebook::SelectLine(int index)
{
    for (SearchPageWin* page : itsPages)
        if (page != nullptr && !page->IsPicking())
            page->SelectLine(index);
}

void SearchNotebook::ShowHit(int index)
{
    const ResultsRecord* results = itsHistories.results.Current();
    if (results == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= results->hits->entries())
        return;
    // A heading line (a word of several entries, listed under it) stands for its first
    // entry.
    SelectLine(index);
    auto at = static_cast<std::size_t>(index);
    while (at + 1 < results->hits->entries() &&
           static_cast<const WordItem*>((*results->hits)[at])->entry_offset() < 0)
        ++at;
    const auto* word = static_cast<const WordItem*>((*results->hits)[at]);
    if (word->entry_offset() < 0)
        return;
    auto entry = std::make_unique<EntryRecord>();
    entry->word = word->data();
    entry->entry = word->entry_offset();
    entry->highlights = results->highlights;
    // A list of several dictionaries: the hit's own dictionary, read by the window's set.
    entry->reference = at < results->sources.size() ? results->sources[at].reference
                                                    : results->reference;
    entry->set = results->set;
    // A set's list of words, each once: a word stands for its entries in every dictionary of
    // the set, shown one under another.
    if (results->wordsOnce && !results->set.empty()) {
        const bool utf8 =
            at < results->sources.size() && results->sources[at].rule == WordRule::kUnicode;
        entry->word = WordAsUtf8(word->data(), utf8);
        entry->entry = -1;
        entry->reference = -1;
        entry->everyDictionary = true;
    }
    // The list may be another dictionary's (or set's) than the one open (a move back
    // through the entries went there): its hits are read from their own, or not at all
    // when it no longer opens (the user was told).
    itsWindow->SwitchReference(results->reference, results->set);
    if (!IsOpenHere(*entry))
        return;
    ShowEntry(*word, results->highlights, *entry);
    // The entry history holds the entries viewed: the entry shown again (its line chosen
    // once more) is not a new one.
    const EntryRecord* current = itsHistories.entries.Current();
    if (current == nullptr || current->entry != entry->entry ||
        current->reference != entry->reference || current->word != entry->word ||
        current->set != entry->set || current->everyDictionary != entry->everyDictionary)
        itsHistories.entries.Enter(std::move(entry));
    ShowMoves();
}

bool SearchNotebook::IsOpenHere(const EntryRecord& entry) const
{
    const auto* document = dynamic_cast<const RefDoc*>(itsWindow->GetDocument());
    if (document == nullptr)
        return true;
    if (entry.everyDictionary)
        return document->GetSetName() == entry.set;
    if (!entry.set.empty())
        return document->GetSetName() == entry.set && document->MemberAt(entry.reference);
    return entry.reference < 0 || document->GetReferencePosition() == entry.reference;
}

void SearchNotebook::ShowEntry(const WordItem& word, const std::vector<std::string>& highlights,
                               const EntryRecord& entry)
{
    if (auto* document = dynamic_cast<RefDoc*>(itsWindow->GetDocument())) {
        // Every dictionary's entries are those of the word as UTF-8, not of one dictionary.
        const WordItem utf8(entry.word.c_str());
        RefDoc::EntryToShow shown{entry.everyDictionary ? &utf8 : &word, &highlights,
                                  &itsWindow->GetPainter(), entry.reference,
                                  entry.everyDictionary};
        RefDoc::CmdShowEntry::Send(*document, shown);
    }
}

bool SearchNotebook::ShowOtherEntry(int delta)
{
    return ShowEntryAt(static_cast<long>(itsHistories.entries.Position()) + delta);
}

bool SearchNotebook::ShowEntryAt(long position)
{
    if (!itsHistories.entries.MoveTo(position))
        return false;
    const EntryRecord& record = *itsHistories.entries.Current();
    // The entry is shown in its own dictionary, in the set it was found in when it was.
    itsWindow->SwitchReference(record.reference, record.set);
    if (!IsOpenHere(record))
        itsWindow->SwitchReference(record.reference);
    WordItem word(record.word.c_str());
    word.set_entry_offset(record.entry);
    ShowEntry(word, record.highlights, record);
    ShowMoves();
    return true;
}

bool SearchNotebook::ShowOtherResults(int delta)
{
    if (!itsHistories.results.Move(delta))
        return false;
    ShowCurrentResults();
    return true;
}

void SearchNotebook::ShowCurrentResults()
{
    const ResultsRecord* record = itsHistories.results.Current();
    if (record == nullptr)
        return;
    // The list goes back to its dictionary and to the page that searched it, with its text
    // and search type.
    itsWindow->SwitchReference(record->reference, record->set);
    SearchPageWin* page = itsWindow->ShowPage(record->page);
    SearchPageWin::RestoredSearch restored{record->text, record->searchType};
    SearchPageWin::CmdRestoreSearch::Send(*page, restored);
    ShowResultsList(*record);
    // An entry of another dictionary than the list's does not stay beside it: its first
    // line's entry is shown, read from the list's own dictionary.
    const EntryRecord* shown = itsHistories.entries.Current();
    const bool beside = shown != nullptr && (record->set.empty()
                                                 ? shown->set.empty() &&
                                                       shown->reference == record->reference
                                                 : shown->set == record->set);
    if (shown != nullptr && !beside && record->hits->entries() != 0) {
        ShowHit(0);
        return;
    }
    SelectLine(0);
    ShowMoves();
}

std::vector<std::string>
SearchNotebook::HistoryLines(const std::vector<const EntryRecord*>& records) const
{
    // Each entry with its dictionary: the history runs through every dictionary viewed.
    const auto* document = dynamic_cast<const RefDoc*>(itsWindow->GetDocument());
    const std::vector<std::string> dictionaries =
        document != nullptr ? document->GetReferenceNames() : std::vector<std::string>();
    std::vector<std::string> lines;
    for (const EntryRecord* record : records) {
        const bool known = record->reference >= 0 &&
                           static_cast<std::size_t>(record->reference) < dictionaries.size();
        // Entries of every dictionary of a set are named by the set.
        const std::string named =
            record->everyDictionary ? record->set
            : known                 ? dictionaries[static_cast<std::size_t>(record->reference)]
                                    : "";
        lines.push_back(EntryWithDictionary(record->word, named));
    }
    return lines;
}

std::vector<std::string> SearchNotebook::HistoryItems(bool forward) const
{
    return HistoryLines(itsHistories.entries.Walk(forward, kHistoryMenuItems));
}

void SearchNotebook::FillHistoryMenus(const HistoryMenus& menus) const
{
    for (const bool forward : {false, true}) {
        FRM_CSubmenu* submenu = forward ? menus.forward : menus.backward;
        if (submenu == nullptr)
            continue;
        const short firstTag = forward ? menutag::kForwardFirst : menutag::kBackwardFirst;
        const std::vector<std::string> items = HistoryItems(forward);
        for (std::size_t k = 0; k < items.size(); ++k)
            submenu->Append(FRM_CMenuItem(FRM_CStringRW(items[k].c_str()),
                                          static_cast<short>(firstTag + k), 0, FRM_CMenu::ENABLED));
    }
}

void SearchNotebook::OpenHistoryWindow()
{
    auto* document = dynamic_cast<RefDoc*>(itsWindow->GetDocument());
    if (document == nullptr)
        return;
    std::vector<const EntryRecord*> records;
    for (std::size_t p = 1; p <= itsHistories.entries.Count(); ++p)
        records.push_back(itsHistories.entries.At(p));
    RefDoc::HistoryRequest request;
    request.names = HistoryLines(records);
    const auto before = static_cast<std::int32_t>(itsHistories.entries.Position());
    request.position = before;
    RefDoc::CmdHistoryWindow::Send(*document, request);
    // The window writes the entry chosen; cancelled, the position stays.
    if (request.position > 0 && request.position != before)
        ShowEntryAt(request.position);
}

void SearchNotebook::TakeOver(SearchNotebook& other)
{
    std::int16_t front = 0;
    CmdFrontPageNumber::Send(other, front);
    itsWindow->ShowPage(front);
    const auto entriesBefore = static_cast<std::int32_t>(itsHistories.entries.Count());
    CmdAppendEntries::Send(*this, other.GetHistories().entries);
    std::int32_t entry = 0;
    CmdEntryPosition::Send(other, entry);
    if (entry > 0)
        ShowEntryAt(entriesBefore + entry);
    const auto resultsBefore = static_cast<std::int32_t>(itsHistories.results.Count());
    CmdAppendResults::Send(*this, other.GetHistories().results);
    std::int32_t results = 0;
    CmdResultsPosition::Send(other, results);
    if (results > 0 && itsHistories.results.MoveTo(resultsBefore + results))
        DoCommand(kCmdShowCurrentResults, nullptr);
}

void SearchNotebook::DoCommand(long command, void* data)
{
    switch (command) {
    case kCmdApplyPreferences:
        ToAllPages(SearchPageWin::kCmdApplyPreferences, nullptr);
        // The painter ends attached to the front page.
        if (SearchPageWin* front = GetFrontPage())
            front->DoCommand(SearchPageWin::kCmdAttachPainter, nullptr);
        return;
    case CmdLookUp::kNumber:
        if (const std::string* text = CmdLookUp::Read(data))
            if (SearchPageWin* front = GetFrontPage())
                SearchPageWin::CmdSearchFor::Send(*front, *text);
        return;
    case CmdHitChosen::kNumber:
        if (const int* line = CmdHitChosen::Read(data))
            ShowHit(*line);
        return;
    case kCmdPrintResults:
    case kCmdPrintEntry:
    case kCmdEmptyHitList:
    case SearchPageWin::CmdSearchString::kNumber:
    case SearchPageWin::CmdSearchFor::kNumber:
        ToFrontPage(command, data);
        return;
    case CmdEnterResults::kNumber:
        if (SearchRequest* request = CmdEnterResults::Read(data))
            EnterResults(*request);
        return;
    case CmdEnterEntry::kNumber:
        if (const EntryRecord* entry = CmdEnterEntry::Read(data)) {
            itsHistories.entries.Enter(entry->Copy());
            ShowMoves();
        }
        return;
    case kCmdNextList:
    case kCmdPreviousList:
        ShowOtherResults(command == kCmdNextList ? 1 : -1);
        return;
    case kCmdNextEntry:
    case kCmdPreviousEntry:
        ShowOtherEntry(command == kCmdNextEntry ? 1 : -1);
        return;
    case kCmdReferenceChanged:
        // The browse page's chooser is its own, not the dictionary's.
        for (SearchPageWin* page : itsPages)
            if (page != nullptr && page->GetKind() != SearchPageWin::kBrowse)
                page->DoCommand(SearchPageWin::kCmdReferenceChanged, nullptr);
        return;
    case CmdCurrentWord::kNumber:
        if (std::string* word = CmdCurrentWord::Read(data);
            word != nullptr && itsHistories.entries.Current() != nullptr)
            *word = itsHistories.entries.Current()->word;
        return;
    case CmdCurrentWordString::kNumber:
        if (FRM_CStringRW* word = CmdCurrentWordString::Read(data);
            word != nullptr && itsHistories.entries.Current() != nullptr)
            *word = FRM_CStringRW(itsHistories.entries.Current()->word.c_str());
        return;
    case kCmdHistoryWindow:
        OpenHistoryWindow();
        return;
    case CmdShowEntryAt::kNumber:
        if (const std::int32_t* position = CmdShowEntryAt::Read(data))
            ShowEntryAt(*position);
        return;
    case CmdHistoryMenus::kNumber:
        if (const HistoryMenus* menus = CmdHistoryMenus::Read(data))
            FillHistoryMenus(*menus);
        return;
    case CmdMoveEntries::kNumber:
        if (const std::int32_t* offset = CmdMoveEntries::Read(data))
            ShowOtherEntry(static_cast<int>(*offset));
        return;
    case CmdTakeOver::kNumber:
        if (SearchNotebook* other = CmdTakeOver::Read(data); other != nullptr && other != this)
            TakeOver(*other);
        return;
    case CmdAppendEntries::kNumber:
        if (const History<EntryRecord>* entries = CmdAppendEntries::Read(data))
            itsHistories.entries.AppendCopies(*entries);
        return;
    case CmdAppendResults::kNumber:
        if (const History<ResultsRecord>* results = CmdAppendResults::Read(data))
            itsHistories.results.AppendCopies(*results);
        return;
    case CmdEntryPosition::kNumber:
        if (std::int32_t* position = CmdEntryPosition::Read(data))
            *position = static_cast<std::int32_t>(itsHistories.entries.Position());
        return;
    case CmdResultsPosition::kNumber:
        if (std::int32_t* position = CmdResultsPosition::Read(data))
            *position = static_cast<std::int32_t>(itsHistories.results.Position());
        return;
    case kCmdShowCurrentResults:
        if (const ResultsRecord* current = itsHistories.results.Current()) {
            ShowResultsList(*current);
            ShowMoves();
        }
        return;
    case CmdFrontPageNumber::kNumber:
        if (std::int16_t* number = CmdFrontPageNumber::Read(data)) {
            const SearchPageWin* front = GetFrontPage();
            *number = 0;
            for (int i = 0; i < kPageCount; ++i)
                if (itsPages[static_cast<std::size_t>(i)] == front)
                    *number = static_cast<std::int16_t>(i);
        }
        return;
    case SearchPageWin::CmdChooseSearch::kNumber:
        if (const auto* choice = SearchPageWin::CmdChooseSearch::Read(data);
            choice != nullptr && choice->page >= 0 && choice->page < kPageCount) {
            itsWindow->DoMenuCommand(static_cast<short>(menutag::kBasicSearches + choice->page), 0,
                                     0);
            GetPage(choice->page)->DoCommand(command, data);
        }
        return;
    case CmdHasEntries::kNumber:
        if (std::int16_t* has = CmdHasEntries::Read(data))
            *has = itsHistories.entries.Count() != 0 ? 1 : 0;
        return;
    default:
        return; // the notebook's commands only
    }
}

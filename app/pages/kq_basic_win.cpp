// kq_basic_win.cpp: the basic search page.
#include "app/pages/kq_basic_win.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "app/pages/basic_match.h"
#include "app/pages/search_notebook.h"
#include "app/settings/shown_word.h"
#include "app/display/kq_list_box.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/ref_doc.h"
#include "engine/engine.h"
#include "engine/word_rule.h"
#include "frm/controls/nctrls.h"
#include "ruk/static/vkoruk.h"

namespace {

constexpr std::size_t kTypeAheadLines = 2000;
// On a set, the lines around the typed text: a page of them and more.
constexpr std::size_t kSetTypeAheadLines = 64;
const std::string kTypeAheadCodes[] = {"va", "df", "fl", "sl", "vi", "et", "aq", "us"};

const FRM_CTypeInfo* const kBasicBases[] = {&frm_type::CFaceWindow, nullptr};
const FRM_CTypeInfo kBasicType(1022, "KQBasicWin", kBasicBases);

// A line of the word list without the homograph number that tells apart entries of one
// word ("cat[2]" -> "cat"): the index files the word itself, not the number.
std::string WithoutHomographNumber(const std::string& line)
{
    const std::size_t open = line.rfind('[');
    if (open == std::string::npos || open == 0 || line.back() != ']' || open + 2 >= line.size())
        return line;
    for (std::size_t i = open + 1; i + 1 < line.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return line;
    return line.substr(0, open);
}

// Blanks around a typed text are not a word's, as they are no query's (a word of a list
// keeps those after its comma).
std::string WithoutOuterBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// Why a wildcard character typed alone is not searched, and how to use it.
std::string LonePatternNote(char wildcard)
{
    const bool any = wildcard == '*';
    const std::string example = any ? "cat* or *ness" : std::string("c") + wildcard + "t";
    return std::string("A \"") + wildcard + "\" alone is not searched: it stands for " +
           (any ? "any letters" : "any one letter") + ". Type some letters with it, as in " +
           example + ".";
}

// Whether a line the type-ahead listed is the word typed, as the list's selection compares
// them, case aside.
bool EqualsTyped(const std::string& line, const std::string& typed, WordRule rule)
{
    bool equal = false;
    MatchTyped(LowerCase(line, rule), LowerCase(typed, rule), &equal, rule);
    return equal;
}

void Destroy(std::unique_ptr<RWOrdered>& words)
{
    if (words)
        words->clearAndDestroy();
    words.reset();
}

} // namespace

KQBasicWin::KQBasicWin(SearchNotebook* notebook, short tab, RefDoc* document, EntryPainter* painter)
    : SearchPageWin(notebook, tab, document, painter)
{
    SetKind(kBasic);
}

KQBasicWin::~KQBasicWin() { Destroy(itsTyped); }

const FRM_CTypeInfo* KQBasicWin::GetStaticTypeInfo() { return &kBasicType; }
const FRM_CTypeInfo* KQBasicWin::GetRunTimeTypeInfo() const { return &kBasicType; }

std::string KQBasicWin::EntryWordTyped(const std::string& text) const
{
    const std::string word = WithoutOuterBlanks(text);
    // On a set each dictionary names its own word for it: the text stands for them.
    if (itsDocument->IsSet())
        return !word.empty() && itsDocument->NamesEntryWord(word) ? word : std::string();
    Dictionary* dictionary = itsDocument->GetDictionary();
    if (word.empty() || dictionary == nullptr)
        return std::string();
    return dictionary->TypedEntryWord(word.c_str());
}

std::vector<std::string> KQBasicWin::FormWordsTyped(const std::string& text) const
{
    const std::string form = WithoutOuterBlanks(text);
    if (form.empty() || !itsDocument->IsOpen() || GetIndexCode() != "va" ||
        HasPatternCharacter(form))
        return {};
    return itsDocument->FormWordsOf(form);
}

std::string KQBasicWin::ListedSpelling(const std::string& word) const
{
    for (int i = 0; i < itsHitList->GetCount(); ++i)
        if (const std::string line = WithoutHomographNumber(itsHitList->GetItem(i));
            EqualsTyped(line, word, itsWordRule))
            return line;
    return word;
}

std::string KQBasicWin::QuotedWords(const std::vector<std::string>& words) const
{
    std::string quoted;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            quoted += i + 1 == words.size() ? " and " : ", ";
        // Appended piece by piece: GCC 12 warns, falsely, of an overlapping copy in
        // "\"" + std::string&& at -O2.
        quoted += '"';
        quoted += ShownWord(ListedSpelling(words[i]), itsWordRule);
        quoted += '"';
    }
    return quoted;
}

void KQBasicWin::TellForms(const std::string& form, const std::vector<std::string>& words,
                           bool ownEntries)
{
    auto* window = dynamic_cast<MainRefWin*>(HolderWindow());
    if (itsHitList->GetCount() == 0 || words.empty() || window == nullptr)
        return;
    std::string typed = "\"";
    typed += ShownWord(WithoutOuterBlanks(form), itsWordRule);
    typed += "\": ";
    if (ownEntries) {
        window->Tell(typed + "listed with " + QuotedWords(words) + ", the word" +
                     (words.size() > 1 ? "s" : "") + " it may be a form of.");
        return;
    }
    // The entry shown first is the first word's (on a set, of the first dictionary that has
    // one); the field shows that word, spelt as its entry spells it.
    SetTypedText(ListedSpelling(words.front()));
    std::string told =
        typed + "shown as " + QuotedWords({words.front()}) + ", the word it is a form of.";
    if (words.size() > 1)
        told += " Also listed: " + QuotedWords({words.begin() + 1, words.end()}) + ".";
    window->Tell(told);
}

void KQBasicWin::SearchWord(const std::string& text, const std::string& word, bool quiet,
                            bool withForms)
{
    const std::string code = GetIndexCode();
    const RoutineRow* row = lookup_routine(code.c_str());
    const bool byEntryWords = code == "va" || (row != nullptr && row->key != nullptr);
    if (itsDocument->IsSet()) {
        SearchOne(WithoutOuterBlanks(text), code, quiet, nullptr, true, byEntryWords, withForms);
        return;
    }
    // A word as it stands in a text is looked up as typed, with the words it is a form of.
    SearchOne(byEntryWords && !withForms ? word : WithoutOuterBlanks(text), code, quiet, nullptr,
              true, false, withForms);
}

void KQBasicWin::Search()
{
    std::string text = GetTypedText();
    // Commas part a list of words, unless the whole text is a word that holds them.
    if (text.find(',') != std::string::npos && EntryWordTyped(text).empty()) {
        if (GetSearchTypePosition() < 0)
            return;
        for (const std::string& piece : SplitWordList(text)) {
            const std::string word = EntryWordTyped(piece);
            if (word.empty())
                SearchOne(LowerCase(piece, itsWordRule), GetIndexCode(), true);
            else
                SearchWord(piece, word, true);
        }
        itIsPicking = false;
        FocusHitList();
        return;
    }
    std::string unfound; // the text typed, when the index has no word equal to it
    if (itIsPicking && !HasPatternCharacter(text)) {
        // The type-ahead's selected line is a word of the index searched: Return searches
        // it, and the field shows it. Without a selected line the typed text is searched.
        const std::string selected = itsHitList->GetSelectedText().data();
        if (!selected.empty()) {
            // A word the index lacks is looked for as a form of the words it holds
            // ("Häusern": "Haus"), below; else the nearest word stands in for it.
            const bool equal = EqualsTyped(selected, text, itsWordRule);
            if (equal || FormWordsTyped(text).empty()) {
                if (!equal)
                    unfound = text;
                SetTypedText(selected);
                text = selected;
            }
        }
    }
    // A word with the homograph number of one of its entries ("dog[2]", a line put in the
    // field): the word is searched, and that line's entry shown.
    std::string picked;
    if (WithoutHomographNumber(text) != text) {
        picked = text;
        text = WithoutHomographNumber(text);
    }
    if (GetSearchTypePosition() < 0)
        return;
    // A text that names an entry word is that word, whatever characters it holds; any other
    // text is a query (the entry word's lower-cased, as the index files its words).
    std::string word = EntryWordTyped(text);
    // The entry words text may be a form of ("leaves": "leaf", "leave"), listed after its
    // own entries; a picked line is its own entry alone.
    std::vector<std::string> forms;
    if (picked.empty())
        forms = FormWordsTyped(text);
    if (!word.empty() || !forms.empty()) {
        SearchWord(text, word, false, !forms.empty());
        // Of entries whose words differ only in case ("OP" and "op"), the one spelt as
        // typed is shown.
        if (!word.empty() && picked.empty())
            picked = WithoutOuterBlanks(text);
    } else {
        if (GetIndexCode() == "va")
            text = LowerCase(text, itsWordRule);
        if (text.empty())
            return;
        if (text == "." || text == "*" || text == "?") {
            // Alone it would match every word, or every word of one letter: it is not
            // searched, and the user is told how to use it.
            vko_dm_post_note("%s", LonePatternNote(text[0]).c_str());
            return;
        }
        SearchOne(text, GetIndexCode(), false);
    }
    itIsPicking = false;
    // The first line's entry is shown, and its line selected, already.
    int show = -1;
    for (int i = 0; !picked.empty() && show < 0 && i < itsHitList->GetCount(); ++i)
        if (itsHitList->GetItem(i) == picked)
            show = i;
    if (show > 0) {
        itsHitList->SelectItem(show);
        ShowHit(show);
    }
    // The user learns that the word typed is not the dictionary's, and which one is shown,
    // or which words it may be a form of are listed after its own.
    if (!forms.empty())
        TellForms(text, forms, !word.empty());
    if (!unfound.empty())
        if (auto* window = dynamic_cast<MainRefWin*>(HolderWindow()))
            window->Tell("No entry of \"" + ShownWord(unfound, itsWordRule) + "\": \"" +
                         ShownWord(text, itsWordRule) + "\", the nearest word, is shown.");
    FocusHitList();
}

void KQBasicWin::TypeAhead()
{
    const std::string code = GetIndexCode();
    if (std::find(std::begin(kTypeAheadCodes), std::end(kTypeAheadCodes), code) ==
        std::end(kTypeAheadCodes)) {
        EmptyHitList();
        itsNotebook->ShowListCount(this, 0);
        return;
    }
    Destroy(itsTyped);
    const std::string typed = GetTypedText();
    std::vector<std::string> lines;
    itsHitList->Suspend();
    EmptyHitList();
    Dictionary* dictionary = itsDocument->GetDictionary();
    if (!typed.empty() && itsDocument->IsSet()) {
        // Every dictionary's words around the typed text, each once.
        lines = itsDocument->TypedWords(typed, code, kSetTypeAheadLines);
        itsHitList->AddItems(lines, 0, itsWordRule);
    } else if (!typed.empty() && dictionary != nullptr) {
        // The words of the index around the typed text: the binary search and the few
        // blocks around where it lands, whatever the size of the index.
        itsTyped.reset(dictionary->CollectTypedHits(typed.c_str(), code.c_str()));
        lines = ListLines(*itsTyped, kTypeAheadLines);
        itsHitList->AddItems(lines, 0, itsWordRule);
    }
    itsHitList->ResumeList();
    itIsPicking = true;
    // The list holds words, not entries: the status bar counts none, and the label over
    // the list says nothing of a cut results list.
    itsNotebook->ShowListCount(this, SearchNotebook::kWordsListed);
    ShowListedPart(lines.size(), static_cast<long>(lines.size()));
    // The lines just listed, not read back from the list: this runs on every key typed.
    const int best = BestLine(lines, typed, itsWordRule);
    if (best >= 0) {
        itsHitList->SelectItem(best);
        // The words after the selected one are the ones the user looks for next: the
        // selection does not stand on the list's bottom edge.
        itsHitList->ShowLineAfter(best);
    }
}

void KQBasicWin::DoCommand(long command, void* data)
{
    switch (command) {
    case kCmdTypedText:
        TypeAhead();
        ContentsChanged();
        return;
    case kCmdLineChosen:
        if (itIsPicking) {
            // A word of the type-ahead's list chosen: it goes into the field and is searched.
            const std::string line = itsHitList->GetSelectedText().data();
            if (line.empty())
                return;
            SetTypedText(line);
            Search();
            return;
        }
        break;
    default:
        break;
    }
    SearchPageWin::DoCommand(command, data);
}

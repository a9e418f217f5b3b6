// sp_help_win.cpp: the spelling-help window.
#include "app/shell/sp_help_win.h"

#include <algorithm>

#include "app/display/entry_queries.h"
#include "app/settings/config_dict.h"
#include "app/settings/shown_word.h"
#include "app/shell/kq_factory.h"
#include "app/shell/ref_doc.h"
#include "engine/merged_words.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/nctrls.h"
#include "frm/runtime/cnav.h"
#include "ruk/static/vkoruk.h"
#include "vkocoll/collstr.h"

namespace {

// Collects the index codes listed in the set's description, as plain strings; the list stays empty
// when the document has no description.
std::vector<std::string> SearchNames(const RefDoc* document)
{
    std::vector<std::string> names;
    if (const configDict* description = document->GetDescription()) {
        const RWOrdered& list = description->SearchNames();
        for (std::size_t i = 0; i < list.entries(); ++i)
            names.emplace_back(static_cast<const RWCollectableString*>(list[i])->data());
    }
    return names;
}

// The words that sound like typed in every dictionary of document's set, UTF-8, each once, in
// the root collation's order.
void CollectSetSoundAlikes(RefDoc& document, const std::string& typed, RWOrdered* into)
{
    // Words from all members are gathered first and sorted only once at the end, so a word found
    // in two members ends up on a single line.
    std::vector<std::string> words;
    for (const SetMember& member : document.GetMembers()) {
        Dictionary* dictionary = member.table->GetDictionary();
        std::string text;
        // A member with no dictionary is skipped, and so is one whose word rule cannot hold typed;
        // the others are searched with text, typed as their own rule has it.
        if (dictionary == nullptr || !WordInRule(typed, dictionary->Rule(), &text))
            continue;
        RWOrdered found;
        CollectHitsInto(dictionary, &found, text.c_str());
        for (std::size_t i = 0; i < found.entries(); ++i)
            words.push_back(WordAsUtf8(static_cast<const RWCollectableString*>(found[i])->data(),
                                       dictionary->Rule() == WordRule::kUnicode));
        // found owns its strings, so they are freed here before the next member is searched.
        found.clearAndDestroy();
    }
    SortWordsOnce(&words);
    for (const std::string& word : words)
        into->insert(new RWCollectableString(word.c_str()));
}

// Compares each entry in turn; FillList uses it to keep Hunspell's suggestions from adding a word
// that is already in the list.
bool Lists(const RWOrdered& words, const std::string& word)
{
    for (std::size_t i = 0; i < words.entries(); ++i)
        if (static_cast<const RWCollectableString*>(words[i])->data() == word)
            return true;
    return false;
}

} // namespace

SpHelpWin::CodedWord SpHelpWin::SplitQuery(const std::string& query,
                                           const std::vector<std::string>& names)
{
    // Splitting happens only at the first '=': with df in names, "df=a=b" gives code "df" and word
    // "a=b", while "xx=cat" with xx not in names stays whole as the word.
    const std::size_t equals = query.find('=');
    if (equals != std::string::npos) {
        const std::string code = query.substr(0, equals);
        for (const std::string& name : names)
            if (name == code)
                return {code, query.substr(equals + 1)};
    }
    return {"", query};
}

std::vector<std::string> SpHelpWin::ListLines(const RWOrdered& words, const std::string& typed,
                                              int* selected)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < words.entries(); ++i)
        lines.emplace_back(static_cast<const RWCollectableString*>(words[i])->data());
    // Trimming to the budget happens before the search for typed, so a match that was cut off
    // gives -1.
    lines = FitListBudget(std::move(lines));
    const auto equal = std::find(lines.begin(), lines.end(), typed);
    *selected = equal != lines.end() ? static_cast<int>(equal - lines.begin()) : -1;
    return lines;
}

SpHelpWin::SpHelpWin(FRM_CDocument* document, const FRM_CRect& frame, const FRM_CStringRW& title,
                     long attributes, e_win_type type, int menuBarId, WINDOW parent)
    : FRM_CWindow(document, frame, title, attributes, type, menuBarId, parent)
{
    // The factory builds the views into itsIDData, and the list and field are looked up by id;
    // either one may be null, which Make and FillList check.
    KQedAppFactory::Instance().DoCreateViews(this, KQedAppFactory::kSpellingWindow, 0, &itsIDData);
    itsList = itsIDData.Get<FRM_NListBox>(1248);
    itsField = itsIDData.Get<FRM_NEditControl>(1257);
}

SpHelpWin* SpHelpWin::Make(RefDoc* document, const std::string& query,
                           const std::vector<std::string>& names)
{
    auto* window = dynamic_cast<SpHelpWin*>(
        KQedAppFactory::Instance().CreateWindow(document, KQedAppFactory::kSpellingWindow));
    if (window == nullptr)
        return nullptr;
    // The split is stored before the view check, so Confirmed and Run still see the code even when
    // the views are missing.
    window->itsQuery = SplitQuery(query, names);
    if (window->itsField == nullptr || window->itsList == nullptr)
        return window;
    // The field shows the word in display form; FillList reads it back through DictionaryWord.
    window->itsField->SetTitle(
        FRM_CStringRW(ShownWord(window->itsQuery.word, window->WordRuleOf()).c_str()));
    window->FillList();
    return window;
}

WordRule SpHelpWin::WordRuleOf() const
{
    const auto* document = dynamic_cast<const RefDoc*>(GetDocument());
    // Without a RefDoc the rule falls back to kAscii.
    return document != nullptr ? document->GetFieldRule() : WordRule::kAscii;
}

void SpHelpWin::FillList()
{
    if (itsField == nullptr || itsList == nullptr)
        return;
    // The lookup reads the field again each time, so Return after an edit searches the new text.
    const std::string typed = DictionaryWord(itsField->GetTitle().data(), WordRuleOf());
    RWOrdered words;
    auto* document = dynamic_cast<RefDoc*>(GetDocument());
    // A set is searched in every member; otherwise the document's own dictionary is searched, and
    // null is passed when there is no RefDoc.
    if (document != nullptr && document->IsSet())
        CollectSetSoundAlikes(*document, typed, &words);
    else
        CollectHitsInto(document != nullptr ? document->GetDictionary() : nullptr, &words,
                        typed.c_str());
    // Then the words Hunspell spells like it, in the dictionary's language, that the
    // dictionary lists (itself or a word it is a form of).
    if (document != nullptr)
        for (const std::string& word : document->SpeltLikeOf(typed))
            if (!Lists(words, word))
                words.insert(new RWCollectableString(word.c_str()));
    // The lines are copied out of words before clearAndDestroy frees its strings.
    int selected = -1;
    const std::vector<std::string> lines = ListLines(words, typed, &selected);
    words.clearAndDestroy();
    // The note is posted, but the list is still cleared, so a lookup with no result leaves it
    // empty.
    if (lines.empty())
        vko_dm_post_note("No word of the dictionary sounds or is spelt like \"%s\".",
                         ShownWord(typed, WordRuleOf()).c_str());
    itsList->Clear();
    for (const std::string& line : lines)
        itsList->Insert(FRM_CStringRW(ShownWord(line, WordRuleOf()).c_str()), -1);
    // The exact match is selected if there is one, otherwise the first line, so OK gives a word
    // whenever the list has any lines.
    if (selected >= 0)
        itsList->SelectItem(selected);
    else if (!lines.empty())
        itsList->SelectItem(0);
}

std::string SpHelpWin::Confirmed() const
{
    if (itsList == nullptr || itsList->GetSelectPosition() < 0)
        return {};
    // The picked line is turned back into dictionary form, as the field's text is in FillList; for
    // code "df" and picked "colour" the answer is "df=colour".
    const std::string picked =
        DictionaryWord(itsList->GetFirstSelectedItem(FRM_CNativeList::kMaxItemLength).data(),
                       WordRuleOf());
    if (picked.empty())
        return {};
    return itsQuery.code.empty() ? picked : itsQuery.code + "=" + picked;
}

std::string SpHelpWin::Run(RefDoc* document, const std::string& query, std::string* code)
{
    // The names come from the document's description, so only codes the set lists are split off.
    SpHelpWin* window = Make(document, query, SearchNames(document));
    if (window == nullptr)
        return {};
    const bool coded = !window->itsQuery.code.empty();
    // The modal loop runs until DoCommand confirms with Confirmed() or cancels, which gives an
    // empty answer.
    const std::string answer = window->itsModal.Run(window);
    // *code is cleared only for a coded query that was confirmed; a cancel leaves it as it was.
    if (coded && !answer.empty() && code != nullptr)
        *code = ""; // "code=word" runs as written
    return answer;
}

void SpHelpWin::DoCommand(long command, void* data)
{
    switch (command) {
    case kCmdRefresh:
        FillList();
        return;
    case kCmdConfirm:
        itsModal.Confirm(this, Confirmed());
        return;
    case kCmdCancel:
        itsModal.Cancel(this);
        return;
    default:
        FRM_CWindow::DoCommand(command, data);
    }
}

void SpHelpWin::DoKey(const FRM_CKey& key)
{
    // Keys other than Return only get the modal's Escape check.
    if (!IsReturn(key)) {
        itsModal.CancelOnEscape(this, key);
        return;
    }
    // Return presses the button that has the keys; on the list it takes the word picked, as
    // OK does; in the field it looks the field's text up again.
    if (PressFocusedButton(this))
        return;
    // With the list focused, Return confirms; anywhere else it fills the list again.
    if (HasKeys(itsList))
        DoCommand(kCmdConfirm, nullptr);
    else
        FillList();
}

void SpHelpWin::DoTimer(long timerId)
{
    // The modal handles its own timers first, and only others go to the base class.
    if (!itsModal.OnTimer(this, timerId))
        FRM_CWindow::DoTimer(timerId);
}

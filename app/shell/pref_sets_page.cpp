// pref_sets_page.cpp: the preferences' page of the order, choice and groups of the
// dictionaries.
#include "app/shell/pref_sets_page.h"

#include <algorithm>

#include "app/settings/shown_controls.h"
#include "app/settings/shown_word.h"
#include "app/shell/kq_app.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/nctrls.h"
#include "frm/runtime/cnav.h"
#include "ruk/static/vkoruk.h"
#include "vkobase/name_text.h"

namespace {

// The marks a line starts with: a ticked and an empty box, drawn from their UTF-8.
const std::string kTickedMark =
    std::string(1, vkobase::name_text::kBegin) + "\xE2\x98\x91" + vkobase::name_text::kEnd + " ";
// Both marks are built the same way. Lines are never parsed back, because SelectedDictionary reads
// names from itsShown, so the marks never need stripping.
const std::string kEmptyMark =
    std::string(1, vkobase::name_text::kBegin) + "\xE2\x98\x90" + vkobase::name_text::kEnd + " ";
// This bounds the name prompt's buffer, which gets one byte more for the terminating zero.
constexpr int kLongestGroupName = 80;

// The dictionary list: Space turns the selected line's tick, as on a check box.
class TickList : public FRM_NListBox {
public:
    using FRM_NListBox::FRM_NListBox;
    void Key(const FRM_CKey& key) override
    {
        // Only a plain Space character turns the tick, sending the same command as a double click.
        // Virtual keys such as the arrows, and every other character, go to the list box so it
        // keeps moving the selection.
        if (!key.IsVirtualKey() && key.GetChar() == ' ')
            DoCommand(DictionariesPage::kCmdTurnTick, this);
        else
            FRM_NListBox::Key(key);
    }
};

// Only spaces are stripped, from both ends, and a text of spaces alone gives "". Example: "  Greek
// " has first 2 and last 6, so it gives substr(2, 5), "Greek".
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void EnableButton(FRM_NButton* button, bool on)
{
    if (on)
        button->DoEnable();
    else
        button->DoDisable();
}

} // namespace

DictionariesPage::DictionariesPage(PrefWin* window, FRM_CSubview* enclosure, const FRM_CRect& frame)
    : PrefPage(window, enclosure, frame, kNoCommand)
{
    // Without the application instance itsListed stays empty, and the dictionary list shows no
    // lines.
    if (const KQedApp* application = KQedApp::Instance())
        itsListed = application->ListedNames();
    // Made in the order Tab goes through them.
    new FRM_NText(this, FRM_CRect(10, 10, 50, 28), FRM_CStringRW("Set:"), 0);
    // Item 0 of this list is always kAllDictionaries, and item i+1 is itsSets.groups[i]. ChosenSet
    // and FillSets both depend on that offset of one.
    itsSetList =
        new FRM_NListButton(this, FRM_CRect(50, 7, 230, 150), FRM_CStringCollection(), -1, 0);
    itsSetList->SetCommand(kCmdSetChosen);
    itsNewGroup =
        new FRM_NButton(this, FRM_CRect(240, 6, 345, 30), FRM_CStringRW("New Group..."), 0);
    itsNewGroup->SetCommand(kCmdNewGroup);
    itsDeleteGroup =
        new FRM_NButton(this, FRM_CRect(240, 34, 345, 58), FRM_CStringRW("Delete Group"), 0);
    itsDeleteGroup->SetCommand(kCmdDeleteGroup);
    new FRM_NText(this, FRM_CRect(10, 40, 230, 58), FRM_CStringRW("The set searches those ticked:"),
                  0);
    itsDictionaries = new TickList(this, FRM_CRect(10, 60, 230, 196), FRM_CStringCollection(), 0);
    itsDictionaries->SetCommand(kCmdLineChosen);
    // A double click and Space (TickList) send the same command, so both flip the tick. A single
    // click only moves the selection.
    itsDictionaries->SetDoubleCommand(kCmdTurnTick);
    itsTick = new FRM_NCheckBox(this, FRM_CRect(10, 200, 230, 220),
                                FRM_CStringRW("Searched by the set"), 0);
    // The check box sends separate commands for ticking and unticking, and DoCommand maps each one
    // straight to the wanted state.
    itsTick->SetSelectCommand(kCmdTicked);
    itsTick->SetDeselectCommand(kCmdUnticked);
    itsMoveUp = new FRM_NButton(this, FRM_CRect(240, 60, 345, 84), FRM_CStringRW("Move Up"), 0);
    itsMoveUp->SetCommand(kCmdMoveUp);
    itsMoveDown =
        new FRM_NButton(this, FRM_CRect(240, 88, 345, 112), FRM_CStringRW("Move Down"), 0);
    itsMoveDown->SetCommand(kCmdMoveDown);
}

void DictionariesPage::ShowPrefs(const Prefs&)
{
    // The page edits its own copy of the window's sets, and nothing reaches the window until
    // ApplyTo copies it back.
    itsSets = itsWindow->WorkingSets();
    // Each showing resets the choice to All dictionaries. The selected line is kept if its
    // dictionary is still listed; on the first showing itsShown is empty, so the first line is
    // taken.
    FillSets(kAllDictionaries);
    FillDictionaries(SelectedDictionary());
}

void DictionariesPage::ApplyTo(Prefs&) const
{
    // The Prefs argument is unused: the sets go back through the window's WorkingSets reference
    // instead.
    itsWindow->WorkingSets() = itsSets;
}

void DictionariesPage::DoCommand(long command, void* data)
{
    switch (command) {
    case kCmdSetChosen:
        FillDictionaries(SelectedDictionary());
        return;
    case kCmdLineChosen:
        FollowSelection();
        return;
    case kCmdTurnTick:
    case kCmdTicked:
    case kCmdUnticked:
        // With no line selected the tick commands do nothing. kCmdTurnTick flips the current
        // state, while kCmdTicked and kCmdUnticked set it outright. The list is then refilled so
        // the line's mark follows, with the same line still selected.
        if (const std::string dictionary = SelectedDictionary(); !dictionary.empty()) {
            Tick(dictionary,
                 command == kCmdTurnTick ? !IsTicked(dictionary) : command == kCmdTicked);
            FillDictionaries(dictionary);
            MarkChanged();
        }
        return;
    case kCmdMoveUp:
    case kCmdMoveDown:
        // Move Up shifts the selected dictionary one place earlier in the order, and Move Down one
        // place later.
        Move(command == kCmdMoveUp ? -1 : 1);
        return;
    case kCmdNewGroup:
        NewGroup();
        return;
    case kCmdDeleteGroup:
        DeleteGroup();
        return;
    default:
        PrefPage::DoCommand(command, data);
    }
}

std::string DictionariesPage::ChosenSet() const
{
    // Position 0 is All dictionaries, so a position p above 0 names group p-1. No selection (a
    // negative position) also counts as All dictionaries.
    const int at = itsSetList->GetSelectPosition();
    return at > 0 ? itsSets.groups[static_cast<std::size_t>(at - 1)].name
                  : std::string(kAllDictionaries);
}

bool DictionariesPage::IsTicked(const std::string& dictionary) const
{
    const std::string set = ChosenSet();
    // Under All dictionaries a tick means "not left out"; under a group it means membership. So
    // one dictionary can be ticked under one set and unticked under another.
    return set == kAllDictionaries ? !itsSets.IsLeftOut(dictionary)
                                   : itsSets.IsMember(set, dictionary);
}

void DictionariesPage::Tick(const std::string& dictionary, bool ticked)
{
    const std::string set = ChosenSet();
    // Unticking under All dictionaries marks the dictionary as left out; under a group it drops
    // the dictionary from that group only.
    if (set == kAllDictionaries)
        itsSets.SetLeftOut(dictionary, !ticked);
    else
        itsSets.SetMember(set, dictionary, ticked);
}

std::string DictionariesPage::SelectedDictionary() const
{
    const int at = itsDictionaries->GetSelectPosition();
    // Any position outside itsShown, including -1 for no selection, gives "", which every caller
    // treats as no dictionary.
    return at >= 0 && static_cast<std::size_t>(at) < itsShown.size()
               ? itsShown[static_cast<std::size_t>(at)]
               : std::string();
}

void DictionariesPage::FillSets(const std::string& set)
{
    itsSetList->Clear();
    itsSetList->Insert(FRM_CStringRW(kAllDictionaries), -1);
    // If set matches no group (for example kAllDictionaries itself, or a deleted group), chosen
    // stays 0. With groups A and B, set "B" selects item 2; with duplicate names the last match
    // wins.
    int chosen = 0;
    for (std::size_t i = 0; i < itsSets.groups.size(); ++i) {
        itsSetList->Insert(FRM_CStringRW(itsSets.groups[i].name.c_str()), -1);
        if (itsSets.groups[i].name == set)
            chosen = static_cast<int>(i) + 1;
    }
    itsSetList->SelectItem(chosen);
}

void DictionariesPage::FillDictionaries(const std::string& selected)
{
    // itsShown is rebuilt in the user's order before the lines are inserted, so line i always
    // shows itsShown[i].
    itsShown = itsSets.Ordered(itsListed);
    itsDictionaries->Clear();
    for (const std::string& dictionary : itsShown)
        itsDictionaries->Insert(
            FRM_CStringRW(((IsTicked(dictionary) ? kTickedMark : kEmptyMark) + dictionary).c_str()),
            -1);
    // The earlier dictionary stays selected while it is still shown. Otherwise the first line is
    // selected, and an empty list selects nothing; FollowSelection then brings the check box and
    // buttons into line.
    const auto at = std::find(itsShown.begin(), itsShown.end(), selected);
    if (at != itsShown.end())
        itsDictionaries->SelectItem(static_cast<int>(at - itsShown.begin()));
    else if (!itsShown.empty())
        itsDictionaries->SelectItem(0);
    FollowSelection();
}

void DictionariesPage::FollowSelection()
{
    const int at = itsDictionaries->GetSelectPosition();
    const std::string dictionary = SelectedDictionary();
    // The check box mirrors the selected line's tick. It is disabled with no line selected, so it
    // cannot send a tick for no dictionary.
    if (!dictionary.empty() && IsTicked(dictionary))
        itsTick->Select();
    else
        itsTick->Deselect();
    if (dictionary.empty())
        itsTick->DoDisable();
    else
        itsTick->DoEnable();
    EnableButton(itsMoveUp, at > 0);
    EnableButton(itsMoveDown, at >= 0 && at + 1 < static_cast<int>(itsShown.size()));
    EnableButton(itsDeleteGroup, ChosenSet() != kAllDictionaries);
}

void DictionariesPage::Move(int by)
{
    const std::string dictionary = SelectedDictionary();
    // When itsSets.Move reports no move, the list and the window's changed state stay as they
    // were.
    if (dictionary.empty() || !itsSets.Move(dictionary, by, itsListed))
        return;
    FillDictionaries(dictionary);
    MarkChanged();
}

void DictionariesPage::NewGroup()
{
    // A name refused is told, and asked again until one is taken or the user cancels.
    for (;;) {
        char typed[kLongestGroupName + 1] = "";
        // A null return is the cancel, and it leaves the groups untouched. The buffer is emptied
        // again on each pass, so a refused name is not offered back.
        if (vko_dm_post_string_prompt("Name of the new group:", typed, sizeof typed) == nullptr)
            return;
        // Kept as the toolkit shows it: a name typed in another script as its marked UTF-8,
        // a direction control pasted into it shown as its code point.
        const std::string name = vkobase::name_text::marked(
            WithControlsShown(DictionaryWord(Trimmed(typed), WordRule::kUnicode)));
        // An empty problem text means the name is accepted. Any other text is shown as a warning,
        // and the loop asks again.
        if (const std::string problem = itsSets.GroupNameProblem(name, itsListed);
            !problem.empty()) {
            vko_dm_post_warning("%s", problem.c_str());
            continue;
        }
        itsSets.AddGroup(name);
        // The new group becomes the chosen set, so the list refilled next shows its ticks.
        FillSets(name);
        FillDictionaries(SelectedDictionary());
        MarkChanged();
        return;
    }
}

void DictionariesPage::DeleteGroup()
{
    const std::string set = ChosenSet();
    // All dictionaries can never be deleted. The button is disabled then as well, but this check
    // guards the command itself.
    if (set == kAllDictionaries)
        return;
    itsSets.RemoveGroup(set);
    // After the removal the set choice falls back to All dictionaries.
    FillSets(kAllDictionaries);
    FillDictionaries(SelectedDictionary());
    MarkChanged();
}

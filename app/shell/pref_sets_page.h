// pref_sets_page.h: DictionariesPage, the preferences' page of the dictionaries a window
// searches together. It lists the dictionaries in the user's order, each ticked when the set
// chosen above the list ("All dictionaries" or one of the user's groups) searches it; the
// check box under the list, a double click or Space turns the selected line's tick; Move Up
// and Move Down change the order; New Group asks a name, Delete Group removes the chosen
// group. The page edits a copy of the window's working sets, which Apply and OK copy back for
// the user's document to hand to the program.
#pragma once
#include <string>
#include <vector>

#include "app/settings/dictionary_sets.h"
#include "app/shell/pref_win.h"

class FRM_NListBox;

class DictionariesPage : public PrefPage {
public:
    static constexpr long kCmdSetChosen = 10030;
    static constexpr long kCmdNewGroup = 10031;
    static constexpr long kCmdDeleteGroup = 10032;
    static constexpr long kCmdLineChosen = 10033;
    static constexpr long kCmdTurnTick = 10034; // a double click or Space on a line
    static constexpr long kCmdTicked = 10035;   // the check box
    static constexpr long kCmdUnticked = 10036;
    static constexpr long kCmdMoveUp = 10037;
    static constexpr long kCmdMoveDown = 10038;

    DictionariesPage(PrefWin* window, FRM_CSubview* enclosure, const FRM_CRect& frame);

    // The preferences' record holds nothing of this page: it shows the window's working
    // sets, and its Apply copies them back.
    void ShowPrefs(const Prefs& prefs) override;
    void ApplyTo(Prefs& prefs) const override;
    void DoCommand(long command, void* data) override;

    const DictionarySets& Sets() const { return itsSets; }
    FRM_NListButton* GetSetList() const { return itsSetList; }
    FRM_NListBox* GetDictionaryList() const { return itsDictionaries; }
    FRM_NCheckBox* GetTickBox() const { return itsTick; }
    FRM_NButton* GetNewGroupButton() const { return itsNewGroup; }
    FRM_NButton* GetDeleteGroupButton() const { return itsDeleteGroup; }
    FRM_NButton* GetMoveUpButton() const { return itsMoveUp; }
    FRM_NButton* GetMoveDownButton() const { return itsMoveDown; }

private:
    // The set chosen above the list: "All dictionaries" or a group's name.
    std::string ChosenSet() const;
    bool IsTicked(const std::string& dictionary) const;
    void Tick(const std::string& dictionary, bool ticked);
    // The selected line's dictionary, "" without one.
    std::string SelectedDictionary() const;
    // Fills the set list and chooses set in it (the first when it is gone).
    void FillSets(const std::string& set);
    // Fills the dictionary list in the user's order, each line with its tick, and selects
    // the line of selected.
    void FillDictionaries(const std::string& selected);
    // The check box and the buttons as the selection allows them.
    void FollowSelection();
    void Move(int by);
    void NewGroup();
    void DeleteGroup();

    DictionarySets itsSets;
    std::vector<std::string> itsListed; // the program's dictionaries, in its list's order
    std::vector<std::string> itsShown;  // the dictionary of each line
    FRM_NListButton* itsSetList = nullptr;
    FRM_NButton* itsNewGroup = nullptr;
    FRM_NButton* itsDeleteGroup = nullptr;
    FRM_NListBox* itsDictionaries = nullptr;
    FRM_NCheckBox* itsTick = nullptr;
    FRM_NButton* itsMoveUp = nullptr;
    FRM_NButton* itsMoveDown = nullptr;
};

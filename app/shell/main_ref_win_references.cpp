// main_ref_win_references.cpp: the main window's reference selector and the dictionaries it
// opens: the sets and dictionaries listed, the one chosen opened, and the window's answer when
// the application's list of dictionaries changes.
#include "app/shell/main_ref_win.h"

#include <algorithm>

#include "app/pages/search_notebook.h"
#include "app/pages/search_page_win.h"
#include "app/settings/config_dict.h"
#include "app/settings/shown_text.h"
#include "app/shell/kq_app.h"
#include "app/shell/main_ref_win_internal.h"
#include "app/shell/ref_doc.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/nctrls.h"
#include "ruk/static/vkoruk.h"

using namespace main_ref_win;

void MainRefWin::FillReferenceSelector()
{
    auto* selector = itsIDData.Get<FRM_NListButton>(kSelectorId);
    KQedApp* application = KQedApp::Instance();
    if (selector == nullptr || application == nullptr)
        return;
    selector->Clear();
    // The sets first ("All dictionaries", then the groups), then each dictionary in the
    // user's order.
    itsSelectorItems = application->GetSetNames();
    for (const configDict* description : application->OrderedDescriptions())
        itsSelectorItems.emplace_back(description->ref_name().data());
    const configDict* open = itsDocument != nullptr ? itsDocument->GetDescription() : nullptr;
    int selected = -1;
    for (std::size_t i = 0; i < itsSelectorItems.size(); ++i) {
        selector->Insert(FRM_CStringRW(itsSelectorItems[i].c_str()), -1);
        if (open != nullptr && selected < 0 && open->ref_name() == itsSelectorItems[i].c_str())
            selected = static_cast<int>(i);
    }
    if (selected >= 0)
        selector->SelectItem(selected);
}

std::string MainRefWin::GetReferenceName() const
{
    auto* selector = itsIDData.Get<FRM_NListButton>(kSelectorId);
    if (selector == nullptr || selector->GetSelectPosition() < 0)
        return {};
    return selector->GetFirstSelectedItem(FRM_CNativeList::kMaxItemLength).data();
}

void MainRefWin::ShowPreferredSearch()
{
    FillReferenceSelector();
    KQedApp* application = KQedApp::Instance();
    if (application == nullptr)
        return;
    const Prefs& prefs = application->GetPrefs();
    const SearchPageWin::SearchChoice choice{prefs.search_mode, prefs.search_type};
    SearchPageWin::CmdChooseSearch::Send(*itsNotebook, choice);
}

void MainRefWin::SwitchReference(int position, const std::string& set)
{
    if (itsDocument == nullptr)
        return;
    if (!set.empty()) {
        if (set != itsDocument->GetSetName())
            SelectItemNamed(set);
        return;
    }
    if (position < 0 || position == itsDocument->GetReferencePosition())
        return;
    const long place = position;
    CmdSelectReference::Send(*this, place);
}

void MainRefWin::SelectReference(long position)
{
    // A dictionary's place among the application's descriptions: its item in the selector,
    // which lists the sets first and the dictionaries in the user's order.
    KQedApp* application = KQedApp::Instance();
    const RWOrdered* descriptions =
        application != nullptr ? &application->GetDescriptions() : nullptr;
    if (descriptions != nullptr && position >= 0 &&
        position < static_cast<long>(descriptions->entries())) {
        SelectItemNamed(static_cast<const configDict*>(
                            (*descriptions)[static_cast<std::size_t>(position)])
                            ->ref_name()
                            .data());
        return;
    }
    ChooseReference();
}

void MainRefWin::SelectItemNamed(const std::string& name)
{
    auto* selector = itsIDData.Get<FRM_NListButton>(kSelectorId);
    for (std::size_t i = 0; selector != nullptr && i < itsSelectorItems.size(); ++i)
        if (itsSelectorItems[i] == name && static_cast<int>(i) < selector->GetNumItems())
            selector->SelectItem(static_cast<int>(i));
    ChooseReference();
}

bool MainRefWin::ChooseReference()
{
    const std::string name = GetReferenceName();
    const auto* selector = itsIDData.Get<FRM_NListButton>(kSelectorId);
    if (itsDocument == nullptr || selector == nullptr || selector->GetSelectPosition() < 0)
        return false;
    // The dictionary open already: the pages keep what they show.
    if (itsDocument->GetDescription() != nullptr &&
        itsDocument->GetDescription()->ref_name() == name.c_str())
        return false;
    // A dictionary whose files are not there or do not fit: the user is told, and the
    // selector shows again the dictionary that stays open.
    if (!itsDocument->OpenReference(name)) {
        std::string text = "Unable to find the dictionary file!";
        if (!itsDocument->GetOpenProblem().empty())
            text += "\n" + name + ": " + ShownFileProblem(itsDocument->GetOpenProblem());
        vko_dm_post_error("%s", text.c_str());
        FillReferenceSelector();
        return false;
    }
    SetTitle(FRM_CStringRW(name.c_str()));
    itsNotebook->DoCommand(SearchNotebook::kCmdReferenceChanged, nullptr);
    NameNoEntryInWindowMenu();
    // The Window menu names the window by its new title, whether or not an entry was shown.
    if (KQedApp* application = KQedApp::Instance())
        application->DoCommand(KQedApp::kCmdRebuildWindowMenus, nullptr);
    // Where the user left off: new windows and the next start open this dictionary.
    std::string why;
    if (KQedApp* application = KQedApp::Instance();
        application != nullptr && !application->RememberReference(name, &why))
        ShowHelpLine("Not kept for the next start: " + why);
    return true;
}

void MainRefWin::SetsChanged()
{
    KQedApp* application = KQedApp::Instance();
    if (itsDocument == nullptr || application == nullptr)
        return;
    FillReferenceSelector();
    if (!itsDocument->IsSet())
        return;
    const std::vector<std::string> sets = application->GetSetNames();
    const std::string name = itsDocument->GetSetName();
    if (std::find(sets.begin(), sets.end(), name) != sets.end() &&
        !application->GetSetMembers(name).empty()) {
        // Its dictionaries, in their new order.
        itsDocument->TakeMembersAgain();
        itsNotebook->DoCommand(SearchNotebook::kCmdReferenceChanged, nullptr);
        return;
    }
    // Its group is gone: every dictionary, or the first one when there is one only.
    const std::vector<const configDict*> ordered = application->OrderedDescriptions();
    SelectItemNamed(!sets.empty() ? sets.front()
                    : !ordered.empty() ? std::string(ordered.front()->ref_name().data())
                                       : std::string());
}

void MainRefWin::ReferencesChanged()
{
    // A set takes in the dictionaries listed since, and its pages their searches.
    if (itsDocument != nullptr && itsDocument->IsSet()) {
        itsDocument->TakeMembersAgain();
        itsNotebook->DoCommand(SearchNotebook::kCmdReferenceChanged, nullptr);
    }
    FillReferenceSelector();
}

void MainRefWin::DictionaryRemade(const configDict* description)
{
    KQedApp* application = KQedApp::Instance();
    if (itsDocument == nullptr || description == nullptr || application == nullptr)
        return;
    int position = -1;
    const RWOrdered& descriptions = application->GetDescriptions();
    for (std::size_t i = 0; i < descriptions.entries(); ++i)
        if (descriptions[i] == description)
            position = static_cast<int>(i);
    const bool open = itsDocument->IsSet()
                          ? itsDocument->ReopenMember(description)
                          : itsDocument->GetDescription() == description && itsDocument->Reopen();
    if (open)
        itsNotebook->DoCommand(SearchNotebook::kCmdReferenceChanged, nullptr);
    itsNotebook->DictionaryRemade(position, open);
}

bool MainRefWin::LeaveDictionary(int position)
{
    // A set goes on with its other dictionaries; the entry shown goes when it was the gone
    // one's.
    if (itsDocument != nullptr && itsDocument->IsSet() && itsDocument->MemberAt(position)) {
        const EntryRecord* shown = itsNotebook->GetHistories().entries.Current();
        const bool showing = shown != nullptr && shown->reference == position;
        if (itsDocument->LeaveMember(position)) {
            itsNotebook->DoCommand(SearchNotebook::kCmdReferenceChanged, nullptr);
            if (showing)
                ClearEntry();
            return true;
        }
    }
    if (itsDocument != nullptr &&
        (itsDocument->GetReferencePosition() == position ||
         (itsDocument->IsSet() && itsDocument->MemberAt(position)))) {
        const std::vector<std::string> names = itsDocument->GetReferenceNames();
        const std::string gone =
            position >= 0 && static_cast<std::size_t>(position) < names.size()
                ? names[static_cast<std::size_t>(position)]
                : std::string(itsDocument->GetDescription()->ref_name().data());
        bool opened = false;
        for (const std::string& name : names)
            if (!opened && name != gone)
                opened = itsDocument->OpenReference(name);
        if (!opened)
            return false;
        // What the window showed was the gone dictionary's.
        SetTitle(FRM_CStringRW(itsDocument->GetDescription()->ref_name().data()));
        itsNotebook->DoCommand(SearchNotebook::kCmdReferenceChanged, nullptr);
        ClearAll();
        // The Window menu names the window by its new title.
        if (KQedApp* application = KQedApp::Instance())
            application->DoCommand(KQedApp::kCmdRebuildWindowMenus, nullptr);
    }
    return true;
}

void MainRefWin::ForgetDictionary(int position) { itsNotebook->DictionaryGone(position); }

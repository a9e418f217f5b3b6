// cmenubar.cpp: the menu bar, its shared representation and its conversion to the toolkit's
// menu records. Records, child arrays and titles are allocated in toolkit memory so that
// vko_res_free_menu_tree frees the whole tree.
#include "frm/views/cmenubar.h"

#include <cstring>

#include "frm/core/frmerror.h"
#include "frm/runtime/cfactory.h"
#include "frm/runtime/cglblcls.h"
#include "frm/runtime/cresourc.h"
#include "frm/views/cwindow.h"
#include "ruk/static/vkoruk.h"

namespace {

// Keeps a bar's top-level submenus in an ordered list inside a CMenuBarRep, which several bars may
// share. itsRefCount counts the holders beyond the first, so 0 means one owner. Every method that
// changes the menus first calls DestructiveHandle to get a private copy of the rep. The tag
// setters change the framework entry, then push the change to the window's toolkit menu. DoUpdate
// and the popups turn submenus into arrays of s_mitem records, each with one extra zero-filled
// record after its last entry, and free the tree once the toolkit call returns.
constexpr char kModule[] = "cmenubar";
// Error codes, and the location values passed with them to FrmError; each failure site has its own
// location value.
constexpr long kErrNoSubmenuCopy = 3055;
constexpr long kErrNoResourceId = 3060;
constexpr long kErrResourceRefused = 3062;
constexpr long kErrNoTree = 3065;
constexpr long kErrNoPopupSubmenu = 3066;
constexpr long kErrNoTitleCopy = 3070;
constexpr long kErrNoChildRecords = 3075;
constexpr long kErrNoRecords = 3080;
constexpr int kLineRepCopy = 76;
constexpr int kLineNoResourceId = 102;
constexpr int kLineResourceRefused = 107;
constexpr int kLineAppendCopy = 212;
constexpr int kLineInsertCopy = 237;
constexpr int kLineReplaceCopy = 281;
constexpr int kLineNoTree = 312;
constexpr int kLineNoPopupSubmenu = 328;
constexpr int kLinePopupRecords = 330;
constexpr int kLineOverItemAlignment = 346;
constexpr int kLineTitleCopy = 473;
constexpr int kLineChildRecords = 526;
constexpr int kLineTopRecords = 550;

// A zero-filled array of count records in toolkit memory.
s_mitem* NewRecords(std::size_t count)
{
    return static_cast<s_mitem*>(vko_mem_zalloc(count * sizeof(s_mitem)));
}

// Precondition: index is below theList.entries(), and every entry of a bar's list is an
// FRM_CSubmenu, so the static cast holds.
FRM_CSubmenu* SubmenuAt(const RWOrdered& theList, std::size_t index)
{
    return static_cast<FRM_CSubmenu*>(theList[index]);
}

// A heap copy of a top-level submenu; error 3055 at theLine when there is none.
FRM_CSubmenu* CopySubmenu(const FRM_CSubmenu& theSubmenu, int theLine)
{
    // On a failed clone the error is reported and null returned: the copy constructor then leaves
    // the entry out, and the Append, Insert and Replace calls answer 0.
    auto* copy = static_cast<FRM_CSubmenu*>(CSubmenuRep::Clone(theSubmenu));
    if (copy == nullptr)
        FrmError(kErrNoSubmenuCopy, kModule, theLine);
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CMenuBarRep

CMenuBarRep::CMenuBarRep() : itsSubmenus(std::make_unique<RWOrdered>()) {}

// Deep copy: each submenu is cloned, never shared, so a failed clone gives a rep with fewer
// entries than other.
CMenuBarRep::CMenuBarRep(const CMenuBarRep& other) : itsSubmenus(std::make_unique<RWOrdered>())
{
    for (std::size_t i = 0; i < other.itsSubmenus->entries(); ++i)
        if (FRM_CSubmenu* copy = CopySubmenu(*SubmenuAt(*other.itsSubmenus, i), kLineRepCopy))
            itsSubmenus->append(copy);
}

// The list owns its submenus: clearAndDestroy deletes each one along with the list's entries.
CMenuBarRep::~CMenuBarRep()
{
    itsSubmenus->clearAndDestroy();
}

// ---------------------------------------------------------------------------------------------
// Construction and sharing

FRM_CMenuBar::FRM_CMenuBar() : itsMenuBarRep(new CMenuBarRep) {}

FRM_CMenuBar::FRM_CMenuBar(FRM_CWindow* theWindow)
    : itsWindow(theWindow), itsMenuBarRep(new CMenuBarRep)
{
}

FRM_CMenuBar::FRM_CMenuBar(FRM_CWindow* theWindow, short theResourceId)
    : itsWindow(theWindow), itsMenuBarRep(new CMenuBarRep)
{
    // Resource id 0 reports error 3060 and leaves an empty bar.
    if (theResourceId == 0) {
        FrmError(kErrNoResourceId, kModule, kLineNoResourceId);
        return;
    }
    const FRM_CGlobalClassLib* library = FRM_CObjectRWC::GetG();
    FRM_CResourceMgr* manager = library != nullptr ? library->GetResourceMgr() : nullptr;
    // Without the global class library or its resource manager, the bar stays empty and no error
    // is reported.
    if (manager == nullptr)
        return;
    // A resource that is not registered yet is built by the top factory, or directly when there is
    // none. On a successful Insert the manager keeps it; a refused or null menu reports error 3062
    // and leaves the bar empty.
    if (manager->Find(theResourceId) == nullptr) {
        CResourceFactory* factory = CResourceFactory::GetTop();
        FRM_CResourceMenu* menu = factory != nullptr
                                      ? factory->ConstructCResourceMenu(theResourceId)
                                      : new FRM_CResourceMenu(theResourceId);
        if (menu == nullptr || !manager->Insert(menu)) {
            delete menu;
            FrmError(kErrResourceRefused, kModule, kLineResourceRefused);
            return;
        }
    }
    // First rewinds the walk and names the first tag without consuming it; the Next calls
    // then name every tag once, the first included.
    FRM_CResourceItems items(theResourceId);
    items.First();
    for (long tag = items.Next(); tag != 0; tag = items.Next()) {
        FRM_CSubmenu submenu;
        // Items that IObject cannot read are skipped. AppendSubmenu stores a clone, so the local
        // submenu can end with the iteration.
        if (items.IObject(tag, &submenu))
            AppendSubmenu(submenu);
    }
}

FRM_CMenuBar::FRM_CMenuBar(const FRM_CMenuBar& other)
    : FRM_CNotifier(other), itsWindow(other.itsWindow)
{
    // This bar's itIsReferenceCounted flag decides between sharing other's rep and taking a deep
    // copy of it.
    ShareOrCopy(other);
}

// Hand-written: the menus are shared by count or deep-copied, then the old ones released.
FRM_CMenuBar& FRM_CMenuBar::operator=(const FRM_CMenuBar& other)
{
    // Without this guard, ShareOrCopy would read this bar's own rep after it was set to null.
    if (this == &other)
        return *this;
    // The old rep is released only after the new one is taken. When both bars already share a rep
    // whose count is 1, the count goes to 2 and then back to 1, so the rep is never deleted in
    // between.
    CMenuBarRep* old = itsMenuBarRep;
    itsMenuBarRep = nullptr;
    itsWindow = other.itsWindow;
    ShareOrCopy(other);
    if (old->itsRefCount > 0)
        --old->itsRefCount;
    else
        delete old;
    return *this;
}

FRM_CMenuBar::~FRM_CMenuBar()
{
    Release();
}

void FRM_CMenuBar::Release()
{
    if (itsMenuBarRep == nullptr)
        return;
    // A count above 0 means other bars still hold the rep, so only the count drops; at 0 this bar
    // was the last holder and deletes it.
    if (itsMenuBarRep->itsRefCount > 0)
        --itsMenuBarRep->itsRefCount;
    else
        delete itsMenuBarRep;
    // Nulling the pointer makes a second Release, or the destructor after one, do nothing.
    itsMenuBarRep = nullptr;
}

void FRM_CMenuBar::ShareOrCopy(const FRM_CMenuBar& other)
{
    // Precondition: other.itsMenuBarRep is not null, since both branches read through it.
    if (itIsReferenceCounted) {
        itsMenuBarRep = other.itsMenuBarRep;
        ++itsMenuBarRep->itsRefCount;
    } else {
        itsMenuBarRep = new CMenuBarRep(*other.itsMenuBarRep);
    }
}

// Copy-on-write. A sole owner (count 0) keeps its rep. Otherwise this bar gives up its share and
// takes a deep copy: with count 2 (three holders), the shared rep drops to 1 and this bar alone
// edits the copy.
void FRM_CMenuBar::DestructiveHandle()
{
    if (itsMenuBarRep->itsRefCount == 0)
        return;
    --itsMenuBarRep->itsRefCount;
    itsMenuBarRep = new CMenuBarRep(*itsMenuBarRep);
}

// ---------------------------------------------------------------------------------------------
// Structure

long FRM_CMenuBar::TopLevelIndex(short theTag) const
{
    // Searches only the top level; the first submenu with theTag wins, and -1 means no match.
    const RWOrdered& submenus = *itsMenuBarRep->itsSubmenus;
    for (std::size_t i = 0; i < submenus.entries(); ++i)
        if (SubmenuAt(submenus, i)->GetTag() == theTag)
            return static_cast<long>(i);
    return -1;
}

short FRM_CMenuBar::AppendSubmenu(const FRM_CSubmenu& theSubmenu)
{
    // The bar is unshared before the copy is tried, so it stays unshared even when the call
    // answers 0.
    DestructiveHandle();
    FRM_CSubmenu* copy = CopySubmenu(theSubmenu, kLineAppendCopy);
    if (copy == nullptr)
        return 0;
    itsMenuBarRep->itsSubmenus->append(copy);
    return 1;
}

short FRM_CMenuBar::InsertSubmenu(short theTag, const FRM_CSubmenu& theSubmenu)
{
    DestructiveHandle();
    const long index = TopLevelIndex(theTag);
    if (index < 0)
        return 0;
    FRM_CSubmenu* copy = CopySubmenu(theSubmenu, kLineInsertCopy);
    if (copy == nullptr)
        return 0;
    // The new submenu goes before the one tagged theTag. With tags [10, 20, 30] and theTag 20,
    // index is 1, giving [10, new, 20, 30].
    itsMenuBarRep->itsSubmenus->insertAt(static_cast<std::size_t>(index), copy);
    return 1;
}

short FRM_CMenuBar::ReplaceSubmenu(short theTag, const FRM_CSubmenu& theSubmenu)
{
    DestructiveHandle();
    const long index = TopLevelIndex(theTag);
    if (index < 0)
        return 0;
    FRM_CSubmenu* copy = CopySubmenu(theSubmenu, kLineReplaceCopy);
    if (copy == nullptr)
        return 0;
    // The old submenu is deleted only after the copy succeeded, so a failed copy leaves the bar
    // unchanged.
    RWCollectable*& place = (*itsMenuBarRep->itsSubmenus)[static_cast<std::size_t>(index)];
    delete place;
    place = copy;
    return 1;
}

short FRM_CMenuBar::RemoveSubmenu(short theTag)
{
    DestructiveHandle();
    const long index = TopLevelIndex(theTag);
    if (index < 0)
        return 0;
    // removeAt hands back the entry it took out of the list, and it is deleted here.
    delete itsMenuBarRep->itsSubmenus->removeAt(static_cast<std::size_t>(index));
    return 1;
}

FRM_CSubmenu* FRM_CMenuBar::FindSubmenu(short theTag) const
{
    const long index = TopLevelIndex(theTag);
    // Returns a pointer into a rep that may be shared: changing the submenu through it changes
    // every bar that holds the rep.
    return index < 0 ? nullptr
                     : SubmenuAt(*itsMenuBarRep->itsSubmenus, static_cast<std::size_t>(index));
}

FRM_CMenu* FRM_CMenuBar::FindMenu(short theTag) const
{
    const RWOrdered& submenus = *itsMenuBarRep->itsSubmenus;
    // Each top-level submenu's own tag is checked before its contents. The first match in bar
    // order wins, so a duplicate tag inside an earlier submenu hides a later top-level one.
    for (std::size_t i = 0; i < submenus.entries(); ++i) {
        FRM_CSubmenu* submenu = SubmenuAt(submenus, i);
        if (submenu->GetTag() == theTag)
            return submenu;
        if (FRM_CMenu* hit = submenu->Find(theTag))
            return hit;
    }
    return nullptr;
}

FRM_CMenu* FRM_CMenuBar::FindMenuForChange(short theTag)
{
    // Unshares first, so the pointer returned lies in this bar's own rep. Find only locates the
    // entry, and FindForChange fetches it for editing.
    DestructiveHandle();
    const RWOrdered& submenus = *itsMenuBarRep->itsSubmenus;
    for (std::size_t i = 0; i < submenus.entries(); ++i) {
        FRM_CSubmenu* submenu = SubmenuAt(submenus, i);
        if (submenu->GetTag() == theTag)
            return submenu;
        if (submenu->Find(theTag) != nullptr)
            return submenu->FindForChange(theTag);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Entries by tag

WINDOW FRM_CMenuBar::ToolkitWindow() const
{
    // Null when the bar has no window or the window has no toolkit window; the setters then change
    // only the framework entries.
    return itsWindow != nullptr ? itsWindow->GetVKOWindow() : nullptr;
}

bool FRM_CMenuBar::IsWindowsCurrentBar() const
{
    return itsWindow != nullptr && itsWindow->GetMenuBar() == this;
}

void FRM_CMenuBar::SetTitle(short theTag, const FRM_CStringRW& theTitle)
{
    FRM_CMenu* entry = FindMenuForChange(theTag);
    if (entry == nullptr)
        return;
    entry->SetTitle(theTitle);
    // The title goes to the toolkit whenever a toolkit window exists, while the enabled and
    // checked states go only when this bar is the window's current bar.
    if (WINDOW window = ToolkitWindow())
        vko_menu_set_item_title(window, theTag, theTitle.data());
}

void FRM_CMenuBar::SetEnabled(short theTag, short isEnabled)
{
    FRM_CMenu* entry = FindMenuForChange(theTag);
    if (entry == nullptr)
        return;
    entry->SetEnabled(isEnabled);
    if (IsWindowsCurrentBar())
        vko_menu_set_item_enabled(ToolkitWindow(), theTag, isEnabled != 0);
}

void FRM_CMenuBar::SetChecked(short theTag, short isChecked)
{
    FRM_CMenu* entry = FindMenuForChange(theTag);
    if (entry == nullptr)
        return;
    entry->SetChecked(isChecked);
    if (IsWindowsCurrentBar())
        vko_menu_set_item_checked(ToolkitWindow(), theTag, isChecked != 0);
}

FRM_CStringRW FRM_CMenuBar::GetTitle(short theTag) const
{
    const FRM_CMenu* entry = FindMenu(theTag);
    return entry != nullptr ? entry->GetTitle() : FRM_CStringRW();
}

short FRM_CMenuBar::IsEnabled(short theTag) const
{
    const FRM_CMenu* entry = FindMenu(theTag);
    return entry != nullptr ? entry->IsEnabled() : 0;
}

short FRM_CMenuBar::IsChecked(short theTag) const
{
    const FRM_CMenu* entry = FindMenu(theTag);
    return entry != nullptr ? entry->IsChecked() : 0;
}

short FRM_CMenuBar::IsCheckable(short theTag) const
{
    const FRM_CMenu* entry = FindMenu(theTag);
    return entry != nullptr ? entry->IsCheckable() : 0;
}

short FRM_CMenuBar::IsInMenu(short theTag) const
{
    return FindMenu(theTag) != nullptr ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Toolkit records

void FRM_CMenuBar::InitMenuDefEntry(s_mitem* theRecord, const FRM_CMenu* theMenu)
{
    if (theRecord == nullptr || theMenu == nullptr)
        return;
    const FRM_CStringRW& title = theMenu->GetTitle();
    // The title is copied with its terminator into toolkit memory, so that vko_res_free_menu_tree
    // can free it. When the allocation fails, error 3070 is reported and the record stays
    // zero-filled.
    auto* text = static_cast<char*>(vko_mem_alloc(title.length() + 1));
    if (text == nullptr) {
        FrmError(kErrNoTitleCopy, kModule, kLineTitleCopy);
        return;
    }
    std::memcpy(text, title.data(), title.length() + 1);
    theRecord->text = text;
    theRecord->tag = theMenu->GetTag();
    theRecord->mkey = theMenu->GetMnemonic();
    theRecord->enabled = theMenu->IsEnabled();
    theRecord->checked = theMenu->IsChecked();
    theRecord->separator = (theMenu->GetFlags() & FRM_CMenu::SEPARATOR) != 0;
    theRecord->checkable = theMenu->IsCheckable();
    theRecord->state = theMenu->GetState();
    // A separator's record always gets tag -1, whatever its menu's tag is.
    if (theRecord->separator)
        theRecord->tag = -1;
}

void FRM_CMenuBar::InitSubmenuDefEntry(s_mitem* theRecord, const FRM_CSubmenu* theSubmenu)
{
    if (theRecord == nullptr || theSubmenu == nullptr)
        return;
    InitMenuDefEntry(theRecord, theSubmenu);
    const RWOrdered& menus = *theSubmenu->GetMenus();
    // One record per entry plus a zero-filled one after them. When this allocation fails, the
    // record keeps its own fields but has no child array.
    s_mitem* children = NewRecords(menus.entries() + 1);
    if (children == nullptr) {
        FrmError(kErrNoChildRecords, kModule, kLineChildRecords);
        return;
    }
    theRecord->child = children;
    for (std::size_t i = 0; i < menus.entries(); ++i) {
        const auto* entry = static_cast<const FRM_CMenu*>(menus[i]);
        // Nested submenus recurse, so the record tree mirrors the menu tree to any depth.
        if (const FRM_CSubmenu* nested = FrmCast<FRM_CSubmenu>(entry))
            InitSubmenuDefEntry(&children[i], nested);
        else
            InitMenuDefEntry(&children[i], entry);
    }
}

// The caller owns the result and frees it with vko_res_free_menu_tree; null means the top array
// could not be allocated.
s_mitem* FRM_CMenuBar::BuildMenuDef() const
{
    const RWOrdered& submenus = *itsMenuBarRep->itsSubmenus;
    s_mitem* records = NewRecords(submenus.entries() + 1);
    if (records == nullptr) {
        FrmError(kErrNoRecords, kModule, kLineTopRecords);
        return nullptr;
    }
    for (std::size_t i = 0; i < submenus.entries(); ++i)
        InitSubmenuDefEntry(&records[i], SubmenuAt(submenus, i));
    return records;
}

void FRM_CMenuBar::DoUpdate()
{
    WINDOW window = ToolkitWindow();
    if (window == nullptr)
        return;    // a bar without a window has nowhere to go
    s_mitem* tree = BuildMenuDef();
    if (tree == nullptr) {
        FrmError(kErrNoTree, kModule, kLineNoTree);
        return;
    }
    vko_menu_set_tree(window, tree);
    vko_res_free_menu_tree(tree);
}

void FRM_CMenuBar::InternalPopup(const FRM_CPoint& thePoint, e_vko_alignment theAlignment,
                                 short theTag, short theItem)
{
    const FRM_CSubmenu* submenu = FindSubmenu(theTag);
    if (submenu == nullptr) {
        FrmError(kErrNoPopupSubmenu, kModule, kLineNoPopupSubmenu);
        return;
    }
    // Record 0 holds the submenu and record 1 stays zero. The popup shows records[0].child, the
    // submenu's entries, and the tree is freed even when there is no toolkit window.
    s_mitem* records = NewRecords(2);
    if (records == nullptr) {
        FrmError(kErrNoRecords, kModule, kLinePopupRecords);
        return;
    }
    InitSubmenuDefEntry(&records[0], submenu);
    short chosen = 0;
    if (WINDOW window = ToolkitWindow())
        chosen = vko_menu_popup(records[0].child, window, static_cast<s_pnt>(thePoint),
                                theAlignment, theItem);
    vko_res_free_menu_tree(records);
    // The toolkit answers the item chosen and sends no menu event: the window gets it here,
    // as it gets the items of its bar.
    if (chosen != 0 && itsWindow != nullptr)
        itsWindow->DoMenuCommand(chosen, 0, 0);
}

void FRM_CMenuBar::DoPopup(const FRM_CPoint& thePoint, short theTag, e_vko_alignment theAlignment)
{
    // Over-item alignment needs an item to align on, which only the other overload supplies: here
    // it reports an error. Other alignments pass item 0.
    if (theAlignment == static_cast<e_vko_alignment>(VKO_POPUP_OVER_ITEM)) {
        FrmError(kErrNoRecords, kModule, kLineOverItemAlignment);
        return;
    }
    InternalPopup(thePoint, theAlignment, theTag, 0);
}

void FRM_CMenuBar::DoPopup(const FRM_CPoint& thePoint, short theTag, short theItem)
{
    InternalPopup(thePoint, static_cast<e_vko_alignment>(VKO_POPUP_OVER_ITEM), theTag, theItem);
}

// cresourc.cpp: window and menu resources, the resource manager and the item cursor.
#include "frm/runtime/cresourc.h"

#include "frm/controls/cradiogr.h"
#include "frm/controls/nscrlltx.h"
#include "frm/core/cobjrwc.h"
#include "frm/core/frmerror.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/csubmenu.h"
#include "frm/views/cwindow.h"
#include "ruk/static/vkoruk.h"

namespace {

// Numbers reported through FrmError when a resource of each class is copied or assigned, and when
// a cursor's resource is missing or cannot be held.
constexpr long kErrResourceCopied = 2790;
constexpr long kErrResourceAssigned = 2791;
constexpr long kErrWindowCopied = 2955;
constexpr long kErrWindowAssigned = 2960;
constexpr long kErrMenuCopied = 3055;
constexpr long kErrMenuAssigned = 3060;
constexpr long kErrNoResource = 2680;

// Each class of the family reports under its own module name, at fixed lines.
constexpr char kModuleResource[] = "cresourc";
constexpr char kModuleWindow[] = "crescwin";
constexpr char kModuleMenu[] = "crescmen";
constexpr char kModuleItems[] = "crescitm";
constexpr int kLineResourceCopied = 37;
constexpr int kLineResourceAssigned = 42;
constexpr int kLineWindowCopied = 62;
constexpr int kLineWindowAssigned = 67;
constexpr int kLineMenuCopied = 44;
constexpr int kLineMenuAssigned = 49;
constexpr int kLineNoResource = 33;

// A menu tree's entries end with an all-zero record (a separator's tag is 0 too).
std::size_t CountMenuEntries(const s_mitem* entries)
{
    // Counting stops at the first end record, and a null tree counts 0. The whole level is scanned
    // again on every call.
    std::size_t count = 0;
    while (entries != nullptr && !FRM_CMenu::IsEndRecord(entries[count]))
        ++count;
    return count;
}

// Builds the children of a menu entry into a submenu, recursively; appending copies.
void BuildChildren(FRM_CSubmenu& submenu, const s_mitem* children)
{
    // Only the given level is walked here. An entry with children becomes a submenu, and the
    // recursive call fills it before it is appended, so the appended copy already carries its
    // whole subtree. The recursion goes as deep as the tree.
    for (std::size_t i = 0; children != nullptr && !FRM_CMenu::IsEndRecord(children[i]); ++i) {
        const s_mitem& child = children[i];
        if (child.child != nullptr) {
            FRM_CSubmenu nested;
            nested.ReadRecord(child);
            BuildChildren(nested, child.child);
            submenu.Append(nested);
        } else {
            FRM_CMenuItem item;
            item.ReadRecord(child);
            submenu.Append(item);
        }
    }
}

} // namespace

// ---- FRM_CResource -----------------------------------------------------------------------

FRM_CResource::FRM_CResource(FrmResourceType type, std::int32_t id, std::int32_t endId)
    : itsId(id), itsEndId(endId), itsType(type)
{
}

// The id, end id and type are copied before the error is reported. The hold count keeps its
// initial 0, so the copy holds nothing loaded.
FRM_CResource::FRM_CResource(const FRM_CResource& other)
    : FRM_CNotifier(other), itsId(other.itsId), itsEndId(other.itsEndId), itsType(other.itsType)
{
    FrmError(kErrResourceCopied, kModuleResource, kLineResourceCopied);
}

// Hand-written: assigning a resource is an error; nothing is copied.
FRM_CResource& FRM_CResource::operator=(const FRM_CResource&)
{
    FrmError(kErrResourceAssigned, kModuleResource, kLineResourceAssigned);
    return *this;
}

// ---- FRM_CResourceWindow -----------------------------------------------------------------

FRM_CResourceWindow::FRM_CResourceWindow(std::int32_t id) : FRM_CResource(kResourceWindow, id, 0)
{
}

// Built through the plain constructor from the other's type, id and end id. The cursor, definition
// and count start empty, so the copy has nothing loaded until its own Hold.
FRM_CResourceWindow::FRM_CResourceWindow(const FRM_CResourceWindow& other)
    : FRM_CResource(other.GetType(), other.GetId(), other.GetEndId())
{
    FrmError(kErrWindowCopied, kModuleWindow, kLineWindowCopied);
}

// Hand-written: assigning a resource is an error; nothing is copied.
FRM_CResourceWindow& FRM_CResourceWindow::operator=(const FRM_CResourceWindow&)
{
    FrmError(kErrWindowAssigned, kModuleWindow, kLineWindowAssigned);
    return *this;
}

// Frees a definition that is still loaded, whatever the hold count, so holds that were never given
// back do not keep it.
FRM_CResourceWindow::~FRM_CResourceWindow()
{
    if (itsDefinition != nullptr)
        vko_res_free_win_def(itsDefinition);
}

// Only the first hold loads the definition; later ones just count. For example, Hold, Hold,
// Release leaves the count at 1 and the definition loaded. A failed load sets the count back to 0,
// so the next Hold tries again.
short FRM_CResourceWindow::Hold()
{
    if (++itsHoldCount > 1)
        return 1;
    itsDefinition = vko_res_get_win_def(GetId());
    if (itsDefinition == nullptr) {
        itsHoldCount = 0;
        return 0;
    }
    itsCount = 0;
    // Entries end at one whose type is 0, and itsCount counts those before it. Each rectangle
    // still in other units is turned into pixels and its units set to 0, which marks it as pixels.
    for (s_win_def* entry = itsDefinition; entry->type != 0; ++entry, ++itsCount) {
        if (entry->units == 0)
            continue;
        vko_rect_to_pixels(&entry->rct, entry->units); // converted once, while loaded
        entry->units = 0;
    }
    // Loading rewinds the item walk.
    itsCursor = 0;
    return 1;
}

// A release without a hold does nothing, so the count never goes below 0. The last release frees
// the definition, so FindEntry and the walk answer nothing until the next Hold.
void FRM_CResourceWindow::Release()
{
    if (itsHoldCount == 0)
        return;
    if (--itsHoldCount >= 1)
        return;
    vko_res_free_win_def(itsDefinition);
    itsDefinition = nullptr;
    itsCount = 0;
    itsHoldCount = 0;
}

long FRM_CResourceWindow::IdOf(std::size_t index) const
{
    // Item 0 is the window and answers the resource's id, not a field of its entry. Later indexes
    // read the entry, which needs a loaded definition.
    if (index == 0)
        return GetId();
    return itsDefinition[index].id; // text edits keep their control id in the same field
}

long FRM_CResourceWindow::FirstItem()
{
    itsCursor = 0;
    return itsDefinition != nullptr && itsCount > 0 ? IdOf(0) : 0;
}

long FRM_CResourceWindow::NextItem()
{
    // At the end, or with nothing loaded, the cursor rewinds and 0 is answered. With 3 entries,
    // successive calls answer the ids of items 0, 1 and 2, then 0, and then item 0 again.
    if (itsDefinition == nullptr || itsCursor >= itsCount) {
        itsCursor = 0;
        return 0;
    }
    return IdOf(itsCursor++);
}

const s_win_def* FRM_CResourceWindow::FindEntry(long id) const
{
    if (itsDefinition == nullptr || itsCount == 0)
        return nullptr;
    // The resource's id always finds entry 0, even if a control shares it. Controls are matched
    // from index 1 in order, so the first of equal ids wins.
    if (id == GetId())
        return &itsDefinition[0];
    for (std::size_t i = 1; i < itsCount; ++i)
        if (IdOf(i) == id)
            return &itsDefinition[i];
    return nullptr;
}

long FRM_CResourceWindow::GetItemType(long id) const
{
    const s_win_def* entry = FindEntry(id);
    return entry != nullptr ? entry->type : 0;
}

short FRM_CResourceWindow::IObject(long id, FRM_CObjectRWC* object)
{
    const s_win_def* entry = FindEntry(id);
    if (entry == nullptr)
        return 0;
    // Kinds are tried in this order, and only the first match takes the entry.
    if (auto* window = FrmCast<FRM_CWindow>(object))
        window->TakeResourceEntry(*entry);
    else if (auto* group = FrmCast<FRM_CRadioGroup>(object))
        group->TakeRadioRun(GetId(), entry);   // named by its first radio button
    else if (auto* text = FrmCast<FRM_NScrollText>(object))
        text->TakeResourceEntry(*entry);
    else if (auto* native = FrmCast<FRM_CNativeView>(object))
        native->TakeResourceEntry(*entry);
    return 1;
}

// ---- FRM_CResourceMenu -------------------------------------------------------------------

FRM_CResourceMenu::FRM_CResourceMenu(std::int32_t id) : FRM_CResource(kResourceMenu, id, 0) {}

FRM_CResourceMenu::FRM_CResourceMenu(const FRM_CResourceMenu& other)
    : FRM_CResource(other.GetType(), other.GetId(), other.GetEndId())
{
    FrmError(kErrMenuCopied, kModuleMenu, kLineMenuCopied);
}

// Hand-written: assigning a resource is an error; nothing is copied.
FRM_CResourceMenu& FRM_CResourceMenu::operator=(const FRM_CResourceMenu&)
{
    FrmError(kErrMenuAssigned, kModuleMenu, kLineMenuAssigned);
    return *this;
}

FRM_CResourceMenu::~FRM_CResourceMenu()
{
    if (itsTree != nullptr)
        vko_res_free_menu_tree(itsTree);
}

short FRM_CResourceMenu::Hold()
{
    // As for window resources, only the first hold loads the tree, and a failed load sets the
    // count back to 0.
    if (++itsHoldCount > 1)
        return 1;
    itsTree = vko_res_get_menu(GetId());
    if (itsTree == nullptr) {
        itsHoldCount = 0;
        return 0;
    }
    itsCursor = 0;
    return 1;
}

void FRM_CResourceMenu::Release()
{
    // Counted as for window resources: an unbalanced release is ignored, and the last one frees
    // the tree.
    if (itsHoldCount == 0)
        return;
    if (--itsHoldCount >= 1)
        return;
    vko_res_free_menu_tree(itsTree);
    itsTree = nullptr;
    itsHoldCount = 0;
}

long FRM_CResourceMenu::FirstItem()
{
    itsCursor = 0;
    // Answers the first top-level entry's tag without counting the entries.
    return itsTree != nullptr ? itsTree[0].tag : 0;
}

long FRM_CResourceMenu::NextItem()
{
    // The top level is recounted on each call, and only top-level tags are walked, never those of
    // children. Past the last entry the cursor rewinds and 0 is answered.
    if (itsTree == nullptr || itsCursor >= CountMenuEntries(itsTree)) {
        itsCursor = 0;
        return 0;
    }
    return itsTree[itsCursor++].tag;
}

long FRM_CResourceMenu::GetItemType(long tag) const
{
    // Only top-level entries are searched, and the first with the tag decides.
    for (std::size_t i = 0; itsTree != nullptr && !FRM_CMenu::IsEndRecord(itsTree[i]); ++i)
        if (itsTree[i].tag == tag)
            return itsTree[i].child == nullptr ? 1 : 0;
    return 0;
}

short FRM_CResourceMenu::IObject(long tag, FRM_CObjectRWC* object)
{
    // Only a submenu can be filled. Any other object, or a tag that is not on the top level,
    // answers 0 and leaves the object as it was.
    FRM_CSubmenu* submenu = FrmCast<FRM_CSubmenu>(object);
    if (submenu == nullptr)
        return 0;
    for (std::size_t i = 0; itsTree != nullptr && !FRM_CMenu::IsEndRecord(itsTree[i]); ++i) {
        if (itsTree[i].tag != tag)
            continue;
        // The entry's own fields go into the submenu first; then its children are appended one
        // level at a time by BuildChildren.
        submenu->ReadRecord(itsTree[i]);
        BuildChildren(*submenu, itsTree[i].child);
        return 1;
    }
    return 0;
}

// ---- FRM_CResourceMgr --------------------------------------------------------------------

std::int32_t FRM_CResourceMgr::Insert(FRM_CResource* resource)
{
    // Null is refused. Several resources may share an id; Find and Remove then see the earliest.
    if (resource == nullptr)
        return 0;
    itsResources.emplace_back(resource);
    return resource->GetId();
}

short FRM_CResourceMgr::Remove(std::int32_t id, short destroy)
{
    for (auto it = itsResources.begin(); it != itsResources.end(); ++it) {
        if ((*it)->GetId() != id)
            continue;
        // Releasing ownership before the erase keeps the vector from deleting the resource. With
        // destroy non-zero, the erase deletes it.
        if (!destroy)
            (void)it->release(); // the caller keeps it alive
        itsResources.erase(it);
        return 1;
    }
    return 0;
}

FRM_CResource* FRM_CResourceMgr::Find(std::int32_t id) const
{
    for (const auto& resource : itsResources)
        if (resource->GetId() == id)
            return resource.get();
    return nullptr;
}

// The raw pointers stay valid only while the manager keeps the resources. A Remove with destroy
// set deletes the pointed-to resource.
std::vector<FRM_CResource*> FRM_CResourceMgr::GetResources() const
{
    std::vector<FRM_CResource*> resources;
    resources.reserve(itsResources.size());
    for (const auto& resource : itsResources)
        resources.push_back(resource.get());
    return resources;
}

// ---- FRM_CResourceItems ------------------------------------------------------------------

FRM_CResourceItems::FRM_CResourceItems(std::int32_t id)
{
    // With no global class library, no manager, no resource of that id, or a failing first hold,
    // the error is reported and itsResource stays null. First, Next, GetType and IObject then
    // answer 0.
    FRM_CGlobalClassLib* g = FRM_CObjectRWC::GetG();
    FRM_CResourceMgr* manager = g != nullptr ? g->GetResourceMgr() : nullptr;
    FRM_CResource* resource = manager != nullptr ? manager->Find(id) : nullptr;
    if (resource == nullptr || !resource->Hold()) {
        FrmError(kErrNoResource, kModuleItems, kLineNoResource);
        return;
    }
    itsResource = resource;
}

// Each copy takes its own hold, so each destructor's Release stays balanced. The definition stays
// loaded until the last cursor on it goes.
FRM_CResourceItems::FRM_CResourceItems(const FRM_CResourceItems& other)
    : FRM_CNotifier(other), itsResource(other.itsResource)
{
    if (itsResource != nullptr)
        itsResource->Hold();
}

// Gives back the one hold this cursor took; the resource itself stays with the manager.
FRM_CResourceItems::~FRM_CResourceItems()
{
    if (itsResource != nullptr)
        itsResource->Release();
}

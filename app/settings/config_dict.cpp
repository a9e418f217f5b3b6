// config_dict.cpp: the description record, its slots and its collectable identity.
#include "app/settings/config_dict.h"

#include <utility>

namespace {

// The name the factory files this class under, beside the id taken below; registration and removal
// both go by that id.
constexpr char kStringId[] = "a configDict";

// The factory's maker builds an empty description whose part collections hold no slots until
// InitSlots runs.
RWCollectable* make_config_dict() { return new configDict; }

// Takes a class id and joins the factory at start-up; leaves it at exit.
struct Registration {
    // Taken once, when g_registration is built; isA and classID both answer this value, so every
    // configDict shares one id for the run.
    RWClassID id = nextAtom();
    Registration() { rwAddToFactory(make_config_dict, id, kStringId); }
    ~Registration() { rwRemoveFromFactory(id); }
};
// A namespace-scope object: its constructor registers the class before main runs, and its
// destructor removes it at exit.
const Registration g_registration;

// The list owns what it holds, so each element is removed and deleted, last first, until the list
// is empty.
void destroy_all(RWOrdered* list)
{
    while (list->entries() > 0)
        delete list->removeLast();
}

// Appends a copy of each element of from, in order, without clearing to first; callers empty it
// first (TakeSearchesOf) or pass a fresh one (copy).
void copy_all(const RWOrdered& from, RWOrdered* to)
{
    for (std::size_t i = 0; i < from.entries(); ++i)
        to->insert(from[i]->copy());
}

// Answers null for a negative slot, a slot past the end (every slot before InitSlots, when the
// list is empty) or an element that is not a collectable string.
const RWCollectableString* string_slot(const RWOrdered& list, int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= list.entries())
        return nullptr;
    return dynamic_cast<const RWCollectableString*>(list[static_cast<std::size_t>(slot)]);
}

} // namespace

configDict::configDict() = default;

// Each of the five collections owns its elements, so each is emptied with delete before its own
// destructor runs.
configDict::~configDict()
{
    destroy_all(&itsSearchLabels);
    destroy_all(&itsSearchNames);
    destroy_all(&itsPartOrder);
    destroy_all(&itsPartFirst);
    destroy_all(&itsPartSecond);
}

void configDict::TakeSearchesOf(const configDict& again)
{
    // Pairs each of this description's collections with the one taken from again; the folders,
    // names and media flags here stay as they are.
    const std::pair<RWOrdered*, const RWOrdered*> lists[] = {
        {&itsSearchLabels, &again.itsSearchLabels},
        {&itsSearchNames, &again.itsSearchNames},
        {&itsPartOrder, &again.itsPartOrder},
        {&itsPartFirst, &again.itsPartFirst},
        {&itsPartSecond, &again.itsPartSecond}};
    for (const auto& [mine, taken] : lists) {
        // Emptied before copying, so the taken lists replace the old ones rather than extend them;
        // the elements are copies, and again keeps its own.
        destroy_all(mine);
        copy_all(*taken, mine);
    }
    itsLanguage = again.itsLanguage;
}

int configDict::InitSlots()
{
    // Slot i of each collection is its i-th insertion, so on empty collections slots 0 to 11 line
    // up with the part numbers.
    for (int slot = 0; slot < kPartSlots; ++slot) {
        itsPartOrder.insert(new RWCollectableInt(0));
        itsPartFirst.insert(new RWCollectableString);
        itsPartSecond.insert(new RWCollectableString);
    }
    return 1;
}

int configDict::part_at(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= itsPartOrder.entries())
        return 0;
    const auto* value =
        dynamic_cast<const RWCollectableInt*>(itsPartOrder[static_cast<std::size_t>(slot)]);
    // 0 serves as the answer both for a slot never set, since InitSlots stores 0, and for a
    // missing slot or an element that is not an integer.
    return value != nullptr ? value->value() : 0;
}

RWCString configDict::part_label(int part) const
{
    const RWCollectableString* text = string_slot(itsPartFirst, part);
    return text != nullptr ? RWCString(*text) : RWCString();
}

RWCString configDict::part_layout(int part) const
{
    const RWCollectableString* text = string_slot(itsPartSecond, part);
    return text != nullptr ? RWCString(*text) : RWCString();
}

void configDict::AddSearchType(const RWCString& label, const RWCString& name)
{
    itsSearchLabels.insert(new RWCollectableString(label));
    itsSearchNames.insert(new RWCollectableString(name));
}

// slot indexes the order collection and part the two string collections, so SetPart(1, 3, a, b)
// shows part 3 at position 1 and gives part 3 the strings a and b.
void configDict::SetPart(int slot, int part, const RWCString& first, const RWCString& second)
{
    if (slot >= 0 && static_cast<std::size_t>(slot) < itsPartOrder.entries()) {
        if (auto* value =
                dynamic_cast<RWCollectableInt*>(itsPartOrder[static_cast<std::size_t>(slot)]))
            value->value(part);
    }
    // A part out of range leaves the strings alone even when the order slot above was set;
    // itsPartSecond is indexed on itsPartFirst's bound, relying on InitSlots filling both to the
    // same length.
    if (part < 0 || static_cast<std::size_t>(part) >= itsPartFirst.entries())
        return;
    if (auto* text =
            dynamic_cast<RWCollectableString*>(itsPartFirst[static_cast<std::size_t>(part)]))
        *text = first;
    if (auto* text =
            dynamic_cast<RWCollectableString*>(itsPartSecond[static_cast<std::size_t>(part)]))
        *text = second;
}

void configDict::SetFoldersRelativeTo(const std::string& folder)
{
    // The values are joined to the data files' names as written, so each keeps its
    // closing '/', and the folder gets one.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (RWCString* value : {&itsBaseDir, &itsArtDir, &itsTableDir, &itsHelpDir, &itsSoundDir,
                             &itsBookmarkIconDir, &itsRefImageDir}) {
        // A value that is empty or does not start with '/' is taken as relative: folder "/dicts"
        // and art dir "art/" give "/dicts/art/", and an empty base dir becomes "/dicts/".
        if (value->isNull() || value->data()[0] != '/')
            *value = RWCString((base + value->data()).c_str());
    }
}

RWCollectable* configDict::newSpecies() const
{
    return new configDict;
}

RWCollectable* configDict::copy() const
{
    // Built field by field because the copy constructor is deleted; each collection gets copies of
    // the elements, so the twin and this can be destroyed independently.
    auto* twin = new configDict;
    twin->itsDescriptionFile = itsDescriptionFile;
    twin->itsRefName = itsRefName;
    twin->itsBaseDir = itsBaseDir;
    twin->itsArtDir = itsArtDir;
    twin->itsTableDir = itsTableDir;
    twin->itsHelpDir = itsHelpDir;
    twin->itsSoundDir = itsSoundDir;
    twin->itsBookmarkIconDir = itsBookmarkIconDir;
    twin->itsRefImageDir = itsRefImageDir;
    twin->itsArtName = itsArtName;
    twin->itsTableName = itsTableName;
    twin->itsBaseName = itsBaseName;
    twin->itsPrintNotice = itsPrintNotice;
    twin->itsSoundExist = itsSoundExist;
    twin->itsArtExist = itsArtExist;
    twin->itsLanguage = itsLanguage;
    copy_all(itsSearchLabels, &twin->itsSearchLabels);
    copy_all(itsSearchNames, &twin->itsSearchNames);
    copy_all(itsPartOrder, &twin->itsPartOrder);
    copy_all(itsPartFirst, &twin->itsPartFirst);
    copy_all(itsPartSecond, &twin->itsPartSecond);
    return twin;
}

RWClassID configDict::isA() const { return g_registration.id; }

RWClassID configDict::classID() { return g_registration.id; }

// Orders descriptions by reference name alone, folded to -1, 0 or 1; anything that is not a
// configDict is left to the base class comparison.
int configDict::compareTo(const RWCollectable* other) const
{
    const auto* description = dynamic_cast<const configDict*>(other);
    if (description == nullptr)
        return RWCollectable::compareTo(other);
    const int c = itsRefName.compareTo(description->itsRefName);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// hash, isEqual and compareTo all rest on the reference name only, so two descriptions with one
// name and different folders count as equal.
unsigned configDict::hash() const { return itsRefName.hash(); }

bool configDict::isEqual(const RWCollectable* other) const
{
    const auto* description = dynamic_cast<const configDict*>(other);
    return description != nullptr && description->itsRefName == itsRefName;
}

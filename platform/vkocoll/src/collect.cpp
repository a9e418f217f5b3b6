// collect.cpp: RWCollectable's defaults, the framed store and restore, and the factory.
// A save or restore session lives from the outermost recursive call to its return; the
// numbering of the objects stored in it is kept in the module state below.
#include "vkocoll/collect.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "collect_internal.h"
#include "vkocoll/rwfile.h"
#include "vkocoll/vstream.h"

namespace {

// Each record starts with one tag byte. An object record is followed by a 2-byte class id and the
// object's guts; a reference record is followed by a long number.
constexpr char kTagNil = 'N';
constexpr char kTagObject = 'O';
constexpr char kTagReference = 'R';
constexpr std::size_t kTagSize = 1;
constexpr std::size_t kIdSize = 2;

// One instance is shared by every save and restore. stored maps each object saved in the current
// session to its order number, and restored lists restored objects by that number. The depths
// count nested calls.
struct CollectState {
    int store_depth = 0;
    std::unordered_map<const RWCollectable*, long> stored;  // object -> its number
    int restore_depth = 0;
    std::vector<RWCollectable*> restored;  // number -> object
    RWClassID next_atom = kRWFirstAtom;
};

CollectState& state()
{
    // Built on first use.
    static CollectState s;
    return s;
}

// Opens a session on entry to the outermost call and forgets its numbering on the way out.
class StoreSession {
public:
    StoreSession() { ++state().store_depth; }
    ~StoreSession()
    {
        // Only the outermost call forgets the numbering. Saves made from inside saveGuts therefore
        // share numbers with the call that contains them.
        if (--state().store_depth == 0)
            state().stored.clear();
    }
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;
};

class RestoreSession {
public:
    RestoreSession() { ++state().restore_depth; }
    ~RestoreSession()
    {
        if (--state().restore_depth == 0)
            state().restored.clear();
    }
    RestoreSession(const RestoreSession&) = delete;
    RestoreSession& operator=(const RestoreSession&) = delete;
};

// Uniform access to the two kinds of sink and source.
bool writeTag(RWvostream& out, char tag) { return !out.put(tag).fail(); }
bool writeTag(RWFile& file, char tag) { return file.Write(tag); }
// The id is narrowed to unsigned short, giving the 2 bytes counted by kIdSize.
void writeId(RWvostream& out, RWClassID id) { out.put(static_cast<unsigned short>(id)); }
void writeId(RWFile& file, RWClassID id) { file.Write(static_cast<unsigned short>(id)); }
void writeNumber(RWvostream& out, long n) { out.put(n); }
void writeNumber(RWFile& file, long n) { file.Write(n); }

bool readTag(RWvistream& in, char& tag) { return !in.get(tag).fail(); }
bool readTag(RWFile& file, char& tag) { return file.Read(tag); }
bool readId(RWvistream& in, RWClassID& id)
{
    // Read at the stored 2-byte width, then widened into id. id is untouched on failure.
    unsigned short raw = 0;
    if (in.get(raw).fail())
        return false;
    id = raw;
    return true;
}
bool readId(RWFile& file, RWClassID& id)
{
    unsigned short raw = 0;
    if (!file.Read(raw))
        return false;
    id = raw;
    return true;
}
bool readNumber(RWvistream& in, long& n) { return !in.get(n).fail(); }
bool readNumber(RWFile& file, long& n) { return file.Read(n); }

template <typename Sink> void saveFramed(const RWCollectable* obj, Sink& sink)
{
    // The session is opened even for a nil record, so depth bookkeeping is the same on every path.
    const StoreSession session;
    if (obj == nullptr) {
        writeTag(sink, kTagNil);
        return;
    }
    auto& stored = state().stored;
    // Saving A, then B held by A, then A again gives 'O' for A (number 0), 'O' for B (number 1),
    // and 'R' 0 for the repeat.
    const auto found = stored.find(obj);
    if (found != stored.end()) {
        writeTag(sink, kTagReference);
        writeNumber(sink, found->second);
        return;
    }
    // Numbered before its guts are saved, so that an object inside itself is a reference.
    const long number = static_cast<long>(stored.size());
    stored.emplace(obj, number);
    writeTag(sink, kTagObject);
    writeId(sink, obj->isA());
    obj->saveGuts(sink);
}

// Reads one framed record. failed is set for anything but an object, a known reference or
// a nil record.
template <typename Source>
RWCollectable* restoreFramed(Source& source, RWCollectable* into, bool& failed)
{
    const RestoreSession session;
    // Starts as failed, so every early return reports failure.
    failed = true;
    char tag = 0;
    if (!readTag(source, tag))
        return nullptr;
    auto& restored = state().restored;
    if (tag == kTagNil) {
        failed = false;
        return nullptr;
    }
    if (tag == kTagReference) {
        long number = -1;
        // The number must index an object already restored in this session. A negative, later or
        // unknown number fails.
        if (!readNumber(source, number) || number < 0 ||
            static_cast<std::size_t>(number) >= restored.size())
            return nullptr;
        failed = false;
        return restored[static_cast<std::size_t>(number)];
    }
    if (tag != kTagObject)
        return nullptr;
    RWClassID id = 0;
    if (!readId(source, id))
        return nullptr;
    RWCollectable* obj = into;
    // A target object given by the caller must be of the stored class. Otherwise the read stops
    // after the id and fails.
    if (obj != nullptr && obj->isA() != id)
        return nullptr;
    if (obj == nullptr)
        obj = getRWFactory()->create(id);
    if (obj == nullptr)
        return nullptr;
    // Numbered before its guts are read, in the order the save numbered it.
    restored.push_back(obj);
    obj->restoreGuts(source);
    failed = false;
    return obj;
}

} // namespace

// ---- RWCollectable ----

RWCollectable* RWCollectable::newSpecies() const { return new RWCollectable; }
RWCollectable* RWCollectable::copy() const { return new RWCollectable(*this); }
RWClassID RWCollectable::isA() const { return kRWCollectableId; }
RWCollectable::~RWCollectable() = default;
std::size_t RWCollectable::binaryStoreSize() const { return 0; }

int RWCollectable::compareTo(const RWCollectable* other) const
{
    // std::less gives a total order even over unrelated pointers. Only the object itself compares
    // as 0.
    const std::less<const RWCollectable*> before;
    if (this == other)
        return 0;
    return before(this, other) ? -1 : 1;
}

unsigned RWCollectable::hash() const
{
    const auto addr = reinterpret_cast<std::uintptr_t>(this);
    // Folds the high half of the address into the low half, then multiplies, so the hash spreads
    // over the whole address.
    return static_cast<unsigned>(addr ^ (addr >> 32)) * 2654435761u;
}

bool RWCollectable::isEqual(const RWCollectable* other) const { return this == other; }
void RWCollectable::restoreGuts(RWvistream&) {}
void RWCollectable::restoreGuts(RWFile&) {}
void RWCollectable::saveGuts(RWvostream&) const {}
void RWCollectable::saveGuts(RWFile&) const {}

void RWCollectable::recursiveSaveOn(RWvostream& out) const { saveFramed(this, out); }
void RWCollectable::recursiveSaveOn(RWFile& file) const { saveFramed(this, file); }

std::size_t RWCollectable::recursiveStoreSize() const
{
    // One object record is tag + id + guts. For example, a collectable int gives 1 + 2 + 4 = 7.
    return kTagSize + kIdSize + binaryStoreSize();
}

RWCollectable* RWCollectable::tryRecursiveRestore(RWvistream& in, RWCollectable* into)
{
    bool failed = false;
    // The failure flag is ignored. Nil comes back both for a nil record and for a failed read, and
    // this call sets no extra status.
    return restoreFramed(in, into, failed);
}

RWCollectable* RWCollectable::tryRecursiveRestore(RWFile& file, RWCollectable* into)
{
    bool failed = false;
    return restoreFramed(file, into, failed);
}

RWCollectable* RWCollectable::recursiveRestoreFrom(RWvistream& in, RWCollectable* into)
{
    bool failed = false;
    RWCollectable* obj = restoreFramed(in, into, failed);
    // Marks the stream failed for anything but an object, a known reference or a nil record.
    if (failed)
        in.setstate(RWvios::failbit);
    return obj;
}

RWCollectable* RWCollectable::recursiveRestoreFrom(RWFile& file, RWCollectable* into)
{
    bool failed = false;
    // RWFile has no status to set, so a failure shows only as nil.
    return restoreFramed(file, into, failed);
}

// ---- factory ----

RWFactory::RWFactory() { rwRegisterLibraryClasses(*this); }

void RWFactory::addFunction(RWuserCreator create, RWClassID id, const char* string_id)
{
    // Adding under an id already present replaces that entry. A null string id is stored as empty.
    by_id_[id] = Entry{create, string_id != nullptr ? string_id : ""};
}

void RWFactory::removeFunction(RWClassID id) { by_id_.erase(id); }

void RWFactory::removeFunction(const char* string_id)
{
    // classID() answers 0 when no entry has that name.
    const RWClassID id = classID(string_id);
    if (id != 0)
        by_id_.erase(id);
}

RWuserCreator RWFactory::getFunction(RWClassID id) const
{
    const auto found = by_id_.find(id);
    return found != by_id_.end() ? found->second.create : nullptr;
}

RWCollectable* RWFactory::create(RWClassID id) const
{
    const RWuserCreator make = getFunction(id);
    return make != nullptr ? make() : nullptr;
}

RWCollectable* RWFactory::create(const char* string_id) const
{
    const RWClassID id = classID(string_id);
    return id != 0 ? create(id) : nullptr;
}

RWClassID RWFactory::classID(const char* string_id) const
{
    if (string_id == nullptr || *string_id == '\0')
        return 0;
    // A linear search comparing names by content; the entry found first wins. A null or empty name
    // always gives 0.
    for (const auto& [id, entry] : by_id_) {
        if (entry.string_id == string_id)
            return id;
    }
    return 0;
}

const char* RWFactory::stringID(RWClassID id) const
{
    const auto found = by_id_.find(id);
    // An entry with no name answers null rather than an empty string.
    if (found == by_id_.end() || found->second.string_id.empty())
        return nullptr;
    return found->second.string_id.c_str();
}

RWFactory* getRWFactory()
{
    // Built on first call; its constructor registers the library classes.
    static RWFactory factory;
    return &factory;
}

void rwAddToFactory(RWuserCreator create, RWClassID id, const char* string_id)
{
    getRWFactory()->addFunction(create, id, string_id);
}

void rwRemoveFromFactory(RWClassID id) { getRWFactory()->removeFunction(id); }
void rwRemoveFromFactory(const char* string_id) { getRWFactory()->removeFunction(string_id); }

// Hands out successive ids from kRWFirstAtom, kept in the shared state.
RWClassID nextAtom() { return state().next_atom++; }

// ---- framed operators ----

RWvostream& operator<<(RWvostream& out, const RWCollectable& obj)
{
    obj.recursiveSaveOn(out);
    return out;
}

RWvostream& operator<<(RWvostream& out, const RWCollectable* obj)
{
    // Unlike the reference form, a nil pointer is accepted and written as a nil record.
    saveFramed(obj, out);
    return out;
}

RWFile& operator<<(RWFile& file, const RWCollectable& obj)
{
    obj.recursiveSaveOn(file);
    return file;
}

RWFile& operator<<(RWFile& file, const RWCollectable* obj)
{
    saveFramed(obj, file);
    return file;
}

RWvistream& operator>>(RWvistream& in, RWCollectable& obj)
{
    // Restores into obj itself. Any other result, whether a nil record, a reference to another
    // object or a failure, sets failbit.
    if (RWCollectable::recursiveRestoreFrom(in, &obj) != &obj)
        in.setstate(RWvios::failbit);
    return in;
}

RWvistream& operator>>(RWvistream& in, RWCollectable*& obj)
{
    // obj receives a newly made object, one already restored in this session, or nil.
    obj = RWCollectable::recursiveRestoreFrom(in);
    return in;
}

RWFile& operator>>(RWFile& file, RWCollectable*& obj)
{
    obj = RWCollectable::recursiveRestoreFrom(file);
    return file;
}

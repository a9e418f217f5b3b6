// btrdict.cpp: RWBTreeDictionary over an ordered map keyed by compareTo().
#include "vkocoll/btrdict.h"

#include "dict_internal.h"

using vkocoll_detail::KeyValue;

namespace {

// Copies the map into pairs in key order, which is compareTo() order. Saving, sizing and
// clearAndDestroy() work on this copy.
template <typename Map> std::vector<KeyValue> pairsOf(const Map& map)
{
    std::vector<KeyValue> out;
    out.reserve(map.size());
    for (const auto& [key, value] : map)
        out.push_back({key, value});
    return out;
}

} // namespace

RWCollectable* RWBTreeDictionary::newSpecies() const { return new RWBTreeDictionary; }
RWCollectable* RWBTreeDictionary::copy() const { return new RWBTreeDictionary(*this); }
RWClassID RWBTreeDictionary::isA() const { return kRWBTreeDictionaryId; }

std::size_t RWBTreeDictionary::binaryStoreSize() const
{
    // Sizes the same pair list that saveGuts writes.
    return vkocoll_detail::storeSize(pairsOf(map_));
}

void RWBTreeDictionary::saveGuts(RWvostream& out) const
{
    vkocoll_detail::saveEntries(out, pairsOf(map_));
}

void RWBTreeDictionary::saveGuts(RWFile& file) const
{
    vkocoll_detail::saveEntries(file, pairsOf(map_));
}

void RWBTreeDictionary::restoreGuts(RWvistream& in)
{
    // Clearing first makes a restore replace the contents. Each restored pair goes through
    // insertKeyAndValue(), so a nil key, or a key equal to one already held, is not kept.
    clear();
    vkocoll_detail::restoreEntries(
        in, [this](RWCollectable* k, RWCollectable* v) { insertKeyAndValue(k, v); });
}

void RWBTreeDictionary::restoreGuts(RWFile& file)
{
    clear();
    vkocoll_detail::restoreEntries(
        file, [this](RWCollectable* k, RWCollectable* v) { insertKeyAndValue(k, v); });
}

void RWBTreeDictionary::apply(RWapplyCollectable fn, void* data)
{
    // Only keys reach fn; values are not visited.
    for (auto& [key, value] : map_)
        fn(key, data);
}

void RWBTreeDictionary::clearAndDestroy()
{
    // The pairs are copied before clear() empties the map. destroyOnce() then gets the copy.
    const std::vector<KeyValue> held = pairsOf(map_);
    clear();
    vkocoll_detail::destroyOnce(held);
}

RWCollectable* RWBTreeDictionary::find(const RWCollectable* key) const
{
    if (key == nullptr)
        return nullptr;
    const auto it = map_.find(key);
    // Answers the key object held in the map. That may be a different object from key that only
    // compares equal to it.
    return it != map_.end() ? it->first : nullptr;  // as in apply
}

RWCollectable* RWBTreeDictionary::insert(RWCollectable* key)
{
    // A key inserted this way has a nil value.
    return insertKeyAndValue(key, nullptr);
}

std::size_t RWBTreeDictionary::occurrencesOf(const RWCollectable* key) const
{
    // Keys are unique in the map, so the count is 0 or 1.
    return find(key) != nullptr ? 1 : 0;
}

RWCollectable* RWBTreeDictionary::remove(const RWCollectable* key)
{
    RWCollectable* value = nullptr;
    // The removed value is dropped; only the held key is answered.
    return removeKeyAndValue(key, value);
}

void RWBTreeDictionary::removeAndDestroy(const RWCollectable* key)
{
    RWCollectable* value = nullptr;
    // The pair goes to destroyPair() only when a key was actually removed.
    RWCollectable* held = removeKeyAndValue(key, value);
    if (held != nullptr)
        vkocoll_detail::destroyPair(held, value);
}

RWIterator* RWBTreeDictionary::newIterator() { return new RWBTreeDictionaryIterator(*this); }

RWCollectable* RWBTreeDictionary::insertKeyAndValue(RWCollectable* key, RWCollectable* value)
{
    if (key == nullptr)
        return nullptr;
    // emplace never replaces. If an equal key is already present, the map is left as it was and
    // nil is answered.
    return map_.emplace(key, value).second ? key : nullptr;
}

RWCollectable* RWBTreeDictionary::findValue(const RWCollectable* key) const
{
    if (key == nullptr)
        return nullptr;
    const auto it = map_.find(key);
    return it != map_.end() ? it->second : nullptr;
}

// Swaps in new_value and answers the old one. Nil comes back both for a missing key and for a key
// whose value was nil.
RWCollectable* RWBTreeDictionary::findValue(const RWCollectable* key, RWCollectable* new_value)
{
    if (key == nullptr)
        return nullptr;
    const auto it = map_.find(key);
    if (it == map_.end())
        return nullptr;
    RWCollectable* old = it->second;
    it->second = new_value;
    return old;
}

RWCollectable* RWBTreeDictionary::findKeyAndValue(const RWCollectable* key,
                                                  RWCollectable*& value) const
{
    if (key == nullptr)
        return nullptr;
    const auto it = map_.find(key);
    if (it == map_.end())
        return nullptr;
    // On a miss, value is left as the caller passed it.
    value = it->second;
    return it->first;
}

RWCollectable* RWBTreeDictionary::removeKeyAndValue(const RWCollectable* key,
                                                    RWCollectable*& value)
{
    if (key == nullptr)
        return nullptr;
    const auto it = map_.find(key);
    if (it == map_.end())
        return nullptr;
    // The key and value are read before erase(), which invalidates it.
    RWCollectable* held = it->first;
    value = it->second;
    map_.erase(it);
    return held;
}

RWCollectable* RWBTreeDictionaryIterator::key() const
{
    // Nil before the first advance and after the last key.
    if (!started_ || place_ == dict_.map_.end())
        return nullptr;
    return place_->first;
}

RWCollectable* RWBTreeDictionaryIterator::value() const
{
    return started_ && place_ != dict_.map_.end() ? place_->second : nullptr;
}

RWCollectable* RWBTreeDictionaryIterator::operator()()
{
    // The first call moves to begin(); later calls step forward. Once at end() the position stays
    // there, so further calls keep answering nil. An empty map gives nil on the first call.
    if (!started_) {
        started_ = true;
        place_ = dict_.map_.begin();
    } else if (place_ != dict_.map_.end()) {
        ++place_;
    }
    return key();
}

// hashdict.cpp: RWHashDictionary over a vector of buckets of key-value pairs; doubles its
// buckets when it holds more than two entries per bucket.
#include "vkocoll/hashdict.h"

#include <algorithm>

#include "dict_internal.h"
#include "hashtab_internal.h"

using vkocoll_detail::KeyValue;

namespace {

// The table doubles once the entry count reaches this many per bucket.
constexpr std::size_t kEntriesPerBucket = 2;

bool sameKey(const RWCollectable* held, const RWCollectable* key)
{
    // Pointer identity is tested first. A null held key therefore matches only a null key.
    return held == key || (held != nullptr && held->isEqual(key));
}

} // namespace

RWHashDictionary::RWHashDictionary(std::size_t buckets)
    : table_(std::max<std::size_t>(buckets, 1))
{
}

RWCollectable* RWHashDictionary::newSpecies() const { return new RWHashDictionary; }
RWCollectable* RWHashDictionary::copy() const { return new RWHashDictionary(*this); }
RWClassID RWHashDictionary::isA() const { return kRWHashDictionaryId; }

std::vector<RWHashDictionary::Entry>& RWHashDictionary::bucketFor(const RWCollectable* key)
{
    // A null key hashes to bucket 0.
    return table_[(key != nullptr ? key->hash() : 0) % table_.size()];
}

const std::vector<RWHashDictionary::Entry>&
RWHashDictionary::bucketFor(const RWCollectable* key) const
{
    return table_[(key != nullptr ? key->hash() : 0) % table_.size()];
}

const RWHashDictionary::Entry* RWHashDictionary::findEntry(const RWCollectable* key) const
{
    if (key == nullptr)
        return nullptr;
    for (const Entry& e : bucketFor(key)) {
        if (sameKey(e.key, key))
            return &e;
    }
    return nullptr;
}

RWHashDictionary::Entry* RWHashDictionary::findEntry(const RWCollectable* key)
{
    if (key == nullptr)
        return nullptr;
    for (Entry& e : bucketFor(key)) {
        if (sameKey(e.key, key))
            return &e;
    }
    return nullptr;
}

// Entries come out bucket by bucket, so their order follows the hash layout, not insertion.
std::vector<KeyValue> RWHashDictionary::pairs() const
{
    std::vector<KeyValue> out;
    out.reserve(count_);
    for (const auto& bucket : table_) {
        for (const Entry& e : bucket)
            out.push_back({e.key, e.value});
    }
    return out;
}

std::size_t RWHashDictionary::binaryStoreSize() const
{
    return vkocoll_detail::storeSize(pairs());
}

void RWHashDictionary::saveGuts(RWvostream& out) const
{
    vkocoll_detail::saveEntries(out, pairs());
}

void RWHashDictionary::saveGuts(RWFile& file) const
{
    vkocoll_detail::saveEntries(file, pairs());
}

void RWHashDictionary::restoreGuts(RWvistream& in)
{
    // Existing entries are dropped, not destroyed, before the restored pairs are inserted. A
    // restored key equal to one already added is skipped by insertKeyAndValue.
    clear();
    vkocoll_detail::restoreEntries(
        in, [this](RWCollectable* k, RWCollectable* v) { insertKeyAndValue(k, v); });
}

void RWHashDictionary::restoreGuts(RWFile& file)
{
    clear();
    vkocoll_detail::restoreEntries(
        file, [this](RWCollectable* k, RWCollectable* v) { insertKeyAndValue(k, v); });
}

void RWHashDictionary::apply(RWapplyCollectable fn, void* data)
{
    for (auto& bucket : table_) {
        for (Entry& e : bucket)
            fn(e.key, data);
    }
}

void RWHashDictionary::applyToKeyAndValue(RWapplyKeyAndValue fn, void* data)
{
    for (auto& bucket : table_) {
        for (Entry& e : bucket)
            fn(e.key, e.value, data);
    }
}

void RWHashDictionary::clear()
{
    for (auto& bucket : table_)
        bucket.clear();
    count_ = 0;
}

void RWHashDictionary::clearAndDestroy()
{
    // The pointers are copied out before clear() empties the table, then handed to destroyOnce.
    const std::vector<KeyValue> held = pairs();
    clear();
    vkocoll_detail::destroyOnce(held);
}

RWCollectable* RWHashDictionary::find(const RWCollectable* key) const
{
    const Entry* e = findEntry(key);
    // This returns the stored key, which may be a different object that is merely equal to the
    // argument.
    return e != nullptr ? e->key : nullptr;
}

RWCollectable* RWHashDictionary::insert(RWCollectable* key)
{
    return insertKeyAndValue(key, nullptr);
}

std::size_t RWHashDictionary::occurrencesOf(const RWCollectable* key) const
{
    // The count is 0 or 1, because insertKeyAndValue rejects duplicate keys.
    return findEntry(key) != nullptr ? 1 : 0;
}

RWCollectable* RWHashDictionary::remove(const RWCollectable* key)
{
    RWCollectable* value = nullptr;
    // The value paired with the key is discarded.
    return removeKeyAndValue(key, value);
}

void RWHashDictionary::removeAndDestroy(const RWCollectable* key)
{
    RWCollectable* value = nullptr;
    RWCollectable* held = removeKeyAndValue(key, value);
    // Destruction happens only when a pair was actually found.
    if (held != nullptr)
        vkocoll_detail::destroyPair(held, value);
}

RWIterator* RWHashDictionary::newIterator() { return new RWHashDictionaryIterator(*this); }

RWCollectable* RWHashDictionary::insertKeyAndValue(RWCollectable* key, RWCollectable* value)
{
    // A null or already present key stores nothing and returns nullptr.
    if (key == nullptr || findEntry(key) != nullptr)
        return nullptr;
    // The check runs before the push. With 1 bucket holding 2 entries, the third insert first
    // grows the table to 2 buckets.
    if (count_ >= kEntriesPerBucket * table_.size())
        resize(2 * table_.size());
    bucketFor(key).push_back(Entry{key, value});
    ++count_;
    return key;
}

RWCollectable* RWHashDictionary::findValue(const RWCollectable* key) const
{
    const Entry* e = findEntry(key);
    return e != nullptr ? e->value : nullptr;
}

// This replaces the value in place and returns the old one. An absent key leaves the table
// unchanged.
RWCollectable* RWHashDictionary::findValue(const RWCollectable* key, RWCollectable* new_value)
{
    Entry* e = findEntry(key);
    if (e == nullptr)
        return nullptr;
    RWCollectable* old = e->value;
    e->value = new_value;
    return old;
}

RWCollectable* RWHashDictionary::findKeyAndValue(const RWCollectable* key,
                                                 RWCollectable*& value) const
{
    const Entry* e = findEntry(key);
    if (e == nullptr)
        return nullptr;
    value = e->value;
    return e->key;
}

RWCollectable* RWHashDictionary::removeKeyAndValue(const RWCollectable* key,
                                                   RWCollectable*& value)
{
    if (key == nullptr)
        return nullptr;
    auto& bucket = bucketFor(key);
    for (auto it = bucket.begin(); it != bucket.end(); ++it) {
        if (sameKey(it->key, key)) {
            RWCollectable* held = it->key;
            value = it->value;
            // Erasing shifts the later entries of this bucket down by one.
            bucket.erase(it);
            --count_;
            return held;
        }
    }
    return nullptr;
}

void RWHashDictionary::resize(std::size_t n)
{
    // The fresh empty table is swapped in, so bucketFor below hashes by the new size while old
    // holds the entries to move.
    std::vector<std::vector<Entry>> old(std::max<std::size_t>(n, 1));
    old.swap(table_);
    for (auto& bucket : old) {
        for (const Entry& e : bucket)
            bucketFor(e.key).push_back(e);
    }
}

RWHashDictionary::Entry* RWHashDictionaryIterator::current() const
{
    // The entry is found by its bucket and slot indexes into the table.
    return at_item_ ? &dict_.table_[bucket_][slot_] : nullptr;
}

RWCollectable* RWHashDictionaryIterator::key() const
{
    const auto* e = current();
    return e != nullptr ? e->key : nullptr;
}

RWCollectable* RWHashDictionaryIterator::value() const
{
    const auto* e = current();
    return e != nullptr ? e->value : nullptr;
}

RWCollectable* RWHashDictionaryIterator::operator()()
{
    auto& table = dict_.table_;
    at_item_ = vkocoll_detail::stepBuckets(table, started_, at_item_, bucket_, slot_);
    return at_item_ ? table[bucket_][slot_].key : nullptr;
}

void RWHashDictionaryIterator::reset()
{
    // After reset, the next call starts again from the first bucket.
    started_ = false;
    at_item_ = false;
}

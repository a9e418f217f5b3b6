// entry_queries.cpp: queries and scans whose hits go into a result list.
#include "app/display/entry_queries.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace {

// Runs the query and collects all its hits with 0 as CollectHits' second argument, where the scans
// below pass 1; a query that yields no result list answers 0. The unique_ptr deletes the result
// list once the hits are collected.
long collect_query(Dictionary& dictionary, RWOrdered* into, const char* query)
{
    const std::unique_ptr<ResultList> found(dictionary.RunQuery(query));
    return found ? dictionary.CollectHits(found.get(), 0, into) : 0;
}

} // namespace

long FormatKeyValue(Dictionary* dictionary, RWOrdered* into, const char* word,
                    const char* indexCode)
{
    if (dictionary == nullptr || into == nullptr || word == nullptr || indexCode == nullptr)
        return 0;
    // The query needs the index, '=', the word and a terminator; for example index "hw" with a
    // 252-byte word needs 2 + 1 + 252 + 1 = 256 bytes and is run, while a 253-byte word needs 257
    // and is refused.
    if (std::strlen(indexCode) + 1 + std::strlen(word) + 1 > kQueryBufferBytes)
        return 0;
    return collect_query(*dictionary, into, (std::string(indexCode) + "=" + word).c_str());
}

long CollectHitsOnce(Dictionary* dictionary, RWOrdered* into, const char* query)
{
    if (dictionary == nullptr || into == nullptr || query == nullptr)
        return 0;
    return collect_query(*dictionary, into, query);
}

long CollectHitsInto(Dictionary* dictionary, RWOrdered* into, const char* word)
{
    if (dictionary == nullptr || into == nullptr || word == nullptr)
        return 0;
    // The scan's list lives only for this call: ScanWords fills it and CollectHits moves its hits
    // into the caller's list.
    ResultList list;
    dictionary->ScanWords(&list, word, "sc");
    return dictionary->CollectHits(&list, 1, into);
}

long CollectHitsScan(Dictionary* dictionary, RWOrdered* into, const char* word,
                     const char* indexCode)
{
    if (dictionary == nullptr || into == nullptr || word == nullptr || indexCode == nullptr)
        return 0;
    ResultList list;
    dictionary->ScanWordsPair(&list, word, indexCode);
    return dictionary->CollectHits(&list, 1, into);
}

// form_search.cpp: a word as it stands in a text, with the words it may be a form of.
#include "app/shell/form_search.h"

#include <memory>
#include <unordered_set>

#include "app/shell/ref_doc.h"
#include "engine/dictionary.h"
#include "engine/resultlist.h"
#include "engine/worditem.h"

namespace {

// Moves the hits into found, but for the entries found lists already: a form the index files
// under its word's entries ("houses" under "house[1]" and "house[2]") finds them again
// through that word. The hits of an exact word are its entries, with no heading over them.
// Returns how many were left out.
long MoveNewHits(RWOrdered& hits, RWOrdered* found)
{
    std::unordered_set<std::int32_t> listed;
    for (std::size_t i = 0; i < found->entries(); ++i)
        if (const std::int32_t entry = static_cast<const WordItem*>((*found)[i])->entry_offset();
            entry > 0)
            listed.insert(entry);
    long left = 0;
    for (std::size_t i = 0; i < hits.entries(); ++i) {
        auto* item = static_cast<WordItem*>(hits[i]);
        // A word with no entry (offset 0) is no duplicate of another.
        if (item->entry_offset() <= 0 || listed.insert(item->entry_offset()).second) {
            found->insert(item);
        } else {
            delete item;
            ++left;
        }
    }
    hits.clear(); // found owns what it took
    return left;
}

// Collects the hits of word, an entry word of dictionary, after those in found.
void CollectEntryWord(Dictionary& dictionary, const std::string& code, const std::string& word,
                      RWOrdered* found, long* all)
{
    const std::unique_ptr<ResultList> list(dictionary.EvalWord(code.c_str(), word.c_str()));
    if (!list)
        return;
    RWOrdered hits;
    long listed = 0;
    dictionary.CollectHits(list.get(), 0, &hits, &listed);
    *all += listed - MoveNewHits(hits, found);
}

} // namespace

void CollectWordWithForms(RefDoc& document, Dictionary& dictionary, const configDict& description,
                          const std::string& code, const std::string& text, RWOrdered* found,
                          long* all)
{
    *all = 0;
    if (const std::string own = dictionary.TypedEntryWord(text.c_str()); !own.empty())
        CollectEntryWord(dictionary, code, own, found, all);
    for (const std::string& word : document.FormWordsIn(dictionary, description, text))
        CollectEntryWord(dictionary, code, word, found, all);
}

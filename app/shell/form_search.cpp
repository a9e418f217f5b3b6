// form_search.cpp: a word as it stands in a text, with the words it may be a form of.
#include "app/shell/form_search.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "app/shell/ref_doc.h"
#include "engine/dictionary.h"
#include "engine/resultlist.h"
#include "engine/worditem.h"

namespace {

// Whether item stands for an entry (not a heading over several, nor a word with none).
bool NamesEntry(const WordItem& item)
{
    return item.entry_offset() > 0;
}

// Moves the hits into found, but for the entries found lists already: a form the index files
// under its word's entries ("houses" under "house[1]" and "house[2]") finds them again
// through that word. A heading goes with them when none of its entries is new. Returns how
// many were left out.
long MoveNewHits(RWOrdered& hits, RWOrdered* found)
{
    std::unordered_set<std::int32_t> listed;
    for (std::size_t i = 0; i < found->entries(); ++i)
        if (const auto* item = dynamic_cast<const WordItem*>((*found)[i]);
            item && NamesEntry(*item))
            listed.insert(item->entry_offset());
    std::vector<bool> keep(hits.entries(), true);
    for (std::size_t i = 0; i < hits.entries(); ++i)
        if (const auto* item = dynamic_cast<const WordItem*>(hits[i]); item && NamesEntry(*item))
            keep[i] = listed.insert(item->entry_offset()).second;
    // A heading is followed by its entries, each a sub-item.
    for (std::size_t i = 0; i < hits.entries(); ++i) {
        const auto* heading = dynamic_cast<const WordItem*>(hits[i]);
        if (heading == nullptr || heading->entry_offset() != -1)
            continue;
        bool any = false;
        for (std::size_t k = i + 1; k < hits.entries(); ++k) {
            const auto* under = dynamic_cast<const WordItem*>(hits[k]);
            if (under == nullptr || under->sub_item() != 1)
                break;
            any = any || keep[k];
        }
        keep[i] = any;
    }
    long left = 0;
    for (std::size_t i = 0; i < hits.entries(); ++i) {
        if (keep[i]) {
            found->insert(hits[i]);
        } else {
            delete hits[i];
            ++left;
        }
    }
    hits.clear();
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

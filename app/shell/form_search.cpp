// form_search.cpp: a word as it stands in a text, with the words it may be a form of.
#include "app/shell/form_search.h"

#include <memory>
#include <vector>

#include "app/shell/ref_doc.h"
#include "engine/dictionary.h"
#include "engine/resultlist.h"

namespace {

// Collects the hits of word, an entry word of dictionary, after those in found.
void CollectEntryWord(Dictionary& dictionary, const std::string& code, const std::string& word,
                      RWOrdered* found, long* all)
{
    const std::unique_ptr<ResultList> list(dictionary.EvalWord(code.c_str(), word.c_str()));
    if (!list)
        return;
    long listed = 0;
    dictionary.CollectHits(list.get(), 0, found, &listed);
    *all += listed;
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

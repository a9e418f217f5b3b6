// set_search.cpp: a search across the dictionaries of a set.
#include "app/shell/set_search.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "app/pages/search_request.h"
#include "app/settings/config_dict.h"
#include "app/settings/shown_word.h"
#include "app/shell/form_search.h"
#include "app/shell/kq_app.h"
#include "app/shell/ref_doc.h"
#include "engine/dictionary.h"
#include "engine/merged_words.h"
#include "engine/progress.h"
#include "engine/resultlist.h"
#include "engine/worditem.h"
#include "vkocoll/collstr.h"

namespace {

bool Offers(const configDict& description, const std::string& code)
{
    const RWOrdered& names = description.SearchNames();
    for (std::size_t i = 0; i < names.entries(); ++i)
        if (code == static_cast<const RWCollectableString*>(names[i])->data())
            return true;
    return false;
}

// Whether the member has every index the search names.
bool CanAnswer(const configDict& description, const SearchRequest& request,
               const std::string& query)
{
    if (!request.code.empty())
        return request.code[0] == '\x01' || Offers(description, request.code);
    const std::vector<std::string> codes = QueryIndexCodes(query);
    return std::all_of(codes.begin(), codes.end(),
                       [&](const std::string& code) { return Offers(description, code); });
}

// The member's answer to the search, a new list (null for none).
ResultList* AskMember(Dictionary& dictionary, const SearchRequest& request,
                      const std::string& query)
{
    std::string text;
    if (!WordInRule(request.text, dictionary.Rule(), &text))
        return nullptr;
    if (request.asWord) {
        if (request.byEntryWord) {
            text = dictionary.TypedEntryWord(text.c_str());
            if (text.empty())
                return nullptr;
        }
        return dictionary.EvalWord(request.code.c_str(), text.c_str());
    }
    std::string asked;
    if (!WordInRule(query, dictionary.Rule(), &asked))
        return nullptr;
    return dictionary.RunQuery(asked.c_str());
}

// Collects the member's hits for the search into found (*all: every one, also those past a
// list's text limit); its dictionary, or null when it has none open or cannot answer the
// search (it is then named among those that cannot).
Dictionary* CollectMemberHits(RefDoc& document, const SetMember& member, SearchRequest& request,
                              const std::string& query, RWOrdered* found, long* all)
{
    *all = 0;
    Dictionary* dictionary = member.table->GetDictionary();
    if (dictionary == nullptr)
        return nullptr;
    if (!CanAnswer(*member.description, request, query)) {
        request.cannot.emplace_back(member.description->ref_name().data());
        return nullptr;
    }
    if (request.withForms) {
        // The word and the words it may be a form of, in the member's own language.
        std::string text;
        if (WordInRule(request.text, dictionary->Rule(), &text))
            CollectWordWithForms(document, *dictionary, *member.description, request.code, text,
                                 found, all);
        return dictionary;
    }
    const std::unique_ptr<ResultList> list(AskMember(*dictionary, request, query));
    if (list)
        dictionary->CollectHits(list.get(), 0, found, all);
    return dictionary;
}

// A word of a set's list of words: the first member (in the set's order) that has it, the
// word as that member writes it and its first entry there.
struct FirstHolder {
    HitSource source;
    std::string word;
    std::int32_t entry = 0;
};

// The words of a member's hits, each with its first entry: a word of several entries is
// listed as a heading (no entry) with its entries under it.
std::vector<std::pair<std::string, std::int32_t>> WordsOfHits(const RWOrdered& hits)
{
    std::vector<std::pair<std::string, std::int32_t>> words;
    for (std::size_t i = 0; i < hits.entries(); ++i) {
        const auto* hit = static_cast<const WordItem*>(hits[i]);
        if (hit->sub_item() != 0)
            continue;
        std::int32_t entry = hit->entry_offset();
        if (entry < 0 && i + 1 < hits.entries())
            entry = static_cast<const WordItem*>(hits[i + 1])->entry_offset();
        if (entry > 0)
            words.emplace_back(hit->data(), entry);
    }
    return words;
}

// The set's search as a list of words: every member's words, each once, in the root
// collation's order, as the type-ahead merges them; each word stands for its first entry.
void SearchSetWords(RefDoc& document, SearchRequest& request, const std::string& query,
                    RWOrdered* hits, long* all)
{
    const KQedApp* application = KQedApp::Instance();
    std::map<std::string, FirstHolder> holders;  // by the word as UTF-8
    std::vector<std::string> words;
    // One collection for every member's hits, emptied for each: most members of a large set
    // find nothing, and making and freeing a collection for each of them cost as much as
    // asking them.
    RWOrdered found;
    for (const SetMember& member : document.GetMembers()) {
        found.clear();
        long memberAll = 0;
        Dictionary* dictionary =
            CollectMemberHits(document, member, request, query, &found, &memberAll);
        if (dictionary == nullptr)
            continue;
        const HitSource source{
            application != nullptr ? application->PositionOf(member.description) : -1,
            dictionary->Rule()};
        const bool utf8 = dictionary->Rule() == WordRule::kUnicode;
        const auto memberWords = WordsOfHits(found);
        found.clearAndDestroy();
        for (const auto& [word, entry] : memberWords) {
            std::string key = WordAsUtf8(word, utf8);
            if (holders.emplace(key, FirstHolder{source, word, entry}).second)
                words.push_back(std::move(key));
        }
        if (!memberWords.empty())
            ++request.answered;
        if (report_progress(nullptr, -1) != 0)
            break;
    }
    SortWordsOnce(&words);
    for (const std::string& word : words) {
        const FirstHolder& holder = holders.at(word);
        auto* item = new WordItem(holder.word.c_str());
        item->set_entry_offset(holder.entry);
        hits->insert(item);
        request.sources.push_back(holder.source);
    }
    *all = static_cast<long>(words.size());
}

} // namespace

std::vector<std::string> QueryIndexCodes(const std::string& query)
{
    std::vector<std::string> codes;
    for (std::size_t equals = query.find('='); equals != std::string::npos;
         equals = query.find('=', equals + 1)) {
        std::size_t start = equals;
        while (start > 0 && std::isalnum(static_cast<unsigned char>(query[start - 1])) != 0)
            --start;
        const std::string code = query.substr(start, equals - start);
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

void SearchSet(RefDoc& document, SearchRequest& request, const std::string& query,
               RWOrdered* hits, long* all)
{
    const KQedApp* application = KQedApp::Instance();
    *all = 0;
    request.sources.clear();
    request.answered = 0;
    request.cannot.clear();
    if (request.wordsOnce) {
        SearchSetWords(document, request, query, hits, all);
        return;
    }
    RWOrdered found;  // every member's hits in turn, as above
    for (const SetMember& member : document.GetMembers()) {
        found.clear();
        long memberAll = 0;
        Dictionary* dictionary =
            CollectMemberHits(document, member, request, query, &found, &memberAll);
        if (dictionary == nullptr)
            continue;
        if (found.entries() != 0) {
            // A line naming the member and its count, then its hits.
            const int position =
                application != nullptr ? application->PositionOf(member.description) : -1;
            const std::string name =
                DictionaryWord(member.description->ref_name().data(), WordRule::kUnicode);
            auto* line = new WordItem((name + " (" + std::to_string(memberAll) + ")").c_str());
            line->set_entry_offset(-1);
            line->set_kind(kKindDictionaryName);
            hits->insert(line);
            request.sources.push_back({position, WordRule::kUnicode});
            for (std::size_t i = 0; i < found.entries(); ++i) {
                hits->insert(found[i]);
                request.sources.push_back({position, dictionary->Rule()});
            }
            *all += memberAll;
            ++request.answered;
        }
        if (report_progress(nullptr, -1) != 0)
            break;
    }
}

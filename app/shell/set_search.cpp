// set_search.cpp: a search across the dictionaries of a set.
#include "app/shell/set_search.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/pages/search_request.h"
#include "app/settings/config_dict.h"
#include "app/settings/shown_word.h"
#include "app/shell/kq_app.h"
#include "app/shell/ref_doc.h"
#include "engine/dictionary.h"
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
    for (const SetMember& member : document.GetMembers()) {
        Dictionary* dictionary = member.table->GetDictionary();
        if (dictionary == nullptr)
            continue;
        if (!CanAnswer(*member.description, request, query)) {
            request.cannot.emplace_back(member.description->ref_name().data());
            continue;
        }
        const std::unique_ptr<ResultList> list(AskMember(*dictionary, request, query));
        RWOrdered found;
        long memberAll = 0;
        if (list)
            dictionary->CollectHits(list.get(), 0, &found, &memberAll);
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

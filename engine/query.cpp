// query.cpp: evaluation of the query language: each term is searched through the routine
// table into a new list, and the operators merge the lists in place. The current list
// (what "%" copies) is the asked dictionary's for the length of one RunQuery.
#include "engine/query.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary_state.h"
#include "engine/query_internal.h"
#include "engine/report.h"
#include "engine/resultlist.h"
#include "engine/wordindex.h"

namespace {

using query_internal::ParseStatus;
using query_internal::QueryNode;

constexpr std::uint32_t kQueryBlockSize = 512;
constexpr char kDefaultIndex[] = "va";
constexpr std::size_t kLongestPattern = 255;


std::string strip_blanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::unique_ptr<ResultList> evaluate(DictionaryState& dictionary, const QueryNode& node)
{
    if (node.kind == QueryNode::Kind::Term)
        return std::unique_ptr<ResultList>(eval_term(dictionary, node.term.c_str()));
    std::unique_ptr<ResultList> left = evaluate(dictionary, *node.left);
    const std::unique_ptr<ResultList> right = evaluate(dictionary, *node.right);
    switch (node.kind) {
    case QueryNode::Kind::And:
        and_lists(dictionary, left.get(), right.get());
        break;
    case QueryNode::Kind::Or:
        or_lists(dictionary, left.get(), right.get());
        break;
    case QueryNode::Kind::AndNot:
        and_not_lists(dictionary, left.get(), right.get());
        break;
    case QueryNode::Kind::Term:
        break;
    }
    return left;
}

} // namespace

void RunQuery(DictionaryState& dictionary, ResultList** list, const char* query_text)
{
    std::unique_ptr<QueryNode> tree;
    const ParseStatus status = query_internal::parse_query(query_text, &tree);
    if (status == ParseStatus::Overflow)
        return;
    if (status == ParseStatus::SyntaxError) {
        *list = nullptr;
        return;
    }
    // The caller's list, for the term "%": the dictionary's while its query runs.
    const ResultList*& current = dictionary.query_current;
    const ResultList* const before = current;
    current = *list;
    std::unique_ptr<ResultList> result;
    try {
        result = evaluate(dictionary, *tree);
    } catch (...) {
        current = before;
        throw;
    }
    current = before;
    *list = result.release();   // the caller owns the result
}

QueryFault FindQueryFault(const char* query_text)
{
    std::unique_ptr<QueryNode> tree;
    switch (query_internal::parse_query(query_text, &tree)) {
    case ParseStatus::Ok:
        return QueryFault::kNone;
    case ParseStatus::Overflow:
        return QueryFault::kTooDeep;
    case ParseStatus::SyntaxError:
        break;
    }
    return QueryFault::kNotAQuery;
}

namespace {

// Searches word in the index code into a new list; whole: a word of an index searched by
// its words is looked up as it is, not as a pattern.
ResultList* search_term(DictionaryState& dictionary, const std::string& code,
                        const std::string& word, bool whole)
{
    auto list = std::make_unique<ResultList>();
    // Index words hold at most 79 characters: a longer word is no word of any index, and no
    // look-up, key or scan is run for it, so that a page of text typed or pasted costs what a
    // word does. A pattern may be longer than the words it matches, up to kLongestPattern.
    const bool pattern = !whole && word.find_first_of(kPatternChars) != std::string::npos;
    if (pattern ? word.size() > kLongestPattern : !word_fits(word, dictionary.rules))
        return list.release();
    const RoutineRow* const row = lookup_routine(code.c_str());
    if (row == nullptr) {
        engine_warning("unable to find routine table entry for: " + code);
        return list.release();
    }
    // The term's own buffer, long enough for any head word the normalise routine may
    // put in place of a shorter typed word.
    std::vector<char> buffer(std::max(word.size() + 1, kWordBufferSize), '\0');
    std::copy(word.begin(), word.end(), buffer.begin());
    if (row->normalise != nullptr)
        row->normalise(dictionary, buffer.data(), buffer.size());
    const SearchRoutine search = whole && row->search == search_word ? find_word : row->search;
    if (search != nullptr)
        search(dictionary, list.get(), buffer.data(), row->code, kQueryBlockSize);
    return list.release();   // the caller owns the new list
}

} // namespace

ResultList* eval_term(DictionaryState& dictionary, const char* term_text)
{
    const std::string term = term_text != nullptr ? term_text : "";
    const std::size_t equals = term.find('=');
    const std::string code = equals == std::string::npos ? std::string(kDefaultIndex)
                                                         : strip_blanks(term.substr(0, equals));
    const std::string word =
        strip_blanks(equals == std::string::npos ? term : term.substr(equals + 1));
    if (word == "%") {
        auto list = std::make_unique<ResultList>();
        if (const ResultList* current = dictionary.query_current)
            list->copy_from(*current);
        return list.release(); // the caller owns the new list
    }
    return search_term(dictionary, code, word, false);
}

ResultList* eval_word(DictionaryState& dictionary, const char* index_code, const char* word)
{
    return search_term(dictionary, index_code != nullptr ? index_code : "",
                       word != nullptr ? word : "", true);
}

// set_search.h: a search across the dictionaries of a set ("All dictionaries", a group). Each
// member that can answer it is asked in its own words: the text in its code page (a member
// whose code page cannot hold the text has no such word), an entry word as its own index files
// it; a member without the index the search names cannot answer it. The hits are listed by
// member, in the set's order, each member's under a line that names it and its count; or, for
// the browse page, as one list of the words found, each once, in the type-ahead's order.
#pragma once
#include <string>
#include <vector>

class RefDoc;
struct SearchRequest;
class RWOrdered;

// Runs request (whose query is query, the index code joined to the text) over document's
// members: fills hits (WordItems in each member's code page, the caller's collection) and
// the request's sources (one a hit), answered and cannot (the names of the members that
// cannot answer it); *all gets every hit found, also those past a list's text limit. A
// request for words once (SearchRequest::wordsOnce) gets a line for each word, the first
// entry of the first member that has it, and *all the number of words. Stops between
// members when the user stops the search.
void SearchSet(RefDoc& document, SearchRequest& request, const std::string& query,
               RWOrdered* hits, long* all);

// The index codes a query names ("va=cat & df=dog": va and df).
std::vector<std::string> QueryIndexCodes(const std::string& query);

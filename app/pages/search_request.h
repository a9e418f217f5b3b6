// search_request.h: SearchRequest, one search a page asks for. The page fills in what to
// search and how, and sends the record to its reference document (command 87); the document
// notes its dictionary in it and has the search status window run it; the window puts the
// hits into the record and hands it back to the document (command 88), which gives them to
// the page's notebook (command 93) to list on every page and enter in the history. All of it
// happens while the page's send runs: the record lives on the page's stack.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/pages/search_history.h"
#include "vkocoll/ordered.h"

class SearchNotebook;

struct SearchRequest {
    SearchRequest() = default;
    SearchRequest(const SearchRequest&) = delete;
    SearchRequest& operator=(const SearchRequest&) = delete;
    ~SearchRequest() { DropHits(); }

    // Hands the hits over (the caller owns the collection and its items).
    RWOrdered* TakeHits() { return hits.release(); }
    void DropHits()
    {
        if (hits)
            hits->clearAndDestroy();
        hits.reset();
        sources.clear();
        answered = 0;
    }

    std::string text;   // what to search
    // The index: "" runs text as a query as written; a code whose first byte is 1 stands
    // for the entry-word index "va" (the browse page's patterns); else the index's code.
    std::string code;
    int reference = -1;                    // the document's dictionary, set by the document
    // A document on a set of dictionaries: the set's name (reference is -1), where each hit
    // came from, how many dictionaries had hits, and the names of those that cannot answer
    // the search (they have no such index), all set by the search.
    std::string set;
    std::vector<HitSource> sources;
    int answered = 0;
    std::vector<std::string> cannot;
    std::unique_ptr<RWOrdered> hits;       // WordItems in the engine's order, after the search
    long found = 0;                        // every hit, also those past the list's text limit
    std::vector<std::string> highlights;   // lower-cased words marked in the entries shown
    SearchNotebook* notebook = nullptr;    // where the hits go: the asking page's notebook
    int face = 0;                          // the notebook's face that asked
    int searchType = 0;                    // the chooser's position on that page
    bool quiet = false;                    // nothing found: no note
    // text is one word of the index, not a query: its parentheses, '&', '|', '!' and pattern
    // characters are its own (a head word such as "c&c" or "(tm)").
    bool asWord = false;
    // text asks for a word longer than any word of an index: when nothing is found, the user
    // is told the limit.
    bool overlong = false;
    // On a set: text names an entry word of some dictionaries, each searched under the word
    // its own entry-word index files for it (a dictionary where it names none is not asked).
    bool byEntryWord = false;
    // text is a word as it stands in a text, searched in the entry-word index: each
    // dictionary lists after the entries of the word itself (none when it has none) those of
    // the words it may be a form of in its language ("leaves": "leaf", "leave"), each once.
    bool withForms = false;
    // On a set: the hits are the words found, each once in the order the type-ahead merges
    // the dictionaries' words, each standing for its first entry in the set's order (the
    // browse page's list).
    bool wordsOnce = false;
};

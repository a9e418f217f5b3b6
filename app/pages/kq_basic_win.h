// kq_basic_win.h: KQBasicWin, the basic search page: a word typed is searched under the
// search type chosen, or each word of a comma-separated list in turn. While the user types,
// the hit list shows the words of that search type's index around the typed text and
// selects the best line (type-ahead); Return or choosing a line searches that word. A text
// that names a word of the entry-word index is searched as that word, whatever characters
// it holds: a head word such as "c&c", "(tm)" or "aol!" is no query, nor "foo, bar" a list.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/pages/search_page_win.h"

class KQBasicWin : public SearchPageWin {
public:
    KQBasicWin(SearchNotebook* notebook, short tab, RefDoc* document, EntryPainter* painter);
    ~KQBasicWin() override;

    static const FRM_CTypeInfo* GetStaticTypeInfo();
    const FRM_CTypeInfo* GetRunTimeTypeInfo() const override;

    // Type-ahead for the field's text.
    void TypeAhead();
    // Return or Search: the type-ahead's selected word, else the typed text (also when it
    // holds a wildcard); a text with commas that is no entry word, each of its words.
    void Search() override;
    bool IsPicking() const override { return itIsPicking; }

    // SearchPageWin
    void DoCommand(long command, void* data) override;

protected:
    void EndPicking() override { itIsPicking = false; }

private:
    // The word of the entry-word index that text, without the blanks around it, names in
    // the page's dictionary (engine.h, TypedEntryWord); empty when none, or when that
    // dictionary cannot be opened.
    std::string EntryWordTyped(const std::string& text) const;
    // The entry words that text (a word as it stands in a text: "Häusern", "went", "leaves")
    // may be a form of in the language of its dictionary, on a set of each member ("Haus",
    // "go", "leaf" and "leave"), the one text names itself left out; none when another index
    // is chosen or text holds a pattern character.
    std::vector<std::string> FormWordsTyped(const std::string& text) const;
    // word as the hit list spells it: its first line equal to it, case aside, without a
    // homograph number; word itself when no line is.
    std::string ListedSpelling(const std::string& word) const;
    // The words as listed, each quoted: "a", "b" and "c".
    std::string QuotedWords(const std::vector<std::string>& words) const;
    // Tells the user which of words, those form may be a form of, the search listed: after
    // form's own entries, or without them the first word's entry shown (the field then shows
    // that word) and the others listed.
    void TellForms(const std::string& form, const std::vector<std::string>& words, bool ownEntries);
    // Searches text, which names the entry word word (or, with forms, may name none), as one
    // word: the entry-word index and the searches keyed by its words (anagrams, rhymes ...)
    // take the word as the index files it, the other indexes the text as typed. withForms:
    // the entries of the words it may be a form of follow its own.
    void SearchWord(const std::string& text, const std::string& word, bool quiet,
                    bool withForms = false);

    std::unique_ptr<RWOrdered> itsTyped;   // the type-ahead words, owned
    bool itIsPicking = false;              // the hit list holds the type-ahead's words
};

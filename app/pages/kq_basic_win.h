// kq_basic_win.h: KQBasicWin, the basic search page: a word typed is searched under the
// search type chosen, or each word of a comma-separated list in turn. While the user types,
// the hit list shows the words of that search type's index around the typed text and
// selects the best line (type-ahead); Return or choosing a line searches that word.
#pragma once
#include <memory>
#include <string>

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
    // holds a wildcard); a text with commas, each of its words.
    void Search() override;
    bool IsPicking() const override { return itIsPicking; }

    // SearchPageWin
    void DoCommand(long command, void* data) override;

protected:
    void EndPicking() override { itIsPicking = false; }

private:
    std::unique_ptr<RWOrdered> itsTyped;   // the type-ahead words, owned
    bool itIsPicking = false;              // the hit list holds the type-ahead's words
};

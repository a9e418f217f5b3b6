// browse_win.cpp: the browse page.
#include "app/pages/browse_win.h"

#include "app/pages/basic_match.h"

namespace {

// The base list ends with nullptr, which marks where it stops.
const FRM_CTypeInfo* const kBrowseBases[] = {&frm_type::CFaceWindow, nullptr};
const FRM_CTypeInfo kBrowseType(1024, "BrowseWin", kBrowseBases);

} // namespace

BrowseWin::BrowseWin(SearchNotebook* notebook, short tab, RefDoc* document, EntryPainter* painter)
    : SearchPageWin(notebook, tab, document, painter)
{
    SetKind(kBrowse);
}

const FRM_CTypeInfo* BrowseWin::GetStaticTypeInfo() { return &kBrowseType; }
const FRM_CTypeInfo* BrowseWin::GetRunTimeTypeInfo() const { return &kBrowseType; }

std::string BrowseWin::BrowsePattern(const std::string& text, int position, WordRule rule)
{
    // Empty text or a lone ".", "*" or "?" gives an empty pattern, so nothing is searched.
    if (text.empty() || text == "." || text == "*" || text == "?")
        return {};
    // The "*" goes after the text at position 0 and before it otherwise, then the pattern is
    // lowered by the word rule: "Mat" gives "mat*" at position 0 and "*mat" at position 1.
    return LowerCase(position == 0 ? text + "*" : "*" + text, rule);
}

void BrowseWin::Search()
{
    const std::string pattern = BrowsePattern(GetTypedText(), GetSearchTypePosition(), itsWordRule);
    // Nothing was typed that can be searched, so the focus stays where it is.
    if (pattern.empty())
        return;
    SearchOne(pattern, GetIndexCode(), false);
    // Focus moves to the hit list after the search is run.
    FocusHitList();
}

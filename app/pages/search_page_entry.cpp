// search_page_entry.cpp: what the search pages do with their entry pane: its drawing and
// selections, a link or a word double-clicked in it, and the pop-up that finds a word of it in
// another dictionary.
#include "app/pages/search_page_win.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/display/entry_painter.h"
#include "app/display/kq_list_box.h"
#include "app/display/scroll_view_win.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/ref_doc.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/nctrls.h"
#include "frm/views/cmenubar.h"
#include "frm/views/csubmenu.h"
#include "frm/views/cwindow.h"
#include "resources/menu_tags.h"
#include "vkochar/cp1252.h"
#include "vkochar/letters.h"
#include "vkochar/utf8.h"

namespace {

// Whether a piece of the entry is a word: it holds a word character (vkochar/letters.h) of a
// dictionary's text under rule, UTF-8 under kUnicode, else the code page. The blank between
// two words, or a dash or a quote alone, is none.
bool HoldsAWord(const std::string& text, WordRule rule)
{
    if (rule != WordRule::kUnicode)
        return std::any_of(text.begin(), text.end(), [](char c) {
            return vkochar::cp1252::is_word_character(static_cast<unsigned char>(c));
        });
    for (std::size_t at = 0; at < text.size(); at += vkochar::utf8::step(text, at)) {
        const vkochar::utf8::Char c = vkochar::utf8::decode(text, at);
        if (c.length != 0 && vkochar::is_word_character(c.code))
            return true;
    }
    return false;
}

} // namespace

bool SearchPageWin::FollowLink(const FRM_CPoint& point)
{
    // A link's whole text is the word it leads to, whatever its blanks and characters.
    const std::string target = itsPainter->LinkAt(point.H(), point.V());
    if (target.empty())
        return false;
    if (ChooseSearchType(0))
        itsChooser->Invalidate(itsChooser->GetLocalFrame());
    SearchFor(target);
    return true;
}

void SearchPageWin::ClickOnEntry(const FRM_CPoint& point)
{
    if (FollowLink(point))
        return;
    const std::unique_ptr<WordItem> word = itsPainter->SoundHit(point.H(), point.V());
    if (!word || word->length() == 0)
        return;
    const std::string text = word->data();
    if (text.find_first_of("^$.*?[]()&|!,:-<>") != std::string::npos ||
        !HoldsAWord(text, itsWordRule))
        return;
    if (text == ";SOUND") {
        itsPainter->PlayWordSounds(point.H(), point.V(), &itsDocument->GetKeyTable());
        return;
    }
    // A word of the entry is an entry word: the chooser goes back to its first type.
    if (ChooseSearchType(0))
        itsChooser->Invalidate(itsChooser->GetLocalFrame());
    // A word clicked in the illustration's caption comes back to this page.
    if (text == ";ART") {
        RefDoc::CmdShowIllustration::Send(*itsDocument, *this);
        return;
    }
    if (text == ";TABLE") {
        RefDoc::CmdShowTable::Send(*itsDocument);
        return;
    }
    SearchFor(text);
}

bool SearchPageWin::EntryPopUp(const FRM_CPoint& point)
{
    const std::unique_ptr<WordItem> word = itsPainter->SoundHit(point.H(), point.V());
    if (!word || word->length() == 0)
        return false;
    const std::string text = word->data();
    if (text.find_first_of("^$.*?[]()&|!,:-<>") != std::string::npos || text == ";ART" ||
        text == ";TABLE")
        return false;
    itsPopUpWord = text;
    // The pop-up's items come back to this page (DoMenuCommand).
    FRM_CMenuBar menu(this, menutag::kEntryPopupMenu);
    CmdFillFindIn::Send(*this, menu);
    // The pop-up opens at the word: the point of the pane's own window, scrolled, in the
    // page's.
    s_pnt at{static_cast<std::int16_t>(point.V() + itsEntryPane->ScrollOriginY()),
             static_cast<std::int16_t>(point.H())};
    vko_vobj_translate_points(itsEntryPane->PaneWindow(), GetVKOWindow(), &at, 1);
    menu.DoPopup(FRM_CPoint(at.h, at.v), menutag::kEntryPopup, VKO_POPUP_LEFT_ALIGN);
    return true;
}

void SearchPageWin::FillFindIn(FRM_CMenuBar* menu) const
{
    const std::vector<std::string> names = itsDocument->GetReferenceNames();
    FRM_CSubmenu* popUp = menu->FindSubmenu(menutag::kEntryPopup);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const FRM_CStringRW name(names[i].c_str());
        if (i == 0)
            menu->SetTitle(menutag::kFindIn, name);
        else if (popUp != nullptr)
            popUp->Append(FRM_CMenuItem(name, static_cast<short>(menutag::kFindIn + i), 0, 1));
    }
}

bool SearchPageWin::FindIn(long position)
{
    if (position < 0 || position >= static_cast<long>(itsDocument->GetReferenceNames().size()) ||
        itsPopUpWord.empty())
        return false;
    const configDict* before = itsDocument->GetDescription();
    if (FRM_CWindow* window = HolderWindow())
        MainRefWin::CmdSelectReference::Send(*window, position);
    SearchFor(std::string(itsPopUpWord));
    // Nothing found in the dictionary gone to: the entry of the one left goes too, rather
    // than stand under the new dictionary's title.
    if (itsDocument->GetDescription() != before && itsHitList->GetCount() == 0)
        if (auto* window = dynamic_cast<MainRefWin*>(HolderWindow()))
            window->ClearEntry();
    return true;
}

// The entry pane's drawing, selections and clicks.
bool SearchPageWin::DoPaneCommand(long command, void* data)
{
    switch (command) {
    case kPaneDraw:
        itsPainter->Redraw(itsEntryPane->ScrollOriginY());
        return true;
    case kPaneDrag: {
        const auto* points = PaneDrag::Read(data);
        if (points == nullptr)
            return true;
        const FRM_CPoint& from = (*points)[0];
        const FRM_CPoint& to = (*points)[1];
        // The painter inverts the runs it selects in place; a repaint on top would invert
        // them a second time and hide the selection.
        const bool selected = itsPainter->SelectRange(from.H(), from.V(), to.H(), to.V());
        EnableCopyItem(selected);
        return true;
    }
    case kPaneSelected:
        OfferSelection(*itsPainter);
        return true;
    case kPaneSelectKey:
        if (PaneKeyStep* move = PaneSelectKey::Read(data)) {
            const bool selected = itsPainter->SelectByKey(move->step, &move->end);
            move->found = selected;
            EnableCopyItem(selected);
        }
        return true;
    case kPaneDoubleClick:
        if (const FRM_CPoint* point = PaneDoubleClick::Read(data))
            ClickOnEntry(*point);
        return true;
    case kPaneClick:
        if (PaneClickAt* click = PaneClick::Read(data))
            click->followed = FollowLink(click->point);
        return true;
    case kPaneOtherButton:
        if (const auto* points = PaneOtherButton::Read(data))
            EntryPopUp((*points)[0]);
        return true;
    default:
        return false;
    }
}

void SearchPageWin::EnableCopyItem(bool selected) const
{
    // Edit > Copy (and Ctrl+C) copies what the pane selected, and only then.
    if (FRM_CWindow* window = HolderWindow())
        if (FRM_CMenuBar* bar = window->GetMenuBar())
            bar->SetEnabled(menutag::kCopy, selected ? 1 : 0);
}

// glance_win.cpp: the selection's look-up beside the pointer.
#include "app/shell/glance_win.h"

#include <algorithm>

#include "app/display/entry_painter.h"
#include "app/display/kq_list_box.h"
#include "app/display/not_handled.h"
#include "app/display/scroll_view_win.h"
#include "app/pages/search_page_win.h"
#include "app/pages/search_request.h"
#include "app/settings/shown_word.h"
#include "app/shell/kq_app.h"
#include "app/shell/one_program.h"
#include "app/shell/ref_doc.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/task_window.h"
#include "engine/engine.h"
#include "engine/worditem.h"
#include "frm/controls/nctrls.h"
#include "frm/drawing/cdrawctx.h"
#include "frm/runtime/cglblcls.h"
#include "frm/runtime/cnav.h"
#include "frm/runtime/cdesktop.h"
#include "ruk/static/vkoruk.h"

namespace {

// The one glance: set by Get, read by Existing and Shown, and cleared by the destructor only when
// it is that window, so a later Get makes a new one.
GlanceWin* theGlance = nullptr;

// The window's size, and its parts.
constexpr float kWidth = 460;
constexpr float kHeight = 300;
// The hit list's right edge; Arrange starts the entry pane at kListWidth + kMargin when the list
// shows and at kMargin when it does not.
constexpr float kListWidth = 130;
// Top of the list and the entry pane, below the button row, which ends at 28.
constexpr float kTop = 34;
constexpr float kMargin = 4;
// Its distance from the pointer, so that it covers neither the pointer nor the word below it.
constexpr int kFromPointer = 16;
// How long the pointer may be away from it before it hides.
constexpr std::int32_t kAwayMs = 700;
constexpr long kNoBorderAttributes = 0x800;
// Its edge: a glance is never framed by a window manager, and without one line around it its
// face runs into that of the window below.
constexpr unsigned long kEdge = 0x07000000;

// Its own commands.
constexpr long kCmdBack = 4001;
constexpr long kCmdForward = 4002;
constexpr long kCmdOpen = 4003;
// The E_USER ids of the glance's news (vkobase/app_host.h adds VKO_GLANCE_*).
constexpr std::int32_t kGlanceEvent = 0x544C474C; // "TLGL"

// The index code every Search puts in its request.
constexpr char kEntryWordIndex[] = "va";

} // namespace

// Makes the window only once TaskDocument exists, since the window is made in that document; until
// then it returns null and makes nothing.
GlanceWin* GlanceWin::Get()
{
    if (theGlance == nullptr && TaskDocument() != nullptr)
        theGlance = new GlanceWin();
    return theGlance;
}

GlanceWin* GlanceWin::Existing()
{
    return theGlance;
}

// Null both when no glance was made and when it is hidden (itIsShown false).
GlanceWin* GlanceWin::Shown()
{
    return theGlance != nullptr && theGlance->itIsShown ? theGlance : nullptr;
}

// Builds the window hidden, with a row of Back, Forward, the word and Open above the hit list and
// the entry pane.
GlanceWin::GlanceWin()
    : FRM_CWindow(TaskDocument(), FRM_CRect(0, 0, kWidth, kHeight), FRM_CStringRW("TavlinCD"),
                  kNoBorderAttributes, W_PLAIN, 0, ScreenWindow())
{
    Hide();
    // kGlanceEvent becomes the base of the glance's user event ids; DoUser subtracts it to get the
    // VKO_GLANCE_* value.
    vko_scr_make_glance(GetVKOWindow(), kGlanceEvent);
    itsBack = new FRM_NButton(this, FRM_CRect(kMargin, kMargin, 34, 28), FRM_CStringRW("<"), 0);
    itsBack->SetCommand(kCmdBack);
    itsForward = new FRM_NButton(this, FRM_CRect(38, kMargin, 68, 28), FRM_CStringRW(">"), 0);
    itsForward->SetCommand(kCmdForward);
    // The word's text runs from past Forward to just left of Open, which starts at kWidth - 96.
    itsWordText = new FRM_NText(this, FRM_CRect(76, 8, kWidth - 100, 26), FRM_CStringRW(""), 0);
    itsOpen = new FRM_NButton(this, FRM_CRect(kWidth - 96, kMargin, kWidth - kMargin, 28),
                              FRM_CStringRW("Open"), 0);
    itsOpen->SetCommand(kCmdOpen);
    itsHitList =
        new KQListBox(this, FRM_CRect(kMargin, kTop, kListWidth, kHeight - kMargin));
    itsEntryPane = new ScrollViewWin(TaskDocument(), this,
                                     FRM_CRect(kListWidth + kMargin, kTop, kWidth - kMargin,
                                               kHeight - kMargin));
    // The painter draws into the pane's own window; ShowHit and the pane commands in DoCommand go
    // through it.
    itsPainter = std::make_unique<EntryPainter>(itsEntryPane, itsEntryPane->PaneWindow());
    // Colours come from the preferences only when an application instance exists; otherwise the
    // painter and pane keep their own.
    if (KQedApp* application = KQedApp::Instance()) {
        itsPainter->SetColors(application->GetPrefs());
        itsEntryPane->SetPaneColors(application->GetPrefs().back_color,
                                    application->GetPrefs().text_color);
    }
}

// The leave timer is destroyed first so it cannot fire for this window once it is gone; the hits
// are owned and deleted here.
GlanceWin::~GlanceWin()
{
    StopLeaveTimer();
    itsHits.clearAndDestroy();
    if (theGlance == this)
        theGlance = nullptr;
}

// Acts only for the document it looks up in: it hides and drops the history so Back and Forward
// cannot search a document that is going.
void GlanceWin::Forget(const RefDoc* reference)
{
    if (reference != itsReference)
        return;
    HideGlance();
    itsReference = nullptr;
    itsWords.clear();
    itsAt = 0;
}

// A different document empties the history first. Words are tried in order and the first that
// Search finds is shown. Example: words [a, b, c, d] with itsAt 1 and a new word e gives [a, b,
// e], itsAt 2; if the new word equals the kept last one it is not added twice.
void GlanceWin::LookUp(RefDoc* reference, const std::vector<std::string>& words)
{
    if (reference != itsReference) {
        itsWords.clear();
        itsAt = 0;
    }
    itsReference = reference;
    for (const std::string& word : words) {
        if (!Search(word))
            continue;
        // A new word cuts the words ahead of the one shown, as a browser's history does.
        if (!itsWords.empty())
            itsWords.resize(itsAt + 1);
        if (itsWords.empty() || itsWords.back() != word)
            itsWords.push_back(word);
        itsAt = itsWords.size() - 1;
        ShowMoves();
        ShowNearPointer();
        return;
    }
    // Nothing found: the first word is told in the glance's rule, ASCII when there is no document,
    // and an empty list tells an empty word; the history stays as it was.
    Tell("Not found: " + ShownWord(words.empty() ? std::string() : words.front(),
                                   reference != nullptr ? reference->GetFieldRule()
                                                        : WordRule::kAscii));
}

std::string GlanceWin::GetHeading() const
{
    return itsWordText->GetTitle().data();
}

// Drops the hits and the drawn entry and clears the shown word, so ShowMoves disables Open; the
// entry pane takes the full width.
void GlanceWin::Tell(const std::string& text)
{
    itsHits.clearAndDestroy();
    itsHitList->Clear();
    itsPainter->Reset();
    itsShownWord.clear();
    itsWordText->SetTitle(FRM_CStringRW(text.c_str()));
    Arrange(false);
    ShowMoves();
    ShowNearPointer();
}

// On a set the raw word goes to each dictionary by entry word; on one dictionary TypedEntryWord
// gives the word as indexed, empty when the dictionary does not list it. When no form words exist
// it returns false without searching. The old hits are destroyed only once new ones are found, so
// a failed search leaves the shown entry as it was.
bool GlanceWin::Search(const std::string& word)
{
    if (itsReference == nullptr)
        return false;
    SearchRequest request;
    request.code = kEntryWordIndex;
    request.asWord = true;
    request.quiet = true;
    if (itsReference->IsSet()) {
        // Each dictionary of the set looks the word up in its own words, as a look-up in the
        // main window does: its hits under a line naming it.
        request.text = word;
        request.byEntryWord = true;
    } else {
        Dictionary* dictionary = itsReference->GetDictionary();
        if (dictionary == nullptr)
            return false;
        // The entry word as the index files it (a word typed differing only in case, or
        // under the Unicode rule in accents, finds it).
        request.text = dictionary->TypedEntryWord(word.c_str());
    }
    // A word as it stands in the text that no dictionary lists ("books") is looked up as the
    // words it may be a form of ("book"), each dictionary in its own language.
    const bool asForm =
        itsReference->IsSet() ? !itsReference->NamesEntryWord(word) : request.text.empty();
    if (asForm) {
        if (itsReference->FormWordsOf(word).empty())
            return false;
        request.text = word;
        request.withForms = true;
    }
    RefDoc::CmdSearch::Send(*itsReference, request);
    if (!request.hits || request.hits->entries() == 0)
        return false;
    itsHits.clearAndDestroy();
    // The taken container is deleted here, while its WordItems move into itsHits, which owns them
    // from now on.
    std::unique_ptr<RWOrdered> hits(request.TakeHits());
    for (std::size_t i = 0; i < hits->entries(); ++i)
        itsHits.insert((*hits)[i]);
    itsSources = std::move(request.sources);
    itsShownWord = word;
    const WordRule rule = itsReference->GetFieldRule();
    // One line per hit, in the hits' order, so lines[i] names itsHits[i]; each loop below is
    // bounded by both sizes.
    const std::vector<std::string> lines = SearchPageWin::ListLines(itsHits, itsSources);
    // A form tells the word it is shown as: the first listed, as its entry spells it.
    std::string heading = ShownWord(word, rule);
    // Only for a form. Example: "leaves" whose first non-dictionary line is "leaf" gets the
    // heading "leaves: shown as leaf".
    for (std::size_t i = 0; asForm && i < itsHits.entries() && i < lines.size(); ++i)
        if (static_cast<const WordItem*>(itsHits[i])->kind() != kKindDictionaryName) {
            heading += ": shown as " + ShownWord(lines[i], rule);
            break;
        }
    itsWordText->SetTitle(FRM_CStringRW(heading.c_str()));
    // A single hit shows no list and the entry takes the full width.
    const bool several = itsHits.entries() > 1;
    itsHitList->Suspend();
    itsHitList->Clear();
    if (several)
        itsHitList->AddItems(lines, 0, rule);
    itsHitList->ResumeList();
    Arrange(several);
    // Of the entries, the one spelt as selected comes first when there is one, else the first.
    int shown = -1;
    for (std::size_t i = 0; i < itsHits.entries() && i < lines.size(); ++i) {
        if (static_cast<const WordItem*>(itsHits[i])->entry_offset() < 0)
            continue;
        if (shown < 0)
            shown = static_cast<int>(i);
        if (lines[i] == word) {
            shown = static_cast<int>(i);
            break;
        }
    }
    shown = std::max(shown, 0);
    if (several)
        itsHitList->SelectItem(shown);
    ShowHit(shown);
    return true;
}

// An index outside the hits is ignored.
void GlanceWin::ShowHit(int index)
{
    if (itsReference == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= itsHits.entries())
        return;
    // A line naming a dictionary of a set stands for its first hit.
    auto at = static_cast<std::size_t>(index);
    // From a dictionary's line it steps to the next hit with an entry, but never past the last
    // hit; if that one still has no entry, nothing is drawn.
    while (at + 1 < itsHits.entries() &&
           static_cast<const WordItem*>(itsHits[at])->entry_offset() < 0)
        ++at;
    const auto* word = static_cast<const WordItem*>(itsHits[at]);
    if (word->entry_offset() < 0)
        return;
    // On a set, each hit is drawn by its own dictionary's formatter.
    EntryKeyTable* table = nullptr;
    // A single document formats with its key table only when it has a dictionary; on a set the
    // hit's source names the member, and a hit with no source or no member is not formatted.
    if (!itsReference->IsSet())
        table = itsReference->GetDictionary() != nullptr ? &itsReference->GetKeyTable() : nullptr;
    else if (at < itsSources.size())
        if (const SetMember* member = itsReference->MemberAt(itsSources[at].reference))
            table = member->table.get();
    if (table != nullptr)
        table->FormatEntryText(word, itsPainter.get(), nullptr);
}

// The pane is resized and glued only when its frame changes.
void GlanceWin::Arrange(bool withList)
{
    const FRM_CRect entry(withList ? kListWidth + kMargin : kMargin, kTop, kWidth - kMargin,
                          kHeight - kMargin);
    if (withList)
        itsHitList->Show();
    else
        itsHitList->Hide();
    if (itsEntryPane->GetFrame() != entry) {
        itsEntryPane->Size(entry);
        itsEntryPane->Glue();
    }
    Invalidate(GetLocalFrame());
}

// With no known pointer the glance goes to the middle of the screen. Example: screen right 1280
// and pointer at 1000: left 1016 would end at 1476, so it goes to 1000 - 16 - 460 = 524.
void GlanceWin::ShowNearPointer()
{
    s_pnt pointer{};
    const s_rct screen = SeenScreen();
    if (!vko_scr_pointer_at(&pointer))
        pointer = s_pnt{static_cast<std::int16_t>(screen.bottom / 2),
                        static_cast<std::int16_t>(screen.right / 2)};
    const int width = static_cast<int>(kWidth);
    const int height = static_cast<int>(kHeight);
    // Below and right of the pointer; where the screen ends, above or left of it instead, and
    // never past the screen's edges.
    int left = pointer.h + kFromPointer;
    if (left + width > screen.right)
        left = pointer.h - kFromPointer - width;
    int top = pointer.v + kFromPointer;
    if (top + height > screen.bottom)
        top = pointer.v - kFromPointer - height;
    // The upper bound is never below the screen's left, so on a screen narrower than the glance it
    // sits at the left edge rather than past it; top is bounded the same way.
    left = std::clamp(left, static_cast<int>(screen.left),
                      std::max(static_cast<int>(screen.left), screen.right - width));
    top = std::clamp(top, static_cast<int>(screen.top),
                     std::max(static_cast<int>(screen.top), screen.bottom - height));
    const s_rct placed{static_cast<std::int16_t>(top), static_cast<std::int16_t>(left),
                       static_cast<std::int16_t>(top + height),
                       static_cast<std::int16_t>(left + width)};
    vko_vobj_move(GetVKOWindow(), &placed);
    // Showing again cancels any hide that was pending from the pointer having left.
    StopLeaveTimer();
    itIsShown = true;
    vko_vobj_raise(GetVKOWindow());
    Show();
    Invalidate(GetLocalFrame());
}

// The timer is stopped even when the glance is already hidden.
void GlanceWin::HideGlance()
{
    StopLeaveTimer();
    if (!itIsShown)
        return;
    itIsShown = false;
    Hide();
}

void GlanceWin::ShowMoves()
{
    // A button is enabled or disabled and repainted only when its state changes.
    const auto enable = [](FRM_NButton* button, bool on) {
        if ((button->IsEnabled() != 0) == on)
            return;
        if (on)
            button->Enable();
        else
            button->Disable();
        button->Invalidate(button->GetLocalFrame());
    };
    // Back needs a word before the current one, Forward one after it, and Open a shown word.
    enable(itsBack, itsAt > 0 && !itsWords.empty());
    enable(itsForward, itsAt + 1 < itsWords.size());
    enable(itsOpen, !itsShownWord.empty());
}

// A target outside the history is ignored, and itsAt moves only when Search finds the word; the
// glance stays where it is on screen.
void GlanceWin::Move(int delta)
{
    const long to = static_cast<long>(itsAt) + delta;
    if (to < 0 || static_cast<std::size_t>(to) >= itsWords.size())
        return;
    if (!Search(itsWords[static_cast<std::size_t>(to)]))
        return;
    itsAt = static_cast<std::size_t>(to);
    ShowMoves();
}

// The word and document are taken before hiding; the main window is brought forward both on the
// framework's desktop and through one_program, only when the document has one.
void GlanceWin::OpenInMainWindow()
{
    if (itsReference == nullptr || itsShownWord.empty())
        return;
    const std::string word = itsShownWord;
    RefDoc* reference = itsReference;
    HideGlance();
    RefDoc::CmdLookUp::Send(*reference, word);
    if (MainRefWin* window = reference->GetMainWindow()) {
        if (FRM_CDesktop* desktop = FRM_CObjectRWC::GetG()->GetDesktop())
            desktop->SetFrontWindow(window);
        one_program::BringForward(window->GetVKOWindow());
    }
}

// -1 stands for no timer, so calling it twice is harmless.
void GlanceWin::StopLeaveTimer()
{
    if (itsLeaveTimer >= 0)
        vko_timer_destroy(itsLeaveTimer);
    itsLeaveTimer = -1;
}

void GlanceWin::DoCommand(long command, void* data)
{
    switch (command) {
    case kCmdBack:
        Move(-1);
        return;
    case kCmdForward:
        Move(1);
        return;
    case kCmdOpen:
        OpenInMainWindow();
        return;
    case KQListBox::kCmdLineChosen:
        ShowHit(itsHitList->GetSelectedIndex());
        return;
    case KQListBox::kCmdClear:
        HideGlance();
        return;
    // The pane commands go to the painter: drawing at the pane's scroll origin, laying out again,
    // selecting between the two dragged points, and a key step whose result is written back into
    // data.
    case kPaneDraw:
        itsPainter->Redraw(itsEntryPane->ScrollOriginY());
        return;
    case kPaneRelayOut:
        itsPainter->DrawEntry();
        return;
    case kPaneDrag:
        if (const auto* points = PaneDrag::Read(data))
            itsPainter->SelectRange((*points)[0].H(), (*points)[0].V(), (*points)[1].H(),
                                   (*points)[1].V());
        return;
    case kPaneSelected:
        OfferSelection(*itsPainter);
        return;
    case kPaneSelectKey:
        if (PaneKeyStep* move = PaneSelectKey::Read(data))
            move->found = itsPainter->SelectByKey(move->step, &move->end);
        return;
    default:
        // Framework echoes are swallowed; other commands go to the base window.
        if (!IsFrameworkEcho(command))
            FRM_CWindow::DoCommand(command, data);
    }
}

void GlanceWin::DoKey(const FRM_CKey& key)
{
    // Escape as a plain character hides the glance; every other key goes to the base window.
    if (!key.IsVirtualKey() && key.GetChar() == 27) {
        HideGlance();
        return;
    }
    FRM_CWindow::DoKey(key);
}

void GlanceWin::DoUser(long id, void* data)
{
    // The glance's ids are offset by kGlanceEvent.
    switch (id - kGlanceEvent) {
    case VKO_GLANCE_CLICKED_AWAY:
    case VKO_GLANCE_ESCAPE:
        HideGlance();
        return;
    // Leaving starts a kAwayMs timer only while shown; coming back within that time cancels it, so
    // the glance stays.
    case VKO_GLANCE_POINTER_LEFT:
        StopLeaveTimer();
        if (itIsShown)
            itsLeaveTimer = vko_timer_create(GetVKOWindow(), kAwayMs);
        return;
    case VKO_GLANCE_POINTER_BACK:
        StopLeaveTimer();
        return;
    default:
        FRM_CWindow::DoUser(id, data);
    }
}

void GlanceWin::DoTimer(long timerId)
{
    // Only the leave timer hides the glance; HideGlance also destroys it and resets the id.
    if (timerId == itsLeaveTimer) {
        HideGlance();
        return;
    }
    FRM_CWindow::DoTimer(timerId);
}

// The base draws first and the edge is drawn over it, on the outermost pixels, whose last ones are
// width - 1 and height - 1.
void GlanceWin::Draw(const FRM_CRect& area)
{
    FRM_CWindow::Draw(area);
    FRM_CDrawingContext context(this);
    const float right = GetFrame().Width() - 1;
    const float bottom = GetFrame().Height() - 1;
    context.GetEnv().SetPen(kEdge, 1, PAT_SOLID, P_SOLID);
    context.DrawLine(FRM_CPoint(0, 0), FRM_CPoint(right, 0));
    context.DrawLine(FRM_CPoint(right, 0), FRM_CPoint(right, bottom));
    context.DrawLine(FRM_CPoint(right, bottom), FRM_CPoint(0, bottom));
    context.DrawLine(FRM_CPoint(0, bottom), FRM_CPoint(0, 0));
}

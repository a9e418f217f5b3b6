// Tests of attachments in real windows: the frame's bands around its client, suspended
// arrangement, the attachment window's border and close box, the choice among candidate
// sizes, a bar torn off its edge into a floating window and docked again by the pointer
// (events posted through the base library, pointer trap included), narrowing the frame's
// edges with attachments that may or may not float, and the status bar docked at the bottom.
#include "frm/views/catchfrm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frm/core/cfactmgr.h"
#include "frm/runtime/cfactory.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/catchmnt.h"
#include "frm/views/catchwin.h"
#include "frm/views/cstatatc.h"
#include "frm/views/cstatbar.h"
#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "tests/frm/support/frm_error_capture.h"
#include "ruk/static/vkoruk.h"
#include "vkobase/surface_debug.h"

namespace {

using Frame = FRM_CAttachmentFrame;

// An attachment that may float, as a palette's may.
class FloatingAttachment : public FRM_CAttachment {
public:
    // The base's itIsDetachable flag is set once the base is built.
    // NarrowingTheEdgesFloatsOnlyWhatMayFloat relies on it: this attachment floats when its edge
    // is withdrawn, while a plain FRM_CAttachment stays docked.
    explicit FloatingAttachment(FRM_CView* view) : FRM_CAttachment(view) { itIsDetachable = 1; }
};

// An attachment whose candidate sizes are given.
class SizedAttachment : public FRM_CAttachment {
public:
    // The sizes are taken by value and moved in, so a braced list at the call site becomes this
    // attachment's own copy.
    SizedAttachment(FRM_CView* view, std::vector<FRM_CRect> sizes)
        : FRM_CAttachment(view), itsSizes(std::move(sizes))
    {
    }
    // Rebuilds itsFitSizes from the stored candidates on every call, so the returned reference
    // stays valid only until the next call. The candidates go through FrmInsertFitSize, which
    // decides their order in the list.
    const std::vector<FRM_CRect>& GetAllFitSizes() override
    {
        // Without the clear, each call would insert the same candidates again and the list would
        // grow by three each time.
        itsFitSizes.clear();
        for (const FRM_CRect& size : itsSizes)
            FrmInsertFitSize(itsFitSizes, size);
        return itsFitSizes;
    }

private:
    // The candidates in the order the test gave them. GetAllFitSizes derives the fit list from
    // these.
    std::vector<FRM_CRect> itsSizes;
};

// Each test gets a fresh 400 x 300 window with an attachment frame built in SetUp. The helpers
// below create bars, dock them and feed pointer events through the base library.
class AttachmentTest : public frmtest::AppFixture {
protected:
    // The base fixture runs first, so the application exists before any window or frame is made.
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow("attach", 400, 300);
        // ATTACH_ALL lets every edge accept bars until a test narrows the frame with
        // SetAttachmentPoints.
        itsFrame = new Frame(itsWindow, Frame::ATTACH_ALL);
    }

    // A bare view at the origin of the test window. Its attachment window adds a 4 px border on
    // each side, so a 100 x 20 bar becomes 108 x 28 once docked.
    FRM_CView* Bar(float width = 100, float height = 20, const char* title = "Tools")
    {
        return new FRM_CView(itsWindow, FRM_CRect(0, 0, width, height), FRM_CStringRW(title));
    }

    // A bar docked at an edge, draggable onto the frame, deleted when its window closes.
    FRM_CAttachment* Docked(Frame::AttachmentPoint edge, float width = 100, float height = 20)
    {
        // The order matters: initialise, make the frame a sink of the attachment, and only then
        // attach. Attach arranges the frame at once, so the client has already shrunk when Docked
        // returns.
        auto* attachment = new FRM_CAttachment(Bar(width, height));
        attachment->IAttachment(1);
        attachment->RegisterSink(itsFrame, 0);
        attachment->Attach(itsFrame, edge);
        return attachment;
    }

    // Posts one pointer event to a base-library window and processes the pending events straight
    // away. The handler therefore runs before Mouse returns, and the caller can check state on the
    // next line.
    static void Mouse(WINDOW target, e_event type, float h, float v)
    {
        EVENT event{};
        event.type = type;
        // s_pnt takes the vertical coordinate first, so h and v are swapped into its field order
        // here. Both are cut to int16_t, which drops any fraction.
        event.v.mouse.where = s_pnt{static_cast<int16_t>(v), static_cast<int16_t>(h)};
        vkov_test_post_event(target, &event);
        vkok_app_process_pending_events();
    }

    // Presses at a point of the attachment's window, moves through the frame window's points
    // and releases at the last one (the drag traps the pointer in the attachment's window).
    void Drag(const FRM_CAttachment* attachment, FRM_CPoint press, std::vector<FRM_CPoint> path)
    {
        // The press must reach the attachment's own window to start the drag. The moves and the
        // release then go to the frame's window, in that window's coordinates.
        Mouse(attachment->GetInternalWindow()->GetVKOWindow(), E_MOUSE_DOWN, press.H(), press.V());
        for (const FRM_CPoint& p : path)
            Mouse(itsWindow->GetVKOWindow(), E_MOUSE_MOVE, p.H(), p.V());
        // path.back() needs at least one point, so every caller passes a non-empty path.
        Mouse(itsWindow->GetVKOWindow(), E_MOUSE_UP, path.back().H(), path.back().V());
    }

    // The same handle Drag presses on. Tests that post events one at a time use it to stop between
    // moves and inspect the outline.
    static WINDOW HandleOf(const FRM_CAttachment* attachment)
    {
        return attachment->GetInternalWindow()->GetVKOWindow();
    }

    // The client subview's rectangle in the frame's coordinates. The band tests read it to see how
    // much room the docked bars leave.
    FRM_CRect Client() const { return itsFrame->GetClientSubview()->GetFrame(); }

    FRM_CWindow* itsWindow = nullptr;
    Frame* itsFrame = nullptr;
};

// Worked numbers: a 100 x 20 bar in a 4 px border is 108 x 28. Docked at the bottom of a 300-high
// frame it runs from 272 to 300, and the client stops at 271.
TEST_F(AttachmentTest, BandsPackAroundTheClient)
{
    EXPECT_EQ(Client(), FRM_CRect(0, 0, 400, 300)) << "no attachments: the whole frame";

    // A 100 x 20 bar's window is 108 x 28; the bottom band is one pixel off the client.
    FRM_CAttachment* bottom = Docked(Frame::ATTACH_BOTTOM);
    EXPECT_EQ(Client(), FRM_CRect(0, 0, 400, 300 - 29));
    // The bottom bar keeps its own 108 px width; the band does not stretch it across the frame.
    EXPECT_EQ(bottom->GetSize(), FRM_CRect(0, 272, 108, 300));
    EXPECT_EQ(bottom->GetView()->GetFrame(), FRM_CRect(4, 4, 104, 24)) << "inside the border";

    // Top bars: no separating pixel outside the task window. A new bar comes in from above
    // the band, so it is packed first; the one pushed past the band's end wraps to a new row.
    FRM_CAttachment* a = Docked(Frame::ATTACH_TOP, 180);
    // 180 + 8 of border gives the 188 px width.
    EXPECT_EQ(a->GetSize(), FRM_CRect(0, 0, 188, 28));
    FRM_CAttachment* b = Docked(Frame::ATTACH_TOP, 180);
    EXPECT_EQ(b->GetSize(), FRM_CRect(0, 0, 188, 28));
    // The new bar takes x 0, so a moves over by one bar width, to 188..376.
    EXPECT_EQ(a->GetSize(), FRM_CRect(188, 0, 376, 28)) << "keeps to the right of the new one";
    FRM_CAttachment* c = Docked(Frame::ATTACH_TOP, 180);
    EXPECT_EQ(c->GetSize(), FRM_CRect(0, 0, 188, 28));
    EXPECT_EQ(b->GetSize(), FRM_CRect(188, 0, 376, 28));
    // After c is placed at 0 and b at 188, a would need 376..564, which is past the 400 px band.
    // It drops to the row whose top is the lowest bottom, 28, and keeps its left of 188.
    EXPECT_EQ(a->GetSize(), FRM_CRect(188, 28, 376, 56)) << "wraps at the lowest bottom";
    // Two 28 px rows with no separating pixel: the client starts at 56.
    EXPECT_EQ(Client().Top(), 56);

    // The side bands fill the strip between top and bottom.
    FRM_CAttachment* right = Docked(Frame::ATTACH_RIGHT, 20, 100);
    // A 20 x 100 bar is 28 x 108 with its border, so it runs from 400 - 28 = 372 across. It starts
    // at 56, under the top rows, and ends at 56 + 108 = 164.
    EXPECT_EQ(right->GetSize(), FRM_CRect(372, 56, 400, 164));
    // The right band leaves one pixel, so the client ends at 371. Its bottom is still 271 from the
    // bottom bar.
    EXPECT_EQ(Client(), FRM_CRect(0, 56, 371, 271));
    // Five: the bottom bar, a, b, c and the right bar.
    EXPECT_EQ(itsFrame->GetAttachments().size(), 5U);
}

// Suspensions nest. Docking while suspended moves nothing, and only the Resume that brings the
// count back to zero arranges the bands.
TEST_F(AttachmentTest, SuspendedArrangementRunsOnceAtTheLastResume)
{
    itsFrame->Suspend();
    itsFrame->Suspend();
    FRM_CAttachment* bar = Docked(Frame::ATTACH_BOTTOM);
    EXPECT_EQ(Client(), FRM_CRect(0, 0, 400, 300)) << "nothing moves while suspended";
    itsFrame->Resume();
    EXPECT_EQ(Client().Bottom(), 300);
    itsFrame->Resume();
    EXPECT_EQ(Client().Bottom(), 271);
    EXPECT_EQ(bar->GetSize().Top(), 272);
    // A Resume at a count of zero does not push it negative. The single Suspend below then reads
    // as suspended.
    itsFrame->Resume();   // one too many: nothing
    EXPECT_EQ(itsFrame->IsSuspended(), 0);
    itsFrame->Suspend();
    EXPECT_EQ(itsFrame->IsSuspended(), 1) << "the count stayed at 0";
    // Restores the balance so the frame is not left suspended.
    itsFrame->Resume();
}

// The candidates are 500 x 30, 180 x 90 and 260 x 60. With limit 0, a width picks the widest
// candidate not wider than it, and the narrowest when none fits: 300 gives 260, 100 gives 180. A
// height picks the tallest not taller than it: 70 gives 260, 50 gives 500. The rows with a limit
// fix their results only as the table lists them.
TEST_F(AttachmentTest, CandidateSizesForAWidthOrAHeight)
{
    SizedAttachment sized(Bar(), {{0, 0, 500, 30}, {0, 0, 180, 90}, {0, 0, 260, 60}});
    struct Case {
        bool byWidth;
        float length;
        float limit;
        float wantedWidth;
    };
    const Case cases[] = {
        {true, 300, 0, 260}, {true, 200, 0, 180}, {true, 100, 0, 180}, {true, 600, 0, 500},
        {true, 600, 100, 180}, {true, 300, 70, 260}, {true, 600, 50, 500},
        {false, 70, 0, 260},  {false, 50, 0, 500}, {false, 100, 0, 180}, {false, 20, 300, 260},
    };
    for (const Case& c : cases) {
        const FRM_CRect got = c.byWidth ? sized.GetFitSizeFromWidth(c.length, c.limit)
                                        : sized.GetFitSizeFromHeight(c.length, c.limit);
        EXPECT_EQ(got.Width(), c.wantedWidth)
            << (c.byWidth ? "width " : "height ") << c.length << " limit " << c.limit;
    }
    // The aspects are 500/30 ≈ 16.7, 180/90 = 2 and 260/60 ≈ 4.3. For 4:1 the closest is 4.3, the
    // 260-wide candidate.
    EXPECT_EQ(sized.GetFitSize(4, 1).Width(), 260) << "nearest aspect";
    // The combined value ATTACH_ALL and the empty value ATTACH_NONE both give an empty rectangle.
    // The single edge ATTACH_TOP gives the 260-wide candidate.
    EXPECT_TRUE(sized.GetSizeToFitAttachmentPoint(itsFrame, Frame::ATTACH_ALL).IsEmpty());
    EXPECT_TRUE(sized.GetSizeToFitAttachmentPoint(itsFrame, Frame::ATTACH_NONE).IsEmpty());
    EXPECT_EQ(sized.GetSizeToFitAttachmentPoint(itsFrame, Frame::ATTACH_TOP).Width(), 260);
}

TEST_F(AttachmentTest, TheWindowsBorderAndClientRectangles)
{
    // Untitled, the 100 x 20 view grows by 4 px on each side to 108 x 28. With a title it reaches
    // 108 x 43, so the title bar adds 15 px.
    EXPECT_EQ(FRM_CAttachmentWindow::GetBorderSize(FRM_CRect(0, 0, 100, 20), 0, nullptr),
              FRM_CRect(0, 0, 108, 28));
    EXPECT_EQ(FRM_CAttachmentWindow::GetBorderSize(FRM_CRect(0, 0, 100, 20), 1, nullptr),
              FRM_CRect(0, 0, 108, 43));
    FRM_CAttachment* bar = Docked(Frame::ATTACH_TOP);
    FRM_CAttachmentWindow* window = bar->GetInternalWindow();
    ASSERT_NE(window, nullptr);
    // A docked bar's window has the frame's window as its command window.
    EXPECT_EQ(window->GetCommandWindow(), itsWindow);
    EXPECT_EQ(window->HasTitle(), 0) << "docked: no title";
    // Popping up over the window the bar already lives in keeps the existing attachment window
    // instead of building a new one.
    bar->Popup(itsWindow, 1);
    EXPECT_EQ(bar->GetInternalWindow(), window) << "popped up over the same window: reused";
    // A 108 x 43 titled size. The client rectangle below is the 100 x 20 view at x 4 and y 4 + 15
    // = 19.
    bar->SetSize(FRM_CRect(50, 50, 158, 93));
    EXPECT_EQ(window->GetClientRect(), FRM_CRect(4, 19, 104, 39));
    EXPECT_EQ(bar->GetSize(), FRM_CRect(50, 50, 158, 93)) << "popped up: in the window's terms";
    // The test deletes the bar itself, after its last use.
    delete bar;
}

TEST_F(AttachmentTest, APopupAtAPointAndWhatIsSetOnItsAttachment)
{
    // The attachment is not docked. It is registered with the frame and then popped up as a titled
    // window at (40, 50).
    auto* attachment = new FRM_CAttachment(Bar(100, 20, "Tools"));
    attachment->IAttachment(1);
    attachment->RegisterSink(itsFrame, 0);
    attachment->PopupAtPoint(itsWindow, FRM_CPoint(40, 50), 1);
    EXPECT_EQ(attachment->GetState(), FRM_CAttachment::AS_POPUP);
    FRM_CAttachmentWindow* window = attachment->GetInternalWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->HasTitle(), 1);
    EXPECT_EQ(window->IsVisible(), 1);
    EXPECT_EQ(attachment->GetSize().Left(), 40);
    EXPECT_EQ(attachment->GetSize().Top(), 50);
    // Taller than the 20 px view, because the titled window includes the title bar above it.
    EXPECT_GT(attachment->GetSize().Height(), 20) << "room for the title bar";

    EXPECT_STREQ(attachment->GetTitle().data(), "Tools");
    attachment->SetTitle(FRM_CStringRW("Shapes"));
    EXPECT_STREQ(attachment->GetTitle().data(), "Shapes");
    // SetTitle reaches the view as well as the attachment.
    EXPECT_STREQ(attachment->GetView()->GetTitle().data(), "Shapes");

    EXPECT_EQ(attachment->IsDraggable(), 1);
    // SetDragging toggles the value IsDraggable reports.
    attachment->SetDragging(0);
    EXPECT_EQ(attachment->IsDraggable(), 0);
    attachment->SetDragging(1);
    EXPECT_EQ(attachment->IsDraggable(), 1);

    // Only the recorded edge is read back; nothing here checks that the popup moves.
    attachment->SetAttachmentPoint(Frame::ATTACH_RIGHT);
    EXPECT_EQ(attachment->GetAttachmentPoint(), Frame::ATTACH_RIGHT);
    delete attachment;
}

// The tear-off flag is static, so it is shared by every attachment. While it is set, TearOff
// returns 0 and leaves the attachment not dragging. Once it is cleared, TearOff sets it again, and
// the release in DoUp clears it.
TEST_F(AttachmentTest, OneTearOffAtATimeAndNoCopies)
{
    auto* attachment = new FRM_CAttachment(Bar(100, 20, "Tools"));
    attachment->IAttachment(1);
    attachment->RegisterSink(itsFrame, 0);
    attachment->PopupAtPoint(itsWindow, FRM_CPoint(40, 50), 0);

    FRM_CAttachment::SetTearingOff(1);
    EXPECT_EQ(FRM_CAttachment::IsTearingOff(), 1);
    EXPECT_EQ(attachment->TearOff(), 0) << "another tear-off runs";
    EXPECT_EQ(attachment->IsDragging(), 0);
    FRM_CAttachment::SetTearingOff(0);
    EXPECT_EQ(FRM_CAttachment::IsTearingOff(), 0);
    ASSERT_EQ(attachment->TearOff(), 1);
    EXPECT_EQ(FRM_CAttachment::IsTearingOff(), 1);
    FRM_CPoint where(60, 60);
    short button = 1;
    short shift = 0;
    short control = 0;
    // DoUp takes its arguments by non-const reference, so they live in named locals.
    attachment->DoUp(where, button, shift, control);
    EXPECT_EQ(FRM_CAttachment::IsTearingOff(), 0) << "the release ends it";
    EXPECT_EQ(attachment->IsDragging(), 0);
    delete attachment;

    // The capture has to exist before the copy so the copy's report is caught.
    FrmErrorCapture errors;
    const FRM_CAttachment plain(Bar(50, 20, "Plain"));
    {
        // The inner scope destroys the copy before the reports are taken.
        const FRM_CAttachment copy(plain);
    }
    const std::vector<FrmReport> reports = errors.Take();
    ASSERT_EQ(reports.size(), 1U) << "copying an attachment is refused";
    EXPECT_EQ(reports[0].code, 0);
    // One report, code 0, from the catchmnt source file.
    EXPECT_EQ(reports[0].file, "catchmnt");
}

// A frame whose attachments a test may take off directly.
class OpenFrame : public Frame {
public:
    using Frame::Frame;
    using Frame::RemoveAttachment;
};

// A view that counts its drawings.
class CountingView : public FRM_CView {
public:
    using FRM_CView::FRM_CView;
    // Counts every drawing and then draws as usual, so the test can tell whether the far view was
    // repainted.
    void Draw(const FRM_CRect& theClip) override
    {
        ++itsDraws;
        FRM_CView::Draw(theClip);
    }
    int itsDraws = 0;
};

// A 20 px bar on the left is removed and the client grows left over its strip. With an opaque
// client only that strip is redrawn, so the far view at x 300..380 is not drawn again. Without
// opacity the far view is drawn too.
TEST_F(AttachmentTest, AnOpaqueClientIsRedrawnOnlyWhereItNewlyCovers)
{
    // A bar leaves the left edge: the client grows leftwards over the strip it held.
    for (short opaque : {0, 1}) {
        SCOPED_TRACE(opaque);
        // A new window on each pass keeps the two passes' drawings apart.
        FRM_CWindow* window = NewWindow("opaque", 400, 300);
        auto* frame = new OpenFrame(window, Frame::ATTACH_ALL);
        frame->HasOpaqueClientSubview(opaque);
        auto* far = new CountingView(frame->GetClientSubview(), FRM_CRect(300, 100, 380, 200),
                                     FRM_CStringRW("far"));
        auto* attachment = new FRM_CAttachment(
            new FRM_CView(window, FRM_CRect(0, 0, 20, 100), FRM_CStringRW("bar")));
        attachment->IAttachment(1);
        attachment->Attach(frame, Frame::ATTACH_LEFT);
        // Checks that the bar really pushed the client right; otherwise the removal would change
        // nothing and the check below would prove nothing.
        ASSERT_GT(frame->GetClientSubview()->GetFrame().Left(), 0);
        // Lets the docking's drawings finish before the counter is zeroed, so only the removal's
        // drawings are counted.
        vkok_app_process_pending_events();
        far->itsDraws = 0;

        // Removing the attachment does not delete it; the test deletes it at the end of the pass.
        frame->RemoveAttachment(attachment, 1);
        vkok_app_process_pending_events();
        EXPECT_EQ(frame->GetClientSubview()->GetFrame().Left(), 0);
        EXPECT_EQ(far->itsDraws > 0, opaque == 0);
        delete attachment;
    }
}

// A frame over a 200 x 100 region at (10, 20). Its client lies at the frame's own origin and fills
// the region.
TEST_F(AttachmentTest, AFrameInARegionAndItsCopies)
{
    auto* inner = new Frame(itsWindow, FRM_CRect(10, 20, 210, 120), Frame::ATTACH_TOP);
    EXPECT_EQ(inner->GetFrame(), FRM_CRect(10, 20, 210, 120));
    EXPECT_EQ(inner->GetClientSubview()->GetFrame(), FRM_CRect(0, 0, 200, 100));
    EXPECT_EQ(inner->GetClientSubview()->GetGlue(), 0xFFFFFFFFUL);
    EXPECT_EQ(inner->GetAttachmentPoints(), Frame::ATTACH_TOP);
    inner->HasOpaqueClientSubview(1);
    auto* docked = new FRM_CAttachment(Bar());
    docked->IAttachment(1);
    docked->Attach(inner, Frame::ATTACH_TOP);
    ASSERT_EQ(inner->GetAttachments().size(), 1U);

    // A copy: the same place and edges, its own client, no attachments.
    auto* copy = new Frame(*inner);
    EXPECT_EQ(copy->GetFrame(), inner->GetFrame());
    EXPECT_EQ(copy->GetAttachmentPoints(), Frame::ATTACH_TOP);
    ASSERT_NE(copy->GetClientSubview(), nullptr);
    EXPECT_NE(copy->GetClientSubview(), inner->GetClientSubview());
    EXPECT_EQ(copy->GetClientSubview()->GetFrame(), FRM_CRect(0, 0, 200, 100));
    EXPECT_TRUE(copy->GetAttachments().empty());

    // Assignment takes the edges; attachments and client stay.
    FRM_CSubview* client = inner->GetClientSubview();
    *inner = *new Frame(itsWindow, FRM_CRect(0, 0, 50, 50), Frame::ATTACH_BOTTOM);
    // Assignment takes the other frame's edges only. The client pointer and the one docked
    // attachment stay as they were.
    EXPECT_EQ(inner->GetAttachmentPoints(), Frame::ATTACH_BOTTOM);
    EXPECT_EQ(inner->GetClientSubview(), client);
    EXPECT_EQ(inner->GetAttachments().size(), 1U);
}

TEST_F(AttachmentTest, ANewClientTakesTheOldOnesPlaceAndViews)
{
    // The top bar makes the client's place differ from the whole frame, so the check that the new
    // client takes that place means something.
    FRM_CAttachment* docked = Docked(Frame::ATTACH_TOP);
    (void)docked;
    FRM_CSubview* old = itsFrame->GetClientSubview();
    const FRM_CRect place = old->GetFrame();
    auto* child = new FRM_CView(old, FRM_CRect(5, 5, 50, 25), FRM_CStringRW("child"));
    auto* client = new FRM_CSubview(itsWindow, FRM_CRect(0, 0, 10, 10));

    // The new client, first made at 10 x 10, takes the old one's rectangle and glue, becomes a
    // child of the frame, and adopts the old client's child views.
    itsFrame->SetClientSubview(client);
    EXPECT_EQ(itsFrame->GetClientSubview(), client);
    EXPECT_EQ(client->GetEnclosure(), itsFrame);
    EXPECT_EQ(client->GetFrame(), place);
    EXPECT_EQ(client->GetGlue(), 0xFFFFFFFFUL);
    EXPECT_EQ(child->GetEnclosure(), client);

    // Glued all round: the window's new size reaches it.
    itsWindow->DoSize(FRM_CRect(0, 0, 500, 400));
    // Because of its glue the client follows the window's new size to 500 x 400, even with a bar
    // docked above it.
    EXPECT_EQ(client->GetFrame().Right(), 500);
    EXPECT_EQ(client->GetFrame().Bottom(), 400);
}

TEST_F(AttachmentTest, AFloatingWindowMadeForAnAttachmentAlone)
{
    auto* attachment = new FRM_CAttachment(Bar(100, 20, "Tools"));
    // A floating window built from an attachment alone, with no command window. It is titled with
    // the view's title and is a plain base-library window.
    auto* window = new CWin95AttachmentWindow(attachment, 1);
    ASSERT_NE(window->GetVKOWindow(), nullptr);
    EXPECT_EQ(window->GetCommandWindow(), nullptr) << "it floats at top level";
    EXPECT_EQ(window->GetAttachment(), attachment);
    EXPECT_EQ(window->HasTitle(), 1);
    EXPECT_STREQ(window->GetTitle().data(), "Tools");
    EXPECT_EQ(window->GetVKOType(), W_PLAIN);
    EXPECT_EQ(vko_vobj_get_parent(window->GetVKOWindow()),
              reinterpret_cast<WINDOW>(vko_vobj_get_attr(NULL_WIN, 301)))
        << "a child of the task window";
    EXPECT_EQ(window->GetTitleColor(), 0x08404040UL);
    // Close reports success. The pending events are processed before the attachment is deleted.
    EXPECT_EQ(window->Close(), 1);
    vkok_app_process_pending_events();
    delete attachment;
}

TEST_F(AttachmentTest, ABarTornOffItsEdgeFloatsAndDocksAgain)
{
    FRM_CAttachment* bar = Docked(Frame::ATTACH_TOP);
    FRM_CAttachmentWindow* window = bar->GetInternalWindow();
    // 28 is the top bar's height, border included.
    ASSERT_EQ(Client().Top(), 28);

    // Pressed on its bare area and dropped in the middle: it floats over the window, titled,
    // where the outline was, and the client takes the whole frame again.
    Drag(bar, {50, 10}, {{60, 14}, {150, 120}, {200, 150}});
    EXPECT_EQ(bar->GetState(), FRM_CAttachment::AS_POPUP);
    EXPECT_EQ(bar->GetInternalWindow(), window);
    EXPECT_EQ(window->HasTitle(), 1);
    EXPECT_EQ(itsFrame->GetAttachments().size(), 0U);
    EXPECT_EQ(Client(), FRM_CRect(0, 0, 400, 300));
    EXPECT_EQ(bar->GetSize(), FRM_CRect(150, 140, 258, 183)) << "the outline's place";
    EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr) << "the drag released the pointer";

    // Dragged by its title bar to the left edge: docked there, untitled, the client beside it.
    Drag(bar, {60, 8}, {{61, 9}, {100, 150}, {3, 150}});
    EXPECT_EQ(bar->GetState(), FRM_CAttachment::AS_ATTACHED);
    EXPECT_EQ(bar->GetAttachmentPoint(), Frame::ATTACH_LEFT);
    EXPECT_EQ(window->HasTitle(), 0);
    EXPECT_EQ(bar->GetSize().Left(), 0);
    EXPECT_EQ(Client().Left(), bar->GetSize().Right());
    EXPECT_EQ(Client().Top(), 0);
    // Once the drop is done, the frame reports ATTACH_ALL as the last drag edge.
    EXPECT_EQ(itsFrame->GetLastDragAttachmentPoint(), Frame::ATTACH_ALL);
}

TEST_F(AttachmentTest, ADropOnAFreeSpotOfItsOwnEdgeStaysThereAndOnAnotherBarRepacks)
{
    FRM_CAttachment* bar = Docked(Frame::ATTACH_TOP);
    // Held 10 px in, dropped further right along the band: it stays where it was dropped.
    Drag(bar, {10, 10}, {{12, 12}, {200, 12}, {250, 12}});
    EXPECT_EQ(bar->GetAttachmentPoint(), Frame::ATTACH_TOP);
    EXPECT_EQ(bar->GetSize(), FRM_CRect(240, 0, 348, 28));
    EXPECT_EQ(Client().Top(), 28);

    // A second bar packs in from the left; dropping the first onto it repacks the band.
    FRM_CAttachment* other = Docked(Frame::ATTACH_TOP);
    // The new bar packs at x 0 and leaves the first bar where it was dropped.
    EXPECT_EQ(other->GetSize(), FRM_CRect(0, 0, 108, 28));
    EXPECT_EQ(bar->GetSize(), FRM_CRect(240, 0, 348, 28)) << "kept its place";
    // Released at 40, over the other bar, the band is repacked so the two no longer overlap.
    Drag(bar, {10, 10}, {{12, 12}, {100, 12}, {40, 12}});
    EXPECT_EQ(bar->GetSize().Top(), 0);
    EXPECT_GE(bar->GetSize().Left(), other->GetSize().Right()) << "no overlap after repacking";
}

TEST_F(AttachmentTest, AnOutlineDrawnTwiceLeavesTheWindowAsItWas)
{
    FRM_CAttachment* bar = Docked(Frame::ATTACH_TOP);
    // Draws the whole window first, so the surface holds the window's own pixels before any
    // outline is drawn.
    itsWindow->DoDraw(FRM_CObjectRWC::GetG()->GetMAXRect());
    WINDOW handle = itsWindow->GetVKOWindow();
    // A pixel read before any outline. Later it is compared with a point on the outline's left
    // side.
    const unsigned before = vkov_debug_surface_pixel(handle, 150, 140);
    // The press and two moves: the second move draws the floating outline around (200, 150).
    Mouse(HandleOf(bar), E_MOUSE_DOWN, 50, 10);
    Mouse(handle, E_MOUSE_MOVE, 60, 14);
    Mouse(handle, E_MOUSE_MOVE, 200, 150);
    // Away from every edge the outline is a floating one: no edge.
    EXPECT_EQ(itsFrame->GetLastDragAttachmentPoint(), Frame::ATTACH_NONE);
    const FRM_CRect outline = itsFrame->GetLastDragRect();
    EXPECT_NE(vkov_debug_surface_pixel(handle, static_cast<int>(outline.Left()) + 1,
                                       static_cast<int>(outline.Top()) + 20),
              before) << "the outline shows";
    // Moving over the top band switches to a docked outline. The test then expects the floating
    // outline's pixels to match the earlier reading again.
    Mouse(handle, E_MOUSE_MOVE, 200, 10);   // over the top band: a docked outline
    EXPECT_EQ(itsFrame->GetLastDragAttachmentPoint(), Frame::ATTACH_TOP);
    EXPECT_EQ(vkov_debug_surface_pixel(handle, static_cast<int>(outline.Left()) + 1,
                                       static_cast<int>(outline.Top()) + 20),
              before) << "the floating outline is gone";
    Mouse(handle, E_MOUSE_MOVE, 5, 150);    // the left edge
    EXPECT_EQ(itsFrame->GetLastDragAttachmentPoint(), Frame::ATTACH_LEFT);
    // The release docks the bar on the edge the last outline showed.
    Mouse(handle, E_MOUSE_UP, 5, 150);
    EXPECT_EQ(bar->GetAttachmentPoint(), Frame::ATTACH_LEFT);
}

TEST_F(AttachmentTest, ForbiddenEdgesNeverShowADockedOutline)
{
    FRM_CAttachment* bar = Docked(Frame::ATTACH_TOP);
    // Only the top and bottom accept bars. The moves near the left and right edges, at h 1, 2, 398
    // and 399, must report no edge.
    itsFrame->SetAttachmentPoints(static_cast<Frame::AttachmentPoint>(Frame::ATTACH_TOP |
                                                                      Frame::ATTACH_BOTTOM));
    WINDOW handle = itsWindow->GetVKOWindow();
    Mouse(HandleOf(bar), E_MOUSE_DOWN, 50, 10);
    Mouse(handle, E_MOUSE_MOVE, 60, 14);
    for (float h : {2.0F, 1.0F, 398.0F, 399.0F}) {
        Mouse(handle, E_MOUSE_MOVE, h, 150);
        EXPECT_EQ(itsFrame->GetLastDragAttachmentPoint(), Frame::ATTACH_NONE) << h;
    }
    // At v 297, close to the bottom of the 300 px frame, the bottom edge is allowed and shows.
    Mouse(handle, E_MOUSE_MOVE, 200, 297);
    EXPECT_EQ(itsFrame->GetLastDragAttachmentPoint(), Frame::ATTACH_BOTTOM);
    Mouse(handle, E_MOUSE_UP, 200, 297);
    EXPECT_EQ(bar->GetAttachmentPoint(), Frame::ATTACH_BOTTOM);
    EXPECT_EQ(bar->GetSize().Bottom(), 300);
}

TEST_F(AttachmentTest, NarrowingTheEdgesFloatsOnlyWhatMayFloat)
{
    FrmErrorCapture errors;
    // A plain attachment and a floating one, both on the left. Withdrawing the left edge tests
    // each kind.
    FRM_CAttachment* fixed = Docked(Frame::ATTACH_LEFT, 20, 60);
    auto* loose = new FloatingAttachment(Bar(20, 60, "Loose"));
    loose->IAttachment(1);
    loose->Attach(itsFrame, Frame::ATTACH_LEFT);
    const FRM_CRect before = loose->GetSize();

    // The plain attachment stays docked without a report. The floating one is detached into a
    // titled external window and leaves the frame's list.
    itsFrame->SetAttachmentPoints(Frame::ATTACH_TOP);
    EXPECT_TRUE(errors.Reports().empty()) << "no fatal report for the one that stays";
    EXPECT_EQ(fixed->GetState(), FRM_CAttachment::AS_ATTACHED);
    EXPECT_EQ(loose->GetState(), FRM_CAttachment::AS_DETACHED);
    EXPECT_EQ(loose->GetExternalWindow()->HasTitle(), 1);
    // The same place on the screen: the frame's window origin in the task window's terms.
    FRM_CPoint corner(0, 0);
    // The frame window's origin in the task window's terms. The detached window's rectangle is the
    // docked one shifted by this corner.
    corner.Translate(itsWindow, FRM_CObjectRWC::GetG()->GetTaskWin());
    EXPECT_EQ(loose->GetSize(), before + corner);
    EXPECT_EQ(itsFrame->GetAttachmentPoints(), Frame::ATTACH_TOP);
    EXPECT_EQ(itsFrame->GetAttachments(), std::vector<FRM_CAttachment*>{fixed});
    delete loose;

    // Explicit misuse stays refused.
    FRM_CAttachment* other = Docked(Frame::ATTACH_TOP);
    // Marking a plain, docked attachment detachable after the fact is reported in the catchmnt
    // source file with code 0.
    other->SetDetachable(1);
    EXPECT_EQ(errors.Take(), (std::vector<FrmReport>{{0, "catchmnt", errors.Reports()[0].line}}));
}

TEST_F(AttachmentTest, AssigningAnAttachmentLetsItsFramesGo)
{
    // Registered with the frame as its sink, so the assignment below must undo that link on both
    // sides.
    FRM_CAttachment registered(Bar());
    registered.RegisterSink(itsFrame, 0);
    const FRM_CAttachment plain(Bar(50, 20, "Plain"));
    registered = plain;   // the frame was its only source's sink: it must stay a view
    EXPECT_TRUE(registered.GetSinks().empty());
    EXPECT_TRUE(itsFrame->GetSources().empty());
    EXPECT_EQ(itsFrame->GetClientSubview()->GetEnclosure(), itsFrame);
    // Drawing the whole window afterwards exercises the frame once its source is gone.
    itsWindow->DoDraw(FRM_CObjectRWC::GetG()->GetMAXRect());
}

TEST_F(AttachmentTest, TheCloseBoxClosesOnlyWhenReleasedInside)
{
    // Popped up titled at (40, 40), 108 x 43, and shown, so the close box has a place to press on.
    auto* attachment = new FRM_CAttachment(Bar());
    attachment->RegisterSink(itsFrame, 0);
    attachment->Popup(itsWindow, 1);
    attachment->SetSize(FRM_CRect(40, 40, 148, 83));
    attachment->Show();
    FRM_CAttachmentWindow* window = attachment->GetInternalWindow();
    const FRM_CRect box = window->GetCloseRect();
    const FRM_CPoint inside(box.Left() + 2, box.Top() + 2);
    WINDOW handle = window->GetVKOWindow();

    // A press inside the close box holds it down.
    Mouse(handle, E_MOUSE_DOWN, inside.H(), inside.V());
    EXPECT_EQ(window->IsCloseBoxDown(), 1);
    Mouse(handle, E_MOUSE_MOVE, 60, 30);
    EXPECT_EQ(window->IsCloseBoxDown(), 0) << "moved out: the box pops up";
    // Coming back inside and releasing does not close the window: the box was already popped up
    // when the pointer left.
    Mouse(handle, E_MOUSE_MOVE, inside.H(), inside.V());
    Mouse(handle, E_MOUSE_UP, inside.H(), inside.V());
    EXPECT_EQ(attachment->GetInternalWindow(), window) << "not closed";

    // Pressed and released inside: closed, and the view goes back to the window.
    Mouse(handle, E_MOUSE_DOWN, inside.H(), inside.V());
    Mouse(handle, E_MOUSE_UP, inside.H(), inside.V());
    EXPECT_EQ(attachment->GetInternalWindow(), nullptr);
    EXPECT_EQ(attachment->GetState(), FRM_CAttachment::AS_INITIAL);
    EXPECT_EQ(attachment->GetView()->GetEnclosure(), itsWindow);
    EXPECT_EQ(attachment->GetView()->IsVisible(), 0);
    delete attachment;
}

TEST_F(AttachmentTest, AFloatingWindowsCloseBoxAndTitleColour)
{
    // Detached at top level (no command window): the Win95 look of the Win32 platform.
    auto* attachment = new FloatingAttachment(Bar());
    // Detached with no command window, so the platform factory makes the Win95 look, as the
    // dynamic_cast checks.
    attachment->Detach(1);
    attachment->SetSize(FRM_CRect(30, 30, 138, 73));
    attachment->Show();
    FRM_CAttachmentWindow* window = attachment->GetExternalWindow();
    ASSERT_NE(dynamic_cast<CWin95AttachmentWindow*>(window), nullptr);
    // The close box is placed when the window is built. Widening the window later does not move
    // it.
    EXPECT_EQ(window->GetCloseRect(), FRM_CRect(92, 6, 102, 15)) << "at the right when built";
    attachment->SetSize(FRM_CRect(30, 30, 238, 73));
    EXPECT_EQ(window->GetCloseRect(), FRM_CRect(92, 6, 102, 15)) << "made wider: it stays";

    // Activation switches a floating window between the active and inactive title colours.
    window->DoActivateWindow();
    EXPECT_EQ(window->GetTitleColor(), FRM_CAttachmentWindow::kActiveTitleColor);
    window->DoDeactivateWindow();
    EXPECT_EQ(window->GetTitleColor(), FRM_CAttachmentWindow::kInactiveTitleColor);

    // A window with a command window keeps its colour.
    FRM_CAttachment* docked = Docked(Frame::ATTACH_TOP);
    // A docked window has a command window, so activating it leaves its title colour inactive.
    docked->GetInternalWindow()->DoActivateWindow();
    EXPECT_EQ(docked->GetInternalWindow()->GetTitleColor(),
              FRM_CAttachmentWindow::kInactiveTitleColor);
    delete attachment;
}

// A platform factory that builds the plain or the Mac look of floating windows.
template <class Look>
class LookFactory : public CPlatformFactory {
public:
    // Builds the Look class with the factory's arguments, so a test can choose which window class
    // the platform makes.
    FRM_CAttachmentWindow* ConstructAttachmentWindow(FRM_CWindow* window, FRM_CAttachment* attachment,
                                                     short title) override
    {
        return new Look(window, attachment, title);
    }
};

// The plain look fills its title bar and frames its close box; the Mac look writes the title
// alone on the window's face, in the title colour so that it shows, and no close box (whose
// place still closes).
TEST_F(AttachmentTest, ThePlainAndTheMacLookOfAFloatingWindow)
{
    // One factory per look. Each is installed only around Detach, so only that attachment's window
    // comes from it, and later windows use the default factory.
    LookFactory<FRM_CAttachmentWindow> plain;
    LookFactory<CMacAttachmentWindow> mac;
    struct Case {
        const char* look;
        CPlatformFactory* factory;
        bool filledBar;
        bool drawnCloseBox;
    };
    const Case cases[] = {{"plain", &plain, true, true}, {"mac", &mac, false, false}};
    FRM_CFactoryMgr* factories = FRM_CObjectRWC::GetG()->GetFactoryMgr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        factories->AddFactory(FRM_CFactoryMgr::kPlatform, c.factory);
        auto* attachment = new FloatingAttachment(Bar(100, 20, "W"));
        attachment->Detach(1);
        factories->RemoveFactory(FRM_CFactoryMgr::kPlatform, c.factory);
        // The same 108 x 43 size as the Win95 test, so the pixel positions below fall in the same
        // places.
        attachment->SetSize(FRM_CRect(30, 30, 138, 73));
        attachment->Show();
        FRM_CAttachmentWindow* window = attachment->GetExternalWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(dynamic_cast<CMacAttachmentWindow*>(window) != nullptr, c.factory == &mac);
        WINDOW handle = window->GetVKOWindow();
        // Invalidates and updates the window at once, so its surface holds the drawn look before
        // the pixels are read.
        vko_dwin_invalidate_rect(handle, nullptr);
        vko_dwin_update(handle);
        // Only the low 24 bits of each pixel are compared.
        auto pixel = [handle](int x, int y) { return vkov_debug_surface_pixel(handle, x, y) & 0xFFFFFFU; };
        // (50, 35) lies in the window body below the title bar, and serves as the background
        // colour.
        const unsigned background = pixel(50, 35);
        // Eight pixels in from the right, which is inside the title bar's end when the bar is
        // filled.
        const int right = static_cast<int>(window->GetFrame().Width()) - 8;
        EXPECT_EQ(pixel(right, 10) != background, c.filledBar) << "the end of the title bar";
        EXPECT_EQ(pixel(14, 14) != background, c.drawnCloseBox) << "the close box's shadow";
        // Searches the title area, x 17 up to that point and y 5..16, for a pixel that matches
        // neither the background nor the bar's end. Finding one means the title text was drawn.
        bool text = false;
        for (int x = 17; x < right && !text; ++x)
            for (int y = 5; y < 17 && !text; ++y)
                text = pixel(x, y) != background && pixel(x, y) != pixel(right, 10);
        EXPECT_TRUE(text) << "the title is written";
        delete attachment;
    }
}

// A document that keeps its windows open.
class RefusingDocument : public frmtest::TestDocument {
public:
    using TestDocument::TestDocument;
    // Returning 0 refuses to close any window.
    short CloseWindow(FRM_CWindow*) override { return 0; }
};

// Attachment windows of a document that refuses to close them.
class StubbornWindow : public FRM_CAttachmentWindow {
public:
    StubbornWindow(FRM_CWindow* enclosure, FRM_CAttachment* attachment, short title,
                   FRM_CDocument* document)
        : FRM_CAttachmentWindow(enclosure, attachment, title)
    {
        // Keeps the document the base constructor set, then replaces it with the refusing
        // document, so that Close asks the refusing document.
        itsOwnDocument = itsDocument;
        itsDocument = document;
    }
    // Back to the document that lists it, which closes it at the end.
    void Release() { itsDocument = itsOwnDocument; }

private:
    // The document the base constructor assigned. Release restores it.
    FRM_CDocument* itsOwnDocument;
};

class StubbornFactory : public CPlatformFactory {
public:
    // Keeps the document pointer and hands it to every window it builds. It does not own the
    // document.
    explicit StubbornFactory(FRM_CDocument* document) : itsDocument(document) {}
    FRM_CAttachmentWindow* ConstructAttachmentWindow(FRM_CWindow* window,
                                                     FRM_CAttachment* attachment,
                                                     short title) override
    {
        return new StubbornWindow(window, attachment, title, itsDocument);
    }

private:
    FRM_CDocument* itsDocument;
};

TEST_F(AttachmentTest, AWindowThatStaysOpenForgetsTheAttachmentItDeleted)
{
    auto* refusing = new RefusingDocument(itsApplication.get(), 5001);
    StubbornFactory factory(refusing);
    FRM_CFactoryMgr* factories = FRM_CObjectRWC::GetG()->GetFactoryMgr();
    // The factory is installed only while the bar docks, so only that bar's window is a stubborn
    // one.
    factories->AddFactory(FRM_CFactoryMgr::kPlatform, &factory);
    FRM_CAttachment* bar = Docked(Frame::ATTACH_TOP);
    factories->RemoveFactory(FRM_CFactoryMgr::kPlatform, &factory);
    FRM_CAttachmentWindow* window = bar->GetInternalWindow();

    // The document refuses, so the window stays open. The attachment is still deleted, the
    // window's pointer to it is cleared, and the frame's list empties.
    EXPECT_EQ(window->Close(), 0) << "the document keeps it";
    EXPECT_EQ(window->GetAttachment(), nullptr) << "the attachment was deleted with the close";
    EXPECT_TRUE(itsFrame->GetAttachments().empty());
    vkok_dwin_invalidate_rect(window->GetVKOWindow(), nullptr);
    // Drawing the open window afterwards runs its drawing code with no attachment.
    vkok_app_process_pending_events();   // the window draws without the attachment
    static_cast<StubbornWindow*>(window)->Release();
}

TEST_F(AttachmentTest, ACopiedStatusBarAttachmentHasABarOfItsOwnAndStaysUndocked)
{
    auto* bar = new FRM_CStatusBar(itsWindow);
    bar->AppendField(1, FRM_CStringRW("Ready"), FRM_CStatusBar::kStretch);
    auto* attachment = new FRM_CStatusBarAttachment(itsFrame, bar);
    // The copy builds a bar of its own: no fields, not auto-sized, no outer border and not docked.
    // The original stays the frame's only attachment and keeps its field.
    const FRM_CStatusBarAttachment copy(*attachment);
    FRM_CStatusBar* copied = copy.GetStatusBar();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, bar);
    EXPECT_EQ(copied->GetNumFields(), 0U) << "fields are not copied";
    EXPECT_EQ(copied->IsAutoSized(), 0);
    int border = -1;
    copied->GetSpacingValues(&border, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(border, 0) << "no outer border of its own";
    EXPECT_NE(copy.GetState(), FRM_CAttachment::AS_ATTACHED);
    EXPECT_EQ(itsFrame->GetAttachments(), std::vector<FRM_CAttachment*>{attachment});
    EXPECT_EQ(bar->GetNumFields(), 1U);
}

TEST_F(AttachmentTest, AStatusBarDocksAtTheBottomOnly)
{
    FrmErrorCapture errors;
    auto* bar = new FRM_CStatusBar(itsWindow);
    bar->AppendField(1, FRM_CStringRW("Ready"), FRM_CStatusBar::kStretch);
    // The bar's height is read before it is attached; the sizes below are built from it.
    const float height = bar->GetFrame().Height();
    auto* attachment = new FRM_CStatusBarAttachment(itsFrame, bar);

    EXPECT_EQ(bar->IsAutoSized(), 0);
    int border = -1;
    bar->GetSpacingValues(&border, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(border, 0) << "no outer border of its own";
    EXPECT_EQ(attachment->GetState(), FRM_CAttachment::AS_ATTACHED);
    // Best size: the 400 px frame less 4 px of border on each side gives 392 x the bar's height.
    EXPECT_EQ(attachment->GetBestSize(), FRM_CRect(0, 0, 392, height));
    EXPECT_EQ(attachment->GetAllFitSizes().size(), 1U);
    // The fit list is built once, so asking again still gives one size.
    EXPECT_EQ(attachment->GetAllFitSizes().size(), 1U) << "asked twice: still one";
    // Full width, with its bottom at 300. Its top is the height plus 8 px of border above 300.
    EXPECT_EQ(attachment->GetSize(), FRM_CRect(0, 300 - height - 8, 400, 300));
    EXPECT_EQ(bar->GetFrame(), FRM_CRect(4, 4, 396, 4 + height));
    // One pixel separates the bar's top from the client's bottom.
    EXPECT_EQ(Client().Bottom(), 300 - height - 9);
    EXPECT_EQ(attachment->IsDraggable(), 0);
    ASSERT_EQ(bar->GetNumFields(), 1U) << "the field moved with the bar into its window";
    EXPECT_EQ(bar->GetField(1)->GetEnclosure(), bar);

    // Narrowing the edges leaves it docked: it may not float.
    itsFrame->SetAttachmentPoints(Frame::ATTACH_TOP);
    EXPECT_TRUE(errors.Reports().empty());
    EXPECT_EQ(attachment->GetState(), FRM_CAttachment::AS_ATTACHED);

    // Each of these three calls is refused with its own report, codes 32300, 32301 and 32302 in
    // that order. The bar stays at the bottom.
    attachment->Attach(itsFrame, Frame::ATTACH_TOP);
    attachment->Detach(1);
    attachment->Popup(itsWindow, 1);
    std::vector<long> codes;
    for (const FrmReport& report : errors.Take())
        codes.push_back(report.code);
    EXPECT_EQ(codes, (std::vector<long>{32300, 32301, 32302}));
    EXPECT_EQ(attachment->GetAttachmentPoint(), Frame::ATTACH_BOTTOM) << "refused, not moved";
}

} // namespace

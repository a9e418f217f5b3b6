// Tests of the print manager: the queue's page numbering and lookups, a two-page job that
// writes a two-page PDF through the base library, and the print window that windows answer
// with only while a job runs.
#include "frm/drawing/cprntmgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/frm_app_fixture.h"
#include "frm/drawing/cdrawctx.h"
#include "frm/views/cview.h"

namespace {

// A view that draws a box and notes the window it drew into.
class BoxView : public FRM_CView {
public:
    // The frame is passed through to FRM_CView. The view is named "box".
    BoxView(FRM_CSubview* enclosure, const FRM_CRect& frame)
        : FRM_CView(enclosure, frame, FRM_CStringRW("box"))
    {
    }
    // Records which window it draws into and which print window the manager reports, then draws a
    // rectangle and text through a context.
    void Draw(const FRM_CRect&) override
    {
        itsDrawnInto = GetCWindow()->GetVKOWindow();
        itsPrintWindowSeen = FRM_CPrintMgr::GetPrintWindow();
        FRM_CDrawingContext context(this);
        context.DrawRect(FRM_CRect(10, 10, 200, 100));
        context.DrawText(FRM_CStringRW("printed"), FRM_CPoint(20, 60));
    }
    WINDOW itsDrawnInto = nullptr;
    WINDOW itsPrintWindowSeen = nullptr;
};

class PrintTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The directory name joins the random seed and the test's name, so runs and tests do not
        // share output. Anything left over is removed before use.
        itsDir = std::filesystem::temp_directory_path() /
                 ("frm_print_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(itsDir);
        std::filesystem::create_directories(itsDir);
        // The base library writes its PDF files here.
        vkov_print_set_output_dir(itsDir.c_str());
        // The global manager, which the document print test also uses.
        itsManager = FRM_CObjectRWC::GetG()->GetPrintMgr();
    }
    void TearDown() override
    {
        // The output directory is reset before the directory is deleted.
        vkov_print_set_output_dir(nullptr);
        std::filesystem::remove_all(itsDir);
        AppFixture::TearDown();
    }

    // Pages of a PDF file: its page objects.
    static int PdfPages(const std::filesystem::path& file)
    {
        // Reads the whole file as bytes.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string pdf = text.str();
        int pages = 0;
        // Each match counts as a page unless its first 12 characters are "/Type /Pages", which
        // marks the page tree. The search restarts one past each match.
        for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
             at = pdf.find("/Type /Page", at + 1))
            if (pdf.compare(at, 12, "/Type /Pages") != 0)
                ++pages;
        return pages;
    }

    std::filesystem::path itsDir;
    FRM_CPrintMgr* itsManager = nullptr;
};

// kNextPage puts a on pages 0 and 1, b is placed on 5, and the next kNextPage puts b on 6. The
// last page is therefore 6.
TEST_F(PrintTest, Queue_NumbersPagesAndSelectsThem)
{
    FRM_CWindow* window = NewWindow();
    auto* a = new BoxView(window, FRM_CRect(0, 0, 10, 10));
    auto* b = new BoxView(window, FRM_CRect(0, 0, 10, 10));
    const FRM_CRect r(0, 0, 10, 10);
    itsManager->Insert(a, r, FRM_CPrintMgr::kNextPage);
    itsManager->Insert(a, r, FRM_CPrintMgr::kNextPage);
    itsManager->Insert(b, r, 5);
    itsManager->Insert(b, r, FRM_CPrintMgr::kNextPage);
    EXPECT_EQ(itsManager->GetLastPage(), 6);
    struct Case {
        const char* why;
        int page;
        std::size_t views;
    };
    // Page -2 stands for the last page and -1 for every page. Page 3 has no entries.
    const Case cases[] = {{"page 0", 0, 1}, {"page 1", 1, 1}, {"the last page", -2, 1},
                          {"every page", -1, 4}, {"an empty page", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(itsManager->GetQueue(c.page).entries(), c.views);
    }
    EXPECT_EQ(itsManager->GetQueue(-2)[0], b);
    // Page -1 removes every entry of the view and returns how many went. A second call finds none.
    EXPECT_EQ(itsManager->Remove(a, -1), 2) << "every page of the view";
    EXPECT_EQ(itsManager->Remove(a, -1), 0);
    // A cleared queue reports -1 as its last page.
    itsManager->ClearQueue();
    EXPECT_EQ(itsManager->GetLastPage(), -1);
    EXPECT_EQ(itsManager->DoPrint(itsApplication->GetPrintRecord(), FRM_CStringRW("empty")), 0)
        << "an empty queue prints nothing";
}

TEST_F(PrintTest, Copies_QueueTheSameViewsAndEachOwnsItsItems)
{
    FRM_CWindow* window = NewWindow();
    auto* a = new BoxView(window, FRM_CRect(0, 0, 10, 10));
    auto* b = new BoxView(window, FRM_CRect(0, 0, 10, 10));
    const FRM_CRect r(0, 0, 10, 10);
    // A local manager, separate from the global one.
    FRM_CPrintMgr source;
    source.Insert(a, r, FRM_CPrintMgr::kNextPage);
    source.Insert(b, r, 3);
    // The queue must hold a then b, with b alone on page 3.
    const auto sameQueue = [&](const FRM_CPrintMgr& other) {
        EXPECT_EQ(other.GetLastPage(), 3);
        const RWOrdered all = other.GetQueue(-1);
        ASSERT_EQ(all.entries(), 2u);
        EXPECT_EQ(all[0], a);
        EXPECT_EQ(all[1], b);
        EXPECT_EQ(other.GetQueue(3).entries(), 1u);
    };
    {
        SCOPED_TRACE("copy");
        // The copy is destroyed within its block, before the source is checked.
        const FRM_CPrintMgr copy(source);
        sameQueue(copy);
    }
    {
        SCOPED_TRACE("assignment");
        FRM_CPrintMgr assigned;
        // The entry on page 9 must be replaced, not kept, so the last page is 3 after the
        // assignment.
        assigned.Insert(a, r, 9);
        assigned = source;
        sameQueue(assigned);
    }
    SCOPED_TRACE("the source after its copies are gone");
    // The source still holds both entries after both copies are gone.
    sameQueue(source);
    EXPECT_EQ(source.Remove(b, 3), 1);
}

TEST_F(PrintTest, TwoPageJob_WritesATwoPagePdfThroughTheViewsOwnDrawing)
{
    FRM_CWindow* window = NewWindow();
    auto* first = new BoxView(window, FRM_CRect(0, 0, 300, 200));
    auto* second = new BoxView(window, FRM_CRect(0, 0, 300, 200));
    // One view on page 0 and one on page 1 give the two PDF pages.
    itsManager->Insert(first, first->GetFrame(), 0);
    itsManager->Insert(second, second->GetFrame(), 1);
    EXPECT_EQ(FRM_CPrintMgr::GetPrintWindow(), nullptr);
    // DoPrint returns 1 here and runs each view's Draw while the job is going.
    EXPECT_EQ(itsManager->DoPrint(itsApplication->GetPrintRecord(), FRM_CStringRW("job")), 1);
    EXPECT_EQ(FRM_CPrintMgr::GetPrintWindow(), nullptr) << "only while the job runs";
    EXPECT_NE(first->itsPrintWindowSeen, nullptr);
    EXPECT_EQ(first->itsDrawnInto, first->itsPrintWindowSeen) << "the window answers the printer";
    EXPECT_EQ(itsManager->GetNumItems(), 0u) << "a job clears its queue";
    // The file takes the job's name.
    const std::filesystem::path pdf = itsDir / "job.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 2);
}

TEST_F(PrintTest, DestroyedView_LeavesTheQueue)
{
    FRM_CWindow* window = NewWindow();
    auto* kept = new BoxView(window, FRM_CRect(0, 0, 10, 10));
    auto* gone = new BoxView(window, FRM_CRect(0, 0, 10, 10));
    itsManager->Insert(kept, kept->GetFrame(), 0);
    itsManager->Insert(gone, gone->GetFrame(), 0);
    itsManager->Insert(gone, gone->GetFrame(), 1);
    // Deleting the view removes both of its entries from the global queue.
    delete gone;
    EXPECT_EQ(itsManager->GetNumItems(), 1u);
    EXPECT_EQ(itsManager->GetQueue(-1)[0], kept);
    EXPECT_EQ(itsManager->DoPrint(itsApplication->GetPrintRecord(), FRM_CStringRW("kept")), 1);
}

TEST_F(PrintTest, ApplicationPrint_WithoutARecordLeavesNoViewsQueued)
{
    NewWindow();
    // The document prints with the application's print record.
    EXPECT_EQ(itsDocument->DoPrint(), 1) << "the document prints with the application's record";
    // Nothing is left queued after the document's print.
    EXPECT_EQ(itsManager->GetNumItems(), 0u);
}

} // namespace

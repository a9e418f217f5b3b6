// Tests of documents, the desktop and the application's close: the save prompts answered by
// scripted dialogs, windows closing with and without asking, refusals that keep the program
// running, and the desktop's window order.
#include "frm/runtime/cdocumnt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/frm_app_fixture.h"
#include "../support/frm_error_capture.h"
#include "frm/drawing/cenviron.h"
#include "frm/runtime/cdesktop.h"
#include "frm/views/ctaskwin.h"

namespace {

// Dialog answers as the base library numbers them.
constexpr std::int32_t kSave = 0;
constexpr std::int32_t kDiscard = 1;
constexpr std::int32_t kCancel = 2;
// File-dialog answers, counted apart from the save-prompt answers above: 1 means cancelled here
// but discard at the prompt.
constexpr std::int32_t kFileCancelled = 1;
constexpr std::int32_t kFileConfirmed = 2;

// Fixture with helpers over the base library's test dialog log, whose count before and after a
// call shows whether a dialog was shown.
class DocumentTest : public frmtest::AppFixture {
protected:
    // The kind of the most recent dialog, or an empty string when none has been shown.
    static std::string LastDialogKind()
    {
        const int count = vkov_dm_test_count();
        return count > 0 ? vkov_dm_test_kind(count - 1) : "";
    }
    static int Dialogs() { return vkov_dm_test_count(); }
};

TEST_F(DocumentTest, Save_WithoutANameAsksForOneAndCancelKeepsTheChange)
{
    struct Case {
        const char* why;
        std::int32_t answer;
        const char* path;
        short saved;
    };
    const Case cases[] = {
        {"cancelled save-as keeps the changed flag", kFileCancelled, nullptr, 0},
        {"a chosen name saves", kFileConfirmed, "/tmp/doc.kq", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case marks the unnamed document changed before saving.
        itsDocument->SetSave(1);
        // Queues the answer the next dialog takes; path is the file name the save-as dialog
        // returns.
        vkov_dm_test_push_answer(c.answer, c.path, 0);
        // Cancelled: 0, and the document still needs saving. Confirmed: 1, the flag is cleared and
        // the name is kept.
        EXPECT_EQ(itsDocument->DoSave(), c.saved);
        EXPECT_EQ(LastDialogKind(), "file_save");
        EXPECT_EQ(itsDocument->NeedsSaving(), c.saved ? 0 : 1);
    }
    // The confirmed case gave the document a name, so this save shows no dialog.
    itsDocument->SetSave(1);
    const int before = Dialogs();
    EXPECT_EQ(itsDocument->DoSave(), 1) << "a named document only clears its flag";
    EXPECT_EQ(Dialogs(), before);
    EXPECT_EQ(itsDocument->NeedsSaving(), 0);
}

// A copied document joins the same application under the same id, with a copy of the own
// environment and of the file name: a named document's copy saves without asking.
TEST_F(DocumentTest, Copy_TakesTheApplicationIdEnvironmentAndFileName)
{
    // Gives the document an environment of its own, so the copy must make its own copy rather than
    // share it.
    const FRM_CEnvironment own(*itsDocument->GetEnvironment());
    itsDocument->SetEnvironment(&own, 0);
    itsDocument->SetSave(1);
    // Saving with a chosen name gives the document a name for the copy to take.
    vkov_dm_test_push_answer(kFileConfirmed, "/tmp/doc.kq", 0);
    ASSERT_EQ(itsDocument->DoSave(), 1);
    const long documents = itsApplication->GetNumDocuments();

    // The copy registers with the same application under the same id, 5000, raising the document
    // count by one.
    auto* copy = new frmtest::TestDocument(*itsDocument);
    EXPECT_EQ(copy->GetApplication(), itsApplication.get());
    EXPECT_EQ(copy->GetId(), 5000);
    EXPECT_EQ(itsApplication->GetNumDocuments(), documents + 1);
    EXPECT_EQ(copy->GetUnits(), itsDocument->GetUnits());
    EXPECT_EQ(copy->IsEnvironmentShared(), 0);
    EXPECT_NE(copy->GetEnvironment(), itsDocument->GetEnvironment()) << "its own copy";
    copy->SetSave(1);
    const int before = Dialogs();
    EXPECT_EQ(copy->DoSave(), 1);
    EXPECT_EQ(Dialogs(), before) << "the name came with the copy";
    // Deleting the copy removes it from the application.
    delete copy;
    EXPECT_EQ(itsApplication->GetNumDocuments(), documents);

    // This document was never given its own environment, so its copy reports a shared one.
    auto* unnamed = new frmtest::TestDocument(itsApplication.get(), 6000);
    auto* unnamedCopy = new frmtest::TestDocument(*unnamed);
    EXPECT_EQ(unnamedCopy->IsEnvironmentShared(), 1);
    unnamedCopy->SetSave(1);
    vkov_dm_test_push_answer(kFileCancelled, nullptr, 0);
    EXPECT_EQ(unnamedCopy->DoSave(), 0);
    EXPECT_EQ(LastDialogKind(), "file_save") << "no name to copy: it asks";
    delete unnamedCopy;
    delete unnamed;
}

TEST_F(DocumentTest, Close_AnswersOfTheSavePrompt)
{
    struct Case {
        const char* why;
        std::int32_t answer;
        short closed;
        int windowsLeft;
    };
    const Case cases[] = {
        {"cancel keeps the document and its windows", kCancel, 0, 1},
        {"discard closes without saving", kDiscard, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case opens a new window so there is one to keep or to close.
        NewWindow();
        itsDocument->SetSave(1);
        vkov_dm_test_push_answer(c.answer, nullptr, 0);
        EXPECT_EQ(itsDocument->DoClose(), c.closed);
        EXPECT_EQ(LastDialogKind(), "ask");
        EXPECT_EQ(itsDocument->GetNumWindows(), c.windowsLeft);
        // Clearing the flag lets CloseAll close without asking, leaving no window for the next
        // case.
        itsDocument->SetSave(0);
        itsDocument->CloseAll();
    }
    NewWindow();
    itsDocument->SetSave(1);
    // Save at the prompt leads to the save-as dialog; cancelling it fails the save, and the close
    // answers 0.
    vkov_dm_test_push_answer(kSave, nullptr, 0);
    vkov_dm_test_push_answer(kFileCancelled, nullptr, 0);
    EXPECT_EQ(itsDocument->DoClose(), 0) << "a save that fails keeps the document open";
    EXPECT_EQ(itsDocument->GetNumWindows(), 1);
}

TEST_F(DocumentTest, CloseWindow_AsksOnlyForTheLastWindowOfAChangedDocument)
{
    FRM_CWindow* first = NewWindow("one");
    NewWindow("two");
    itsDocument->SetSave(1);
    const int before = Dialogs();
    // With two windows open, closing one is allowed without a prompt even though the document is
    // changed.
    EXPECT_EQ(itsDocument->CloseWindow(first), 1);
    EXPECT_EQ(Dialogs(), before) << "another window remains: no question";
    first->Close();
    // Looks up the remaining window by its id, or by 0 when none is left.
    FRM_CWindow* last = itsDocument->FindWindow(itsDocument->GetNumWindows() > 0
                                                    ? static_cast<FRM_CWindow*>(
                                                          itsDocument->GetWindows()[0])
                                                          ->GetId()
                                                    : 0);
    ASSERT_NE(last, nullptr);
    vkov_dm_test_push_answer(kSave, nullptr, 0);         // save ...
    vkov_dm_test_push_answer(kFileCancelled, nullptr, 0); // ... fails: asked again
    // After the failed save the prompt comes back, and this Cancel ends the close.
    vkov_dm_test_push_answer(kCancel, nullptr, 0);
    EXPECT_EQ(itsDocument->CloseWindow(last), 0);
    // Three dialogs: the prompt, the file dialog and the prompt again.
    EXPECT_EQ(Dialogs(), before + 3);
}

TEST_F(DocumentTest, ApplicationClose_DeletesTheDocumentsThatAgreedBeforeARefusal)
{
    // Apart from refusing, no document is marked changed, so the close goes through them until
    // refusing's prompt is cancelled.
    auto* agreeing = new frmtest::TestDocument(itsApplication.get(), 6001);
    auto* refusing = new frmtest::TestDocument(itsApplication.get(), 6002);
    refusing->SetSave(1);
    itsDocument->SetSave(0);
    vkov_dm_test_push_answer(kCancel, nullptr, 0);
    EXPECT_EQ(itsApplication->DoClose(), 0);
    EXPECT_EQ(itsApplication->FindDocument(6001), nullptr) << "closed before the refusal";
    EXPECT_EQ(itsApplication->FindDocument(6002), refusing);
    // The task document is still there after the refused close.
    EXPECT_EQ(itsApplication->FindDocument(FRM_CApplication::kTaskDocId) != nullptr, true);
    (void)agreeing;
}

// A document that counts its closes and deletions where the test keeps them (the document may
// be gone), and whose first close first runs what it is given: what the events that wait run
// while its windows close (the deferred deletion of another document), or a close of the
// application asked from inside.
struct Watch {
    // Counters live in the test, so they can be read after the document is deleted.
    int closes = 0;
    int deletions = 0;
    // Runs only on the first DoClose, before the base close.
    std::function<void()> duringClose;
};

class WatchedDocument : public frmtest::TestDocument {
public:
    WatchedDocument(FRM_CApplication* application, std::int32_t id, Watch* watch)
        : TestDocument(application, id), itsWatch(watch)
    {
    }
    ~WatchedDocument() override { ++itsWatch->deletions; }
    short DoClose() override
    {
        // Only the first close runs duringClose; a later close goes straight to the base.
        if (++itsWatch->closes == 1 && itsWatch->duringClose)
            itsWatch->duringClose();
        return FRM_CDocument::DoClose();
    }

private:
    Watch* itsWatch;
};

TEST_F(DocumentTest, ApplicationClose_AskedInsideItselfAnswersZeroAndTheOuterCloseEnds)
{
    Watch first, second;
    new WatchedDocument(itsApplication.get(), 6001, &first);
    new WatchedDocument(itsApplication.get(), 6002, &second);
    // -1 marks that the inner close has not run yet.
    short inner = -1;
    first.duringClose = [&] { inner = itsApplication->DoClose(); };
    // The outer close finishes with 1: both documents are closed and deleted once each and no
    // document is left.
    EXPECT_EQ(itsApplication->DoClose(), 1);
    EXPECT_EQ(inner, 0) << "the close inside the close ran";
    EXPECT_EQ(second.closes, 1);
    EXPECT_EQ(first.deletions, 1);
    EXPECT_EQ(second.deletions, 1);
    EXPECT_EQ(itsApplication->GetNumDocuments(), 0);
}

TEST_F(DocumentTest, ApplicationClose_AfterADocumentRefusedALaterCloseEnds)
{
    struct Case {
        const char* why;
        std::vector<std::int32_t> refusal; // the answers of the first close
    };
    const Case cases[] = {
        {"Cancel at the save prompt", {kCancel}},
        {"a save that failed (the file name cancelled)", {kSave, kFileCancelled}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* changed = new frmtest::TestDocument(itsApplication.get(), 6001);
        changed->SetSave(1);
        for (const std::int32_t answer : c.refusal)
            vkov_dm_test_push_answer(answer, nullptr, 0);
        // The first close is refused and the changed document stays.
        EXPECT_EQ(itsApplication->DoClose(), 0);
        ASSERT_EQ(itsApplication->FindDocument(6001), changed);
        // Discard answers the prompt of the second close.
        vkov_dm_test_push_answer(kDiscard, nullptr, 0);
        EXPECT_EQ(itsApplication->DoClose(), 1) << "the refused close left the next one refused";
        EXPECT_EQ(itsApplication->GetNumDocuments(), 0);
        // The next case's application close has a document to close again.
        itsDocument = new frmtest::TestDocument(itsApplication.get(), 5000);
    }
}

TEST_F(DocumentTest, ApplicationClose_SkipsADocumentAnotherOnesCloseDeleted)
{
    struct Case {
        const char* why;
        bool laterDeletesEarlier; // else the earlier one deletes the later one
    };
    const Case cases[] = {
        {"a document not yet closed", false},
        {"a document closed already", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Watch earlier, later;
        auto* earlierDocument = new WatchedDocument(itsApplication.get(), 6001, &earlier);
        auto* laterDocument = new WatchedDocument(itsApplication.get(), 6002, &later);
        // Either the later document's close deletes the earlier, already closed one, or the
        // earlier's close deletes the later one before it is reached.
        if (c.laterDeletesEarlier)
            later.duringClose = [earlierDocument] { delete earlierDocument; };
        else
            earlier.duringClose = [laterDocument] { delete laterDocument; };
        EXPECT_EQ(itsApplication->DoClose(), 1);
        EXPECT_EQ(earlier.deletions, 1);
        EXPECT_EQ(later.deletions, 1);
        // The later document is closed only when it lives to be reached; a deleted document is
        // never closed.
        EXPECT_EQ(later.closes, c.laterDeletesEarlier ? 1 : 0) << "a deleted document closed";
        EXPECT_EQ(itsApplication->GetNumDocuments(), 0);
        // Recreates the fixture's document, id 5000, for the next case.
        itsDocument = new frmtest::TestDocument(itsApplication.get(), 5000);
    }
}

// A window that refuses to close until it has been asked often enough; a loop that asked
// it again and again would end with it closed. The test keeps the count, as the window may
// be gone.
class RefusingWindow : public FRM_CWindow {
public:
    RefusingWindow(FRM_CDocument* document, WINDOW parent, int* requests)
        : FRM_CWindow(document, FRM_CRect(0, 0, 200, 100), FRM_CStringRW("refusing"), 0, W_DOC, 0,
                      parent),
          itsRequests(requests)
    {
    }
    // Refuses the first five requests and closes from the sixth on: requests 1 to 5 answer 0.
    short Close() override
    {
        if (++*itsRequests > 5)
            return FRM_CWindow::Close();
        return 0;
    }

private:
    int* itsRequests;
};

TEST_F(DocumentTest, CloseAll_StopsAtAWindowThatRefuses)
{
    int requests = 0;
    // Created under the task window; the pending events are processed so it is set up before the
    // next window is made.
    auto* refusing = new RefusingWindow(itsDocument, itsTaskWindow, &requests);
    vkok_app_process_pending_events();
    NewWindow("after");
    // One request, so CloseAll asks each window once and does not loop.
    itsDocument->CloseAll();
    EXPECT_EQ(requests, 1) << "asked once, then left open";
    ASSERT_EQ(itsDocument->GetNumWindows(), 1) << "the window after it closed first";
    EXPECT_EQ(static_cast<FRM_CWindow*>(itsDocument->GetWindows()[0]), refusing);
}

TEST_F(DocumentTest, Documents_AddedTwiceAppearOnceAtTheEnd)
{
    auto* other = new frmtest::TestDocument(itsApplication.get(), 6003);
    const int count = itsApplication->GetNumDocuments();
    // Adding a document already present keeps the count and moves it to the end.
    itsApplication->AddDocument(itsDocument);
    EXPECT_EQ(itsApplication->GetNumDocuments(), count);
    const RWOrdered* documents = itsApplication->GetDocuments();
    EXPECT_EQ((*documents)[documents->entries() - 1], itsDocument);
    (void)other;
}

TEST_F(DocumentTest, Desktop_ActivationOrderAndKeyFocus)
{
    FRM_CDesktop* desktop = FRM_CObjectRWC::GetG()->GetDesktop();
    FRM_CWindow* a = NewWindow("a");
    FRM_CWindow* b = NewWindow("b");
    // Activation moves a after b, although b was created later.
    desktop->SetActiveWindow(a);
    // The list returned is deleted by the unique_ptr at the end of the test.
    const std::unique_ptr<RWOrdered> windows(desktop->GetWindows());
    EXPECT_EQ((*windows)[windows->entries() - 1], a) << "activation moves a window to the end";
    EXPECT_EQ(desktop->GetFrontWindow(), a);
    auto* focus = new FRM_CView(a, FRM_CRect(0, 0, 10, 10), FRM_CStringRW("f"));
    a->SetKeyFocus(focus);
    EXPECT_EQ(desktop->GetKeyFocus(), focus);
    // a held both the front place and the key focus, so removing it clears both.
    desktop->RemoveWindow(a);
    EXPECT_EQ(desktop->GetFrontWindow(), nullptr) << "removing the front window clears it";
    EXPECT_EQ(desktop->GetKeyFocus(), nullptr);
    desktop->AddWindow(a);
    (void)b;
}

TEST_F(DocumentTest, Desktop_FrontWindowComesForwardAlsoWhenItHoldsTheFocus)
{
    // Both windows are created on the screen window rather than the task window.
    WINDOW screen = reinterpret_cast<WINDOW>(vko_vobj_get_attr(NULL_WIN, VKO_ATTR_SCREEN_WINDOW));
    auto* held = new FRM_CWindow(itsDocument, FRM_CRect(0, 0, 200, 100), FRM_CStringRW("held"), 0,
                                 W_DOC, 0, screen);
    auto* over = new FRM_CWindow(itsDocument, FRM_CRect(0, 0, 200, 100), FRM_CStringRW("over"), 0,
                                 W_DOC, 0, screen);
    vkok_app_process_pending_events();
    // The window keeps the keys while another, which never took them, comes over it.
    vko_scr_set_focus_vobj(held->GetVKOWindow());
    vko_vobj_raise(over->GetVKOWindow());
    // held must come forward even though it already holds the keys.
    FRM_CObjectRWC::GetG()->GetDesktop()->SetFrontWindow(held);
    SLIST order = vko_scr_list_wins();
    ASSERT_GT(vko_slist_count(order), 0);
    // The list runs back to front, so its last entry is the front window.
    EXPECT_STREQ(vko_slist_get_elt(order, vko_slist_count(order) - 1, nullptr), "held")
        << "the screen's windows back to front end with it";
    EXPECT_EQ(vko_scr_get_focus_vobj(), held->GetVKOWindow());
    // The list is destroyed by the test once read.
    vko_slist_destroy(order);
}

TEST_F(DocumentTest, NullArguments_AreFatal)
{
    // Collects the reports of the calls below; Take returns them in call order, one per call.
    FrmErrorCapture errors;
    FRM_CDesktop* desktop = FRM_CObjectRWC::GetG()->GetDesktop();
    desktop->SetFrontWindow(nullptr);
    desktop->SetActiveWindow(nullptr);
    desktop->FindWindow(nullptr);
    desktop->AddWindow(nullptr);
    itsDocument->AddWindow(nullptr);
    itsApplication->AddDocument(nullptr);
    itsApplication->SetEnvironment(nullptr);
    EXPECT_EQ(errors.Take(), (std::vector<FrmReport>{{202, "cdesktop", 72},
                                                     {203, "cdesktop", 90},
                                                     {204, "cdesktop", 108},
                                                     {205, "cdesktop", 127},
                                                     {300, "cdocumnt", 418},
                                                     {3, "capplctn", 485},
                                                     {4, "capplctn", 565}}));
}

TEST_F(DocumentTest, PageSetUp_BeforeAnyPrintingMakesTheRecordAndShowsTheDialog)
{
    const int before = Dialogs();
    // The answer 1 accepts the page set-up dialog.
    vkov_dm_test_push_answer(1, nullptr, 0);
    itsDocument->DoMenuCommand(32007, 0, 0); // File > Print Setup...
    EXPECT_EQ(Dialogs(), before + 1);
    EXPECT_EQ(LastDialogKind(), "page_setup") << "no warning: the record is made on first use";
    // The print record exists after its first use.
    s_printrcd* record = itsApplication->GetPrintRecord();
    ASSERT_NE(record, nullptr);

    // The answer 0 cancels the dialog, and DoPageSetUp answers 0.
    vkov_dm_test_push_answer(0, nullptr, 0);
    EXPECT_EQ(itsApplication->DoPageSetUp(), 0) << "a cancelled dialog";
    EXPECT_EQ(itsApplication->GetPrintRecord(), record) << "the same record is kept";
}

} // namespace

TEST_F(DocumentTest, TaskWindow_TakesTheMenuBarIdTheBaseLibraryKeeps)
{
    // The base library keeps the program's menu-bar id as the attribute's value.
    for (const long id : {0L, 1L, 124L}) {
        // Sets the attribute on no object; the task window's framework object is read back through
        // the window's data pointer.
        vkov_vobj_set_attr(nullptr, VKO_ATTR_TASKWIN_MENUBAR, id);
        auto* task = reinterpret_cast<FRM_CTaskWin*>(vko_vobj_get_data(itsTaskWindow));
        ASSERT_NE(task, nullptr);
        // Each id, 0 included, comes back unchanged.
        EXPECT_EQ(task->GetMenuBarId(), id);
    }
}

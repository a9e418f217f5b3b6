// Cell interpreters: the shared drawing rules (bevel, borders, shadow colours, interior) and
// the text interpreter: placement by justification, and the in-place editor, which stores an
// edit exactly once and only when the text changed.
#include "frm/tables/ctbltext.h"

#include "frm/drawing/cdrawctx.h"
#include "frm/runtime/cnav.h"
#include "table_fixture.h"

namespace {

using Attributes = FRM_CTableAttributes;

// Each test starts from a 3 by 3 table view. itsText is the view's table-wide interpreter, cast to
// a text interpreter so the tests can reach its editor and its settings.
class TextCellTest : public tabletest::TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        itsView = NewTableView(3, 3);
        // The settings test below reads this interpreter's default values through this pointer.
        itsText = static_cast<FRM_CTableTextInterpreter*>(itsView->GetAttributes().GetTable()->Interpreter());
    }

    // Draws one cell through the given interpreter with the given attributes.
    void DrawCell(FRM_CTableInterpreter& theInterpreter, Attributes theAttributes,
                  const FRM_CRect& theRect, const FRM_CCell& theCell = FRM_CCell(0, 0))
    {
        // Clearing the window's draw log first means the checks that follow see only what this one
        // Draw call produced.
        vkov_debug_draw_log_clear(itsHandle);
        FRM_CDrawingContext context(itsView);
        // The parameters hold addresses of locals and of theAttributes, a by-value copy, so they
        // are valid only during this call. The clip and the cell bounds are the same rectangle, so
        // no part of the cell is clipped.
        CTableInterpreterParameters parameters;
        parameters.itsView = itsView;
        parameters.itsCell = &theCell;
        parameters.itsClip = &theRect;
        parameters.itsCellBounds = &theRect;
        parameters.itsAttributes = &theAttributes;
        parameters.itsContext = &context;
        theInterpreter.Draw(parameters);
    }

    // Sends each character to the open editor as a key, so "\r" acts as Return. An editor must be
    // open, because GetEditor() is used without a null check.
    void Type(const char* theText)
    {
        for (const char* c = theText; *c != 0; ++c)
            itsText->GetEditor()->Key(FRM_CKey(static_cast<std::uint16_t>(*c), 0, 0, 0, 0));
    }

    FRM_CTableView* itsView = nullptr;
    FRM_CTableTextInterpreter* itsText = nullptr;
};

TEST_F(TextCellTest, ShadowsBordersAndInterior)
{
    FRM_CTableTextInterpreter& base = *itsText;
    // The down shadow halves each colour byte and keeps the top byte: 0xFF becomes 0x7F, 0x80
    // becomes 0x40 and 0x40 becomes 0x20, while the 0x0A in the second case stays.
    EXPECT_EQ(base.GetDownShadow(0x00FF8040), 0x007F4020u);
    EXPECT_EQ(base.GetDownShadow(0x0AFFFFFF), 0x0A7F7F7Fu);

    Attributes bevel;
    bevel.SetBorderStyle(Attributes::BorderSingle, Attributes::BorderAll);
    // A raised top border makes the whole cell count as raised, and the up shadow is that border's
    // own colour.
    bevel.TopBorder({Attributes::BorderRaised, 0x00FF8040});
    EXPECT_TRUE(base.IsRaised(bevel));
    EXPECT_EQ(base.GetUpShadow(bevel), 0x00FF8040u);
    const FRM_CRect rect(10, 10, 60, 30);
    // With a one-pixel border on every side, the interior shrinks by one on each side: 10,10,60,30
    // becomes 11,11,59,29.
    EXPECT_EQ(base.GetInterior(rect, bevel), FRM_CRect(11, 11, 59, 29));
    // The cell needs a value, because a cell without one draws nothing at all, as the placement
    // test shows.
    itsSource.Set(0, 0, "x");
    DrawCell(base, bevel, rect);
    // The bevel replaces the borders: every line drawn has a shadow colour.
    for (const vkov_draw_log_entry& entry : Log(itsHandle))
        if (std::string(entry.op) == "draw_line") {
            // Only the low 24 bits are compared, so the top byte of the pen colour does not affect
            // the check.
            EXPECT_TRUE((entry.pen.color & 0xFFFFFF) == 0xFF8040 || (entry.pen.color & 0xFFFFFF) == 0x7F4020)
                << std::hex << entry.pen.color;
        }

    // Each case sets only the left border. lines is both the number of lines expected to be drawn
    // and the left inset of the interior.
    struct Case {
        Attributes::BorderStyle style;
        int width;
        e_pat pattern;
        int lines;
    };
    for (const Case& c : {Case{Attributes::BorderSingle, 1, PAT_NONE, 1},
                          Case{Attributes::BorderDouble, 2, PAT_NONE, 1},
                          Case{Attributes::BorderDashed, 1, PAT_SOLID, 1},
                          Case{Attributes::BorderNone, 0, PAT_NONE, 0}}) {
        SCOPED_TRACE(c.style);
        Attributes one;
        // All borders are cleared first, so only the left border counts. For BorderNone nothing is
        // drawn and the interior stays the full rectangle.
        one.SetBorderStyle(Attributes::BorderNone, Attributes::BorderAll);
        one.LeftBorder({c.style, 0x00112233});
        // The inset follows the line count, not the pen width, so BorderDouble, drawn with width
        // 2, still moves the left edge in by only one pixel.
        EXPECT_EQ(base.GetInterior(rect, one), FRM_CRect(10 + c.lines, 10, 60, 30));
        DrawCell(base, one, rect);
        std::vector<vkov_draw_log_entry> lines;
        for (const vkov_draw_log_entry& entry : Log(itsHandle))
            if (std::string(entry.op) == "draw_line")
                lines.push_back(entry);
        ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
        if (c.lines == 1) {
            // Whatever the style, the line runs down the cell's left edge, at x 10 from y 10 to y
            // 30. Only the pen's width and pattern differ.
            EXPECT_EQ(std::string(lines[0].args), "10,10,10,30");
            EXPECT_EQ(lines[0].pen.width, c.width);
            EXPECT_EQ(lines[0].pen.pat, c.pattern);
        }
    }
}

// Lines are placed by the justification: left, right or centred across; top, middle or bottom.
TEST_F(TextCellTest, TextPlacementByJustification)
{
    // The test expects three drawn texts, and the vertical cases place a block three font heights
    // tall, so the empty line takes no space.
    itsSource.Set(0, 0, "ab\r\n\r\ncd\ref");
    FRM_CFont font(FRM_CEnvironment::DefaultFont());
    // Mapping gives the font real metrics. The height is asserted positive before the expected
    // positions are built from it.
    font.Map(itsWindow);   // metrics come from the window
    const float height = static_cast<float>(font.GetHeight());
    ASSERT_GT(height, 0);
    const float ascent = static_cast<float>(font.GetAscent());
    const FRM_CRect rect(0, 0, 200, 100);
    const float width = static_cast<float>(font.GetTextWidth(FRM_CStringRW("ab")));
    struct Case {
        Attributes::TextJustification justification;
        float x;
        float top;
    };
    // Top-left and bottom-right keep a margin of 2 pixels. Centre splits the leftover space: x is
    // (200 - width of "ab") / 2 and the block top is (100 - 3 * height) / 2. Each baseline is the
    // line's top plus the ascent.
    const Case cases[] = {
        {Attributes::JustifyTopLeft, 2, 2},
        {Attributes::JustifyCenter, (200 - width) / 2, (100 - 3 * height) / 2},
        {Attributes::JustifyBottomRight, 200 - width - 2, 100 - 3 * height - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.justification);
        Attributes attributes;
        attributes.Justification(c.justification);
        attributes.Font(font);
        DrawCell(*itsText, attributes, rect);
        const std::vector<std::string> texts = LogArgs(itsHandle, "draw_text");
        ASSERT_EQ(texts.size(), 3u);   // the empty line is skipped
        // The expected coordinates are cut to int, because the log holds whole pixels. Only the
        // first line's position is checked in full.
        EXPECT_EQ(texts[0], std::to_string(static_cast<int>(c.x)) + "," +
                                std::to_string(static_cast<int>(c.top + ascent)) + ",\"ab\"");
        // The last text is checked only by its content, "ef".
        EXPECT_EQ(texts[2].substr(texts[2].size() - 4), "\"ef\"");
    }
    // No value: nothing at all for the cell.
    itsSource.itsValues.clear();
    // With no value, even a bordered cell draws nothing, so the log stays empty.
    Attributes bordered;
    bordered.SetBorderStyle(Attributes::BorderSingle, Attributes::BorderAll);
    DrawCell(*itsText, bordered, rect);
    EXPECT_TRUE(Log(itsHandle).empty());
}

// Return stores the edit and moves on; leaving the cell afterwards must not store it again.
TEST_F(TextCellTest, ReturnStoresOnceAndWalksDownThenRight)
{
    // The editor opens holding the cell's stored value, "1,2" for cell (2,1).
    itsSource.Fill(3, 3);
    const FRM_CCell start(2, 1);
    itsView->SetFocus(&start);
    ASSERT_NE(itsText->GetEditor(), nullptr);
    EXPECT_EQ(std::string(itsText->GetEditor()->GetText().data()), "1,2");
    // "new" replaces the whole of "1,2", since the editor opens with all its text selected. Return
    // then stores the edit once and moves focus from (2,1) to (2,2).
    Type("new\r");
    ASSERT_EQ(itsSource.itsStores.size(), 1u);
    EXPECT_EQ(itsSource.itsStores[0].first, start);
    EXPECT_EQ(itsSource.itsStores[0].second, "new");
    EXPECT_EQ(*itsView->GetFocus(), FRM_CCell(2, 2));
    // Return stores "2,2" even though the text is unchanged, and focus stays on the same cell with
    // the editor still open.
    Type("\r");   // the last row and column: Return commits and stays
    ASSERT_EQ(itsSource.itsStores.size(), 2u);
    EXPECT_EQ(itsSource.itsStores[1].second, "2,2");
    EXPECT_EQ(*itsView->GetFocus(), FRM_CCell(2, 2));
    EXPECT_NE(itsText->GetEditor(), nullptr);
    // Leaving after Return adds no second store and closes the editor.
    itsView->SetFocus(nullptr);
    EXPECT_EQ(itsSource.itsStores.size(), 2u);
    EXPECT_EQ(itsText->GetEditor(), nullptr);
}

// The same through the base library: keys typed into the editor's own window, Return
// included, which ends that editor from inside its own key handling.
TEST_F(TextCellTest, TypedKeysReachTheEditorAndReturnMovesOn)
{
    itsSource.Fill(3, 3);
    const FRM_CCell start(0, 0);
    itsView->SetFocus(&start);
    // The editor's window gets focus, and pending events are drained before and after the post, so
    // each character is handled fully before the next check. GetEditor() is read again on each
    // call, so after Return it finds the editor opened on the next cell.
    auto type = [&](std::uint16_t theCharacter) {
        WINDOW editor = itsText->GetEditor()->GetVKOWindow();
        vko_scr_set_focus_vobj(editor);
        vkok_app_process_pending_events();
        EVENT event{};
        event.type = E_CHAR;
        event.v.chr.ch = theCharacter;
        vkov_test_post_event(editor, &event);
        vkok_app_process_pending_events();
    };
    type('z');
    // Return ends this editor while its own key handling is still running, and focus moves to
    // (0,1).
    type('\r');
    ASSERT_EQ(itsSource.itsStores.size(), 1u);
    EXPECT_EQ(itsSource.itsStores[0].second, "z");
    ASSERT_NE(itsView->GetFocus(), nullptr);
    EXPECT_EQ(*itsView->GetFocus(), FRM_CCell(0, 1));
    type('y');
    // Leaving stores the changed text. "y" replaced the new cell's value because the text opened
    // all selected.
    itsView->SetFocus(nullptr);
    ASSERT_EQ(itsSource.itsStores.size(), 2u);
    EXPECT_EQ(itsSource.itsStores[1].second, "y");
}

// Asked to store every change, the editor stores after each typed key, and leaving the cell
// then stores nothing more; a refused change redraws the stored value and keeps the editor.
TEST_F(TextCellTest, NotifyAllChangesStoresEachChangeOnce)
{
    // The first four values match the default interpreter's settings checked in the settings test.
    // This interpreter differs from the multi-line one below only in its last two arguments.
    itsText = new FRM_CTableTextInterpreter(itsView, 16, 1000, 1000, 20003, 1, 1);
    Attributes everyChange;
    everyChange.Interpreter(itsText);
    itsView->SetTable(everyChange, 0);
    itsSource.Set(0, 0, "a");
    const FRM_CCell cell(0, 0);
    itsView->SetFocus(&cell);
    WINDOW editor = itsText->GetEditor()->GetVKOWindow();
    vko_scr_set_focus_vobj(editor);
    vkok_app_process_pending_events();
    // Events are drained after each key, so "x", which replaces "a", is stored before "y" is
    // typed.
    for (std::uint16_t c : {'x', 'y'}) {
        EVENT event{};
        event.type = E_CHAR;
        event.v.chr.ch = c;
        vkov_test_post_event(editor, &event);
        vkok_app_process_pending_events();
    }
    ASSERT_EQ(itsSource.itsStores.size(), 2u);
    EXPECT_EQ(itsSource.itsStores[0].second, "x");
    EXPECT_EQ(itsSource.itsStores[1].second, "xy");
    itsView->SetFocus(nullptr);
    // The last change was already stored, so leaving adds nothing.
    EXPECT_EQ(itsSource.itsStores.size(), 2u);
}

TEST_F(TextCellTest, LinesEditAsParagraphsAndOnlyChangesAreStored)
{
    itsText = new FRM_CTableTextInterpreter(itsView, 16, 1000, 1000, 20003, 0, 0);   // multi-line
    Attributes multiLine;
    multiLine.Interpreter(itsText);
    itsView->SetTable(multiLine, 0);
    // The two lines of this value open as two paragraphs. After the edit, the text is stored with
    // "\r\n" between them, and the empty line is gone.
    itsSource.Set(0, 0, "one\n\ntwo");
    const FRM_CCell cell(0, 0);
    itsView->SetFocus(&cell);
    ASSERT_NE(itsText->GetEditor(), nullptr);
    EXPECT_EQ(itsText->GetEditor()->GetNParInText(), 2);
    // Opening and leaving without an edit stores nothing.
    itsView->SetFocus(nullptr);
    EXPECT_TRUE(itsSource.itsStores.empty());

    itsView->SetFocus(&cell);
    // Places the caret so that the typed "!" lands after "two", as the stored text shows.
    itsText->GetEditor()->SetInsertPosition(1, 0, 3);
    Type("!");
    itsView->SetFocus(nullptr);
    ASSERT_EQ(itsSource.itsStores.size(), 1u);
    EXPECT_EQ(itsSource.itsStores[0].second, "one\r\ntwo!");

    // A refused store leaves the stored value; the editor closes on leaving.
    itsSource.itsRefuses = true;
    // While itsRefuses is set, the store attempt is still recorded, which is why the count reaches
    // 2, but the stored value stays as it was.
    itsView->SetFocus(&cell);
    Type("x");
    itsView->SetFocus(nullptr);
    EXPECT_EQ(itsSource.itsStores.size(), 2u);
    EXPECT_EQ(itsSource.itsValues[std::make_pair(0, 0)], "one\r\ntwo!");
    EXPECT_EQ(itsText->GetEditor(), nullptr);
}

// While the whole text is selected, Right returns 0 and the table handles it. Once a caret is
// placed, the editor takes Right and returns 1. Down still returns 0.
TEST_F(TextCellTest, ArrowsMoveTheCaretOnlyOnceItIsPlaced)
{
    itsSource.Set(0, 0, "abc");
    const FRM_CCell cell(0, 0);
    itsView->SetFocus(&cell);
    CTableInterpreterParameters parameters;
    // CellToParameters fills the parameters for the cell, so Key can be called on the interpreter
    // directly.
    itsView->CellToParameters(cell, &parameters);
    const FRM_CKey right(FRM_CKey::kVirtual, VKO_KEY_RIGHT);
    EXPECT_EQ(itsText->Key(parameters, right), 0);   // all selected: the table moves
    itsText->GetEditor()->SetInsertPosition(0, 0, 1);
    EXPECT_EQ(itsText->Key(parameters, right), 1);
    EXPECT_EQ(itsText->Key(parameters, FRM_CKey(FRM_CKey::kVirtual, VKO_KEY_DOWN)), 0);
}

}   // namespace

namespace {

TEST_F(TextCellTest, SettingsReachTheNextEditorAndCopiesTakeNoEditor)
{
    // The view's default interpreter.
    EXPECT_EQ(itsText->GetAttributes(), 16u);
    EXPECT_EQ(itsText->GetRightMargin(), 1000.0f);
    EXPECT_EQ(itsText->GetCharacterLimit(), 1000);
    EXPECT_EQ(itsText->GetCommand(), 20003);

    itsSource.Fill(3, 3);
    const FRM_CCell first(0, 0);
    itsView->SetFocus(&first);
    ASSERT_NE(itsText->GetEditor(), nullptr);
    // The value reads back as 0x12.
    itsText->SetAttributes(0x10 | 0x02);
    itsText->SetRightMargin(400);
    itsText->SetCharacterLimit(5);
    itsText->SetCommand(4242);
    // The setters affect only editors opened later; the editor already open keeps its limit of
    // 1000.
    EXPECT_EQ(itsText->GetEditor()->GetLimit(), 1000) << "an open editor keeps its settings";
    EXPECT_EQ(itsText->GetAttributes(), 0x12u);
    EXPECT_EQ(itsText->GetRightMargin(), 400.0f);
    EXPECT_EQ(itsText->GetCharacterLimit(), 5);
    EXPECT_EQ(itsText->GetCommand(), 4242);

    const FRM_CCell next(1, 0);
    itsView->SetFocus(&next);
    ASSERT_NE(itsText->GetEditor(), nullptr);
    // The editor opened for the next cell takes the new limit and command.
    EXPECT_EQ(itsText->GetEditor()->GetLimit(), 5);
    EXPECT_EQ(itsText->GetEditor()->GetCommand(), 4242);

    // A copy or an assigned interpreter takes the settings but never the open editor, so
    // that each deletes only its own.
    struct Settings {
        unsigned attributes;
        float margin;
        int limit;
        long command;
    };
    // Gathers the four settings so that a copy can be compared with the original field by field.
    auto settingsOf = [](const FRM_CTableTextInterpreter& t) {
        return Settings{t.GetAttributes(), t.GetRightMargin(), t.GetCharacterLimit(),
                        t.GetCommand()};
    };
    const Settings want = settingsOf(*itsText);
    auto expectSettings = [&want](const Settings& s) {
        EXPECT_EQ(s.attributes, want.attributes);
        EXPECT_EQ(s.margin, want.margin);
        EXPECT_EQ(s.limit, want.limit);
        EXPECT_EQ(s.command, want.command);
    };
    {
        // The copy has no editor, so destroying it at the end of this block leaves the original's
        // open editor in place, as the check after the blocks shows.
        FRM_CTableTextInterpreter copy(*itsText);
        expectSettings(settingsOf(copy));
        EXPECT_EQ(copy.GetEditor(), nullptr);
    }
    {
        // Built with other settings, which the assignment then overwrites, all of them.
        FRM_CTableTextInterpreter assigned(itsView, 0, 1, 1, 1, 0, 0);
        assigned = *itsText;
        expectSettings(settingsOf(assigned));
        EXPECT_EQ(assigned.GetEditor(), nullptr);
    }
    ASSERT_NE(itsText->GetEditor(), nullptr);
    EXPECT_EQ(itsText->GetEditor()->GetLimit(), 5) << "the original's editor is untouched";
}

} // namespace

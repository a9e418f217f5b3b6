// Tests of the tree: items against a plain reference model over random operations (adding,
// removing, expanding, collapsing, sorting, row heights, offsets both ways), attribute
// sharing, sources and sorters, and the view's geometry, selection and focus events, keys,
// scrolling and mouse (clicks by policy, double clicks, dragging a title tab stop) through
// the window's mouse manager, over the real framework and base library.
#include "frm/controls/ctreevw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/controls/ctexttab.h"
#include "frm/controls/ctreemh.h"
#include "frm/drawing/cdrawctx.h"
#include "frm/drawing/cenviron.h"
#include "frm/interaction/cmouse.h"
#include "frm/runtime/cnav.h"
#include "frm/views/cimage.h"
#include "frm/views/cwindow.h"
#include "frm/views/viewsvc.h"
#include "vkocoll/rwint.h"
#include "tests/frm/controls/controls_fixture.h"
#include "tests/support/screenshot_file.h"

namespace {

using Event = std::pair<FRM_CTreeEvent::EventType, const FRM_CTreeItem*>;

// The tree's enclosure: records the tree events that come up the boss chain.
class EventPanel : public FRM_CSubview {
public:
    // The panel is the tree's enclosure, so tree events sent up the boss chain reach its
    // DoCommand.
    explicit EventPanel(FRM_CSubview* enclosure) : FRM_CSubview(enclosure, FRM_CRect(0, 0, 320, 240)) {}
    void DoCommand(long command, void* data) override
    {
        // Only the tree's event command is recorded; every other command is ignored, and only then
        // is the data pointer read as an FRM_CTreeEvent.
        if (command == FRM_CTreeView::kTreeEventCommand) {
            const auto* event = static_cast<const FRM_CTreeEvent*>(data);
            // Each event is stored as a pair of type and item, so a test can compare the whole
            // sequence with one equality on a vector of pairs.
            events.emplace_back(event->GetType(), event->GetTreeItem());
            // Tab hits are kept in a parallel vector, so tabHits[i] belongs to events[i].
            tabHits.push_back(event->GetTabHit());
        }
    }
    std::vector<Event> events;
    std::vector<unsigned long> tabHits;
};

class TreeTest : public frmtest::ControlsFixture {
protected:
    // The row height given to ITreeView and used in the row arithmetic below; for example, the
    // small tree's seven visible rows make a composite height of 7 * 16 = 112.
    static constexpr float kRow = 16;
    static constexpr float kIndent = 16;

    // Builds the chain window, then panel, then tree, so the tree's events rise to the panel; the
    // ASSERT stops the test if ITreeView fails, before any test body runs.
    void SetUp() override
    {
        ControlsFixture::SetUp();
        itsPanel = new EventPanel(itsWindow);
        itsTree = new FRM_CTreeView(itsPanel, FRM_CRect(0, 0, 300, 220));
        ASSERT_TRUE(itsTree->ITreeView(nullptr, 0x07000000ul, FRM_CEnvironment::DefaultFont(), kRow,
                                       kIndent, nullptr, nullptr, nullptr, nullptr, 0, 1, 0, kRow,
                                       100, 1, 0));
        // The root exists once ITreeView has succeeded; it is the only item until a test adds
        // children.
        itsRoot = itsTree->GetRoot();
        itsRoot->SetString(FRM_CStringRW("root"));
    }
    // Adds a terminal child at the parent's end (or in the sorter's order) and returns the new
    // item.
    FRM_CTreeItem* Leaf(FRM_CTreeNodeItem* parent, const char* text)
    {
        return parent->AddTerminalChild(FRM_CStringRW(text));
    }
    // AddNodeChild returns the general item type; the cast holds because the child was made as a
    // node.
    FRM_CTreeNodeItem* Node(FRM_CTreeNodeItem* parent, const char* text)
    {
        return static_cast<FRM_CTreeNodeItem*>(parent->AddNodeChild(FRM_CStringRW(text)));
    }
    // A point 20 units inside the item's own row, halfway down it; with 0 as the second argument
    // ItemToRect gives the row alone, while 1 also spans the item's visible children.
    FRM_CPoint Middle(const FRM_CTreeItem* item) const
    {
        const FRM_CRect row = itsTree->ItemToRect(item, 0);
        return FRM_CPoint(row.Left() + 20, (row.Top() + row.Bottom()) / 2);
    }
    // A small tree: root { a { a1, a2 }, b, c { c1 } }, all expanded.
    void Build()
    {
        itsA = Node(itsRoot, "a");
        itsA1 = Leaf(itsA, "a1");
        itsA2 = Leaf(itsA, "a2");
        itsB = Leaf(itsRoot, "b");
        itsC = Node(itsRoot, "c");
        itsC1 = Leaf(itsC, "c1");
        for (FRM_CTreeNodeItem* node : {itsRoot, itsA, itsC})
            node->Expand(0, 0);
    }
    // The small tree under a title "Name | Kind | Size" whose columns stop at 80 and 160.
    void BuildWithTitleStops()
    {
        // Two left-aligned stops at 80 and 160 split the title into three columns; the set is a
        // fixture member so it outlives the drags that move its stops.
        itsTitleTabs.AddTab(FRM_CTextTab(FRM_CTextTab::Left, 80));
        itsTitleTabs.AddTab(FRM_CTextTab(FRM_CTextTab::Left, 160));
        itsRoot->SetTabSet(&itsTitleTabs);
        // The tab characters in the title string line its fields up on the root's stops.
        itsTree->SetTitleString(FRM_CStringRW("Name \t Kind \t Size"), 0,
                                FRM_CEnvironment::DefaultFont());
        Build();
    }
    // The mouse manager takes its arguments by non-const reference, so each helper copies the
    // point and the flags into locals first; button 1 is the pressed button.
    short Down(const FRM_CPoint& at, short shift = 0, short control = 0)
    {
        FRM_CPoint where = at;
        short button = 1;
        return itsWindow->GetMouseManager()->DoDown(itsWindow, where, button, shift, control);
    }
    void Up(const FRM_CPoint& at)
    {
        FRM_CPoint where = at;
        short button = 1, shift = 0, control = 0;
        itsWindow->GetMouseManager()->DoUp(itsWindow, where, button, shift, control);
    }
    void Move(const FRM_CPoint& at)
    {
        FRM_CPoint where = at;
        // Button 0 reports a move with no button held, which is how hovering is simulated.
        short button = 0, shift = 0, control = 0;
        itsWindow->GetMouseManager()->DoMove(itsWindow, where, button, shift, control);
    }
    // A double click always uses button 1; shift can be passed to test Shift with a double click.
    void Double(const FRM_CPoint& at, short shift = 0)
    {
        FRM_CPoint where = at;
        short button = 1, control = 0;
        itsWindow->GetMouseManager()->DoDouble(itsWindow, where, button, shift, control);
    }

    EventPanel* itsPanel = nullptr;
    FRM_CTreeView* itsTree = nullptr;
    FRM_CTreeNodeItem* itsRoot = nullptr;
    CTabSet itsTitleTabs; // the title's stops, for as long as the tree shows them
    // These stay null until Build or BuildWithTitleStops fills them.
    FRM_CTreeNodeItem* itsA = nullptr;
    FRM_CTreeNodeItem* itsC = nullptr;
    FRM_CTreeItem* itsA1 = nullptr;
    FRM_CTreeItem* itsA2 = nullptr;
    FRM_CTreeItem* itsB = nullptr;
    FRM_CTreeItem* itsC1 = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Items against a reference model

struct ModelItem {
    std::string text;
    bool terminal = false;
    // Starts collapsed like a new node; terminal items stay collapsed because the expand step
    // skips them.
    bool collapsed = true;
    // Each item's own row height; set from the item after it is made, then changed only by the
    // height step.
    float height = 0;
    std::vector<std::unique_ptr<ModelItem>> children;
    // The real item this entry stands for; entries do not own it, the tree does.
    FRM_CTreeItem* item = nullptr;

    // Own height plus, when expanded, the composite heights of all children; for example a 16-unit
    // node with two 10-unit children gives 36 expanded and 16 collapsed.
    float Composite() const
    {
        float total = height;
        if (!collapsed)
            for (const auto& child : children)
                total += child->Composite();
        return total;
    }
};

class TreeModelCheck {
public:
    // Holds pointers only; the model and the root must outlive the checker.
    TreeModelCheck(FRM_CTreeNodeItem* root, ModelItem* model) : itsRoot(root), itsModel(model) {}

    // Heights, child order, and every visible row found by its offset and giving it back.
    void Check()
    {
        // The structure check runs first; a failing ASSERT inside it only leaves that helper, so
        // the caller looks at HasFailure afterwards.
        CheckItem(*itsModel);
        float offset = 0;
        // Walks the visible rows top to bottom, adding each row's height to offset; afterwards
        // offset is the total visible height.
        CheckRows(*itsModel, nullptr, offset);
        // Rows cover the half-open range from 0 to the total height, so the total itself and any
        // negative offset must find no item.
        EXPECT_EQ(itsRoot->OffsetToChild(offset), nullptr);
        EXPECT_EQ(itsRoot->OffsetToChild(-0.5f), nullptr);
    }

private:
    void CheckItem(const ModelItem& model)
    {
        // Exact float comparison holds because every height used is a small whole number.
        ASSERT_EQ(model.item->GetCompositeHeight(), model.Composite()) << model.text;
        ASSERT_EQ(model.item->GetNChildren(), model.children.size()) << model.text;
        for (std::size_t i = 0; i < model.children.size(); ++i) {
            // Checks that the children appear in the model's order, which in sorted runs is the
            // sorter's order.
            ASSERT_EQ(model.item->GetChild(static_cast<unsigned>(i)), model.children[i]->item) << model.text;
            CheckItem(*model.children[i]);
        }
    }
    void CheckRows(const ModelItem& model, const FRM_CTreeNodeItem* parent, float& offset)
    {
        // A row covers [offset, offset + height); probing its first point and half a unit before
        // its end catches an off-by-one in either bound.
        EXPECT_EQ(itsRoot->OffsetToChild(offset), model.item) << model.text;
        EXPECT_EQ(itsRoot->OffsetToChild(offset + model.height - 0.5f), model.item) << model.text;
        if (parent != nullptr) {
            // The parent's ChildToOffset is expected to give the same offset measured from the top
            // of the root; the root itself has no parent and is skipped.
            EXPECT_EQ(parent->ChildToOffset(model.item), offset) << model.text;
        }
        offset += model.height;
        // Children of a collapsed item take no rows, so the walk does not descend.
        if (model.collapsed)
            return;
        for (const auto& child : model.children)
            CheckRows(*child, static_cast<const FRM_CTreeNodeItem*>(model.item), offset);
    }

    FRM_CTreeNodeItem* itsRoot;
    ModelItem* itsModel;
};

// Pre-order collection of every entry, including those inside collapsed nodes, so random targets
// may be hidden items.
void Collect(ModelItem* model, std::vector<ModelItem*>& all)
{
    all.push_back(model);
    for (const auto& child : model->children)
        Collect(child.get(), all);
}

// Depth-first search for the entry whose children hold child; gives null when child is the root or
// is not in the tree.
ModelItem* ParentOf(ModelItem* root, const ModelItem* child)
{
    for (const auto& c : root->children) {
        if (c.get() == child)
            return root;
        if (ModelItem* found = ParentOf(c.get(), child))
            return found;
    }
    return nullptr;
}

TEST_F(TreeTest, ItemsFollowAReferenceModelOverRandomOperations)
{
    // Declared before the loop so it outlives every tree that sorts with it.
    const FRM_CTreeStringSorter sorter;
    struct Run {
        unsigned seed;
        bool sorted;
    };
    // Each seed replays a fixed sequence of operations; two runs sort and two keep insertion
    // order.
    for (const Run run : {Run{7, false}, Run{11, true}, Run{2024, true}, Run{99, false}}) {
        SCOPED_TRACE(run.seed);
        // A fresh tree per run in the same panel, deleted at the end of the run, so runs do not
        // share items.
        FRM_CTreeView* tree = new FRM_CTreeView(itsPanel, FRM_CRect(0, 0, 300, 220));
        tree->ITreeView(nullptr, 0, FRM_CEnvironment::DefaultFont(), kRow, kIndent, nullptr, nullptr,
                        nullptr, nullptr, 0, 0, 0, kRow, 100, 1, 0);
        FRM_CTreeNodeItem* root = tree->GetRoot();
        // The model inserts in sorted order at every level, so a sorter set on the root is
        // expected to reach nodes added below it later.
        if (run.sorted)
            root->SortChildren(&sorter, 0);
        ModelItem model;
        model.height = kRow;
        model.item = root;
        TreeModelCheck check(root, &model);
        std::mt19937 random(run.seed);
        // The texts include a duplicate and an upper-case letter: std::string comparison puts "B"
        // before the lower-case letters, the order the string sorter is also expected to give.
        const char* texts[] = {"b", "a", "c", "B", "a"};
        const float heights[] = {10, 14, 20};
        for (int step = 0; step < 400; ++step) {
            std::vector<ModelItem*> all;
            Collect(&model, all);
            // Any entry may be chosen, terminal or hidden; an operation that does not fit the
            // target does nothing, and the check still runs.
            ModelItem* target = all[random() % all.size()];
            // Values 0 and 1 both add, so adding is twice as likely as each other operation and
            // the tree keeps growing.
            const int op = static_cast<int>(random() % 6);
            if (op <= 1 && !target->terminal) {
                auto child = std::make_unique<ModelItem>();
                child->text = texts[random() % 5];
                // About one new item in three is a leaf.
                child->terminal = random() % 3 == 0;
                // The cast holds because the add branch is taken only for non-terminal targets.
                auto* node = static_cast<FRM_CTreeNodeItem*>(target->item);
                child->item = child->terminal ? node->AddTerminalChild(FRM_CStringRW(child->text.c_str()))
                                              : node->AddNodeChild(FRM_CStringRW(child->text.c_str()));
                // Taking the height from the item keeps the model from assuming the default row
                // height.
                child->height = child->item->GetHeight();
                // After every child that sorts before or equal.
                auto at = target->children.end();
                // upper_bound places a new text after every equal one; with children "B", "a",
                // "b", a new "a" goes to index 2, after the existing "a".
                if (run.sorted)
                    at = std::upper_bound(target->children.begin(), target->children.end(), child->text,
                                          [](const std::string& text, const std::unique_ptr<ModelItem>& c) {
                                              return text < c->text;
                                          });
                target->children.insert(at, std::move(child));
            } else if (op == 2 && !target->children.empty()) {
                const auto index = static_cast<unsigned>(random() % target->children.size());
                // RemoveChild hands back the detached item with no parent; the test then owns it
                // and deletes it, and erasing the model entry drops the pointers into that
                // subtree.
                FRM_CTreeItem* removed = static_cast<FRM_CTreeNodeItem*>(target->item)->RemoveChild(index);
                ASSERT_EQ(removed, target->children[index]->item);
                EXPECT_EQ(removed->GetParent(), nullptr);
                delete removed;
                target->children.erase(target->children.begin() + index);
            } else if (op == 3 && !target->terminal) {
                // About one expand in four is recursive.
                const short recurse = random() % 4 == 0;
                target->item->Expand(recurse, 0);
                // The model's expand marks the node open and, when recursive, every non-terminal
                // item below it, hidden ones included.
                std::function<void(ModelItem&)> expand = [&](ModelItem& m) {
                    if (m.terminal)
                        return;
                    m.collapsed = false;
                    if (recurse)
                        for (auto& c : m.children)
                            expand(*c);
                };
                // A plain expand of a node already open changes nothing, so the model is touched
                // only for a collapsed target or a recursive expand.
                if (target->collapsed || recurse)
                    expand(*target);
            } else if (op == 4 && !target->terminal) {
                const short recurse = random() % 3 == 0;
                target->item->Collapse(recurse);
                // A recursive collapse closes expanded non-terminal descendants depth first, then
                // the node; descendants already collapsed are skipped, so open nodes inside them
                // stay open.
                std::function<void(ModelItem&)> collapse = [&](ModelItem& m) {
                    if (recurse)
                        for (auto& c : m.children)
                            if (!c->terminal && !c->collapsed)
                                collapse(*c);
                    m.collapsed = true;
                };
                // Collapsing a node already collapsed, even recursively, is expected to leave its
                // descendants as they are.
                if (!target->collapsed)
                    collapse(*target);
            } else if (op == 5) {
                // Height changes apply to leaves and nodes alike and change every ancestor's
                // composite height.
                target->height = heights[random() % 3];
                target->item->SetHeight(target->height);
            }
            check.Check();
            // The first failing step ends the run and reports the step and operation, so the
            // failure can be replayed from its seed.
            if (HasFatalFailure() || HasFailure())
                FAIL() << "step " << step << " op " << op;
        }
        // Deleting the view takes its items with it.
        delete tree;
    }
}

TEST_F(TreeTest, RemovingAnExpandedNodeTakesItsWholeBandFromItsAncestors)
{
    Build();
    const float before = itsRoot->GetCompositeHeight();
    // Seven rows: root, a, a1, a2, b, c, c1.
    ASSERT_EQ(before, 7 * kRow);
    FRM_CTreeItem* removed = itsRoot->RemoveChild(0);  // a with a1 and a2
    ASSERT_EQ(removed, itsA);
    // Removing a takes its three rows (a, a1, a2) off the root, leaving 4 * 16.
    EXPECT_EQ(itsRoot->GetCompositeHeight(), 4 * kRow);
    // Re-adding it puts the band back.
    itsRoot->AddChild(removed);
    EXPECT_EQ(itsRoot->GetCompositeHeight(), before);
    // A child added under a collapsed node changes nothing above it until it is expanded.
    itsC->Collapse(0);
    // With c collapsed, c1 is hidden: six rows.
    const float collapsed = itsRoot->GetCompositeHeight();
    Leaf(itsC, "c2");
    EXPECT_EQ(itsRoot->GetCompositeHeight(), collapsed);
    itsC->Expand(0, 0);
    // Expanding c now shows both c1 and the new c2, two rows more.
    EXPECT_EQ(itsRoot->GetCompositeHeight(), collapsed + 2 * kRow);
    // Expanding a node inside a collapsed one leaves the collapsed one its own row.
    itsA->Collapse(0);
    FRM_CTreeNodeItem* inner = Node(itsA, "inner");
    Leaf(inner, "deep");
    inner->Expand(0, 0);
    // Inner's expansion is kept but hidden while a is collapsed, so a counts only its own row.
    EXPECT_EQ(itsA->GetCompositeHeight(), kRow);
    itsA->Expand(0, 0);
    // Open again, a shows a1, a2, inner and deep under its own row: five rows.
    EXPECT_EQ(itsA->GetCompositeHeight(), 5 * kRow);
}

// ---------------------------------------------------------------------------------------------
// Attributes, sources and sorters

TEST_F(TreeTest, EqualLooksShareOneRecord)
{
    Build();
    // Items with the same look point to one shared attribute record.
    EXPECT_EQ(itsA1->GetAttributes(), itsB->GetAttributes());
    const FRM_CTreeAttributes* shared = itsA1->GetAttributes();
    // Asking for a record with the height it already has gives back the same record.
    EXPECT_EQ(shared->CloneHeight(kRow), shared);
    // SetHeight returns the previous height and moves a1 to a new record.
    EXPECT_EQ(itsA1->SetHeight(20), kRow);
    EXPECT_NE(itsA1->GetAttributes(), shared);
    itsA2->SetHeight(20);
    // a2, given the same new height, is expected to join a1's record, not get its own.
    EXPECT_EQ(itsA1->GetAttributes(), itsA2->GetAttributes());
    itsA1->SetHeight(kRow);
    // Back at the old height, a1 returns to the shared record.
    EXPECT_EQ(itsA1->GetAttributes(), shared);
    // Only a2 is still 20 high, 4 more than a row: 7 * 16 + 4.
    EXPECT_EQ(itsRoot->GetCompositeHeight(), 7 * kRow + 4);

    FRM_CTreeAttributes copy(*shared);
    copy.SetView(nullptr);
    // Equality still holds after the copy's view is cleared.
    EXPECT_TRUE(copy == *shared);
    // With no view, CloneColor has nothing to look up a shared record in and gives null.
    EXPECT_EQ(copy.CloneColor(1), nullptr);  // no view to share with

    // The container library's factory makes default records under the class's own id.
    const RWClassID id = FRM_CTreeAttributes::classIsA();
    // The factory maps the class name to the same id the class reports.
    EXPECT_EQ(getRWFactory()->classID("CTreeAttributes"), id);
    EXPECT_EQ(shared->isA(), id);
    std::unique_ptr<RWCollectable> made(getRWFactory()->create("CTreeAttributes"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), id);
    // The factory's record equals a new species of the shared one, both being default records, but
    // not the shared one itself.
    EXPECT_TRUE(made->isEqual(std::unique_ptr<RWCollectable>(shared->newSpecies()).get()));
    EXPECT_FALSE(made->isEqual(shared));
    const RWCollectable other;
    EXPECT_FALSE(shared->isEqual(&other));

    // Best height and indent come from the font.
    const FRM_CTreeAttributes* best =
        itsTree->GetAttributes(0, FRM_CEnvironment::DefaultFont(), FRM_CTreeItem::kBestHeight,
                               FRM_CTreeItem::kBestIndent, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The best height and indent are derived from the font, so only their bounds are checked.
    EXPECT_GT(best->GetHeight(), 2);
    EXPECT_GT(best->GetIndent(), 0);
}

class ListSource : public FRM_CTreeSource {
public:
    explicit ListSource(std::vector<const char*> texts, bool terminal = true)
        : itsTexts(std::move(texts)), itsTerminal(terminal)
    {
    }
    // Called to fill a node; counts every call, including those that return no list.
    FRM_CTreeItemInfoRWGVector* GetTreeData(FRM_CTreeNodeItem* node) const override
    {
        ++asked;
        // An empty text list gives null instead of an empty vector, which leaves the node without
        // children.
        if (itsTexts.empty())
            return nullptr;
        auto* infos = new FRM_CTreeItemInfoRWGVector;
        for (const char* text : itsTexts) {
            // Each record starts from the node's own info, so the children take the node's look
            // before their text and kind are set.
            FRM_CTreeItemInfo info = node->Info();
            info.itsString = FRM_CStringRW(text);
            info.itsIsTerminal = itsTerminal ? 1 : 0;
            info.itsSource = nullptr;  // the children are filled by hand
            infos->push_back(info);
        }
        return infos;
    }
    // Mutable so the const GetTreeData can count calls.
    mutable int asked = 0;

private:
    std::vector<const char*> itsTexts;
    bool itsTerminal;
};

TEST_F(TreeTest, SourcesFillANodeOnceUnlessRefreshed)
{
    const FRM_CTreeStringSorter sorter;
    struct Case {
        const char* why;
        bool sorted;
        std::vector<const char*> texts;
        std::vector<std::string> order;
        // The case with no children expects one more call on the second expand than the others.
        int askedAgain;  // after collapsing and expanding again: a node left empty asks again
    };
    const Case cases[] = {
        {"records' order without a sorter", false, {"c", "a", "b"}, {"c", "a", "b"}, 1},
        {"sorter's order", true, {"c", "a", "b"}, {"a", "b", "c"}, 1},
        {"a null list leaves the node empty", false, {}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Every child is made a node, so the refresh below has nodes to expand.
        ListSource source(c.texts, false);
        FRM_CTreeNodeItem* folder = Node(itsRoot, "folder");
        folder->SetSource(&source);
        // Setting the sorter before the first expand puts the source's records in the sorter's
        // order.
        if (c.sorted)
            folder->SortChildren(&sorter, 0);
        folder->Expand(0, 0);
        EXPECT_EQ(source.asked, 1);
        EXPECT_FALSE(folder->IsCollapsed());
        ASSERT_EQ(folder->GetNChildren(), c.order.size());
        for (unsigned i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(std::string(folder->GetChild(i)->GetString().data()), c.order[i]);
        // The folder's own row plus one row per child.
        EXPECT_EQ(folder->GetCompositeHeight(), kRow * static_cast<float>(1 + c.order.size()));
        folder->Collapse(0);
        folder->Expand(0, 0);
        EXPECT_EQ(source.asked, c.askedAgain);
        // A refresh asks again and, recursively, expands every new node.
        folder->Collapse(0);
        // The second argument asks for a refresh; with recursion each new child node is expanded
        // as well.
        folder->Expand(1, 1);
        EXPECT_EQ(source.asked, c.askedAgain + 1);
        for (unsigned i = 0; i < folder->GetNChildren(); ++i)
            EXPECT_EQ(static_cast<FRM_CTreeNodeItem*>(folder->GetChild(i))->IsCollapsed(), 0);
        // Root has no other children in this test, so index 0 is the folder; it is deleted before
        // the source it points to goes out of scope.
        delete itsRoot->RemoveChild(0);
    }
}

TEST_F(TreeTest, StringSorterByFieldOrByWholeText)
{
    struct Case {
        short field;
        const char* a;
        const char* b;
        FRM_CTreeSorter::Comparison expected;
    };
    // Field 1 compares the text after the first tab, field -1 the whole text; a field that neither
    // text has compares equal.
    const Case cases[] = {
        {1, "z \t A", "a \t B", FRM_CTreeSorter::LessThan},
        {1, "a \t B", "z \t A", FRM_CTreeSorter::GreaterThan},
        {1, "x \t same", "y \t same", FRM_CTreeSorter::EqualTo},
        {-1, "z \t A", "a \t B", FRM_CTreeSorter::GreaterThan},
        {-1, "Zebra", "apple", FRM_CTreeSorter::LessThan},  // upper case first
        {3, "a", "b", FRM_CTreeSorter::EqualTo},            // both fields missing
    };
    for (const Case& c : cases) {
        // The items pile up under the root across cases; only the pair just added is compared.
        FRM_CTreeItem* a = Leaf(itsRoot, c.a);
        FRM_CTreeItem* b = Leaf(itsRoot, c.b);
        EXPECT_EQ(FRM_CTreeStringSorter(c.field).Compare(a, b), c.expected) << c.a << " / " << c.b;
        // A field set later sorts as one given at construction.
        FRM_CTreeStringSorter changed(c.field < 0 ? 1 : -1);
        changed.SetSortTab(c.field);
        EXPECT_EQ(changed.Compare(a, b), c.expected) << "set later: " << c.a << " / " << c.b;
    }
}

// ---------------------------------------------------------------------------------------------
// The view

TEST_F(TreeTest, RowsAndPointsRoundTripWithAndWithoutTitleAndRoot)
{
    Build();
    struct Case {
        const char* why;
        bool title;
        short drawRoot;
    };
    for (const Case c : {Case{"plain", false, 1}, Case{"title", true, 1}, Case{"hidden root", false, 0},
                         Case{"title, hidden root", true, 0}}) {
        SCOPED_TRACE(c.why);
        // An empty string removes the title, so each case starts from its own title state.
        itsTree->SetTitleString(c.title ? FRM_CStringRW("Name") : FRM_CStringRW(), 0, FRM_CEnvironment::DefaultFont());
        itsTree->SetDrawRoot(c.drawRoot);
        // With the root hidden, a takes the first row and every other row moves up one.
        const std::vector<const FRM_CTreeItem*> rows =
            c.drawRoot ? std::vector<const FRM_CTreeItem*>{itsRoot, itsA, itsA1, itsA2, itsB, itsC, itsC1}
                       : std::vector<const FRM_CTreeItem*>{itsA, itsA1, itsA2, itsB, itsC, itsC1};
        // Rows start below the top margin and, when there is a title, below the title's height,
        // all measured in window coordinates.
        const float top = itsTree->GetGlobalOrigin().V() + FRM_CTreeView::kTopMargin +
                          (c.title ? itsTree->GetTitleRect().Height() : 0);
        EXPECT_EQ(itsTree->ItemToRect(rows.front(), 0).Top(), top);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const FRM_CRect row = itsTree->ItemToRect(rows[i], 0);
            EXPECT_EQ(row.Top(), top + kRow * static_cast<float>(i));
            // Each row is hit at its top and half a unit above its bottom; x = 5 lies inside every
            // row.
            EXPECT_EQ(itsTree->PointToItem(FRM_CPoint(5, row.Top())), rows[i]);
            EXPECT_EQ(itsTree->PointToItem(FRM_CPoint(5, row.Bottom() - 0.5f)), rows[i]);
        }
        // Above the first row and at the end of the last row no item is found.
        EXPECT_EQ(itsTree->PointToItem(FRM_CPoint(5, top - 0.5f)), nullptr);
        EXPECT_EQ(itsTree->PointToItem(FRM_CPoint(5, top + kRow * static_cast<float>(rows.size()))), nullptr);
        // With its subtree included, a spans its own row and its two children.
        EXPECT_EQ(itsTree->ItemToRect(itsA, 1).Height(), 3 * kRow);
    }
}

TEST_F(TreeTest, SelectionAndFocusReportEachChange)
{
    Build();
    using T = FRM_CTreeEvent;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<Event> events;
    };
    const Step steps[] = {
        {"add", [&] { itsTree->AddToSelection(itsB, 1); }, {{T::SelectionChanged, itsB}}},
        {"add again", [&] { itsTree->AddToSelection(itsB, 1); }, {}},
        {"remove unselected", [&] { itsTree->RemoveFromSelection(itsA1, 0); }, {{T::SelectionChanged, itsA1}}},
        {"first focus", [&] { itsTree->SetFocusItem(itsA, 1); }, {{T::FocusOut, nullptr}, {T::FocusIn, itsA}}},
        {"same focus", [&] { itsTree->SetFocusItem(itsA, 1); }, {}},
        {"set selection", [&] { itsTree->SetSelection({itsA1, itsA2, itsA1}, 1); },
         {{T::SelectionChanged, nullptr}, {T::SelectionChanged, nullptr}}},
        {"clear", [&] { itsTree->ClearSelection(1); }, {{T::SelectionChanged, nullptr}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Events are cleared before each step so each step is checked on its own.
        itsPanel->events.clear();
        step.act();
        EXPECT_EQ(itsPanel->events, step.events);
    }
    // A selected, focused item that goes lets go of both first.
    itsTree->AddToSelection(itsC1, 0);
    itsTree->SetFocusItem(itsC1, 0);
    itsPanel->events.clear();
    delete itsC->RemoveChild(0);
    // The focus is dropped first, then the selection, all reported before the item is detached.
    EXPECT_EQ(itsPanel->events, (std::vector<Event>{{T::FocusOut, itsC1}, {T::FocusIn, nullptr},
                                                    {T::SelectionChanged, itsC1}}));
    EXPECT_EQ(itsTree->GetFocusItem(), nullptr);
    EXPECT_TRUE(itsTree->GetSelection().empty());
}

TEST_F(TreeTest, KeysMoveTheFocusSelectByPolicyAndToggleNodes)
{
    Build();
    // Focus starts on a without events, so the first key moves down from a.
    itsTree->SetFocusItem(itsA, 0);
    struct Step {
        const char* what;
        FRM_CKey key;
        FRM_CTreeView::SelectionPolicy policy;
        const FRM_CTreeItem* focus;
        std::vector<const FRM_CTreeItem*> selection;
    };
    const FRM_CKey down(FRM_CKey::kVirtual, VKO_KEY_DOWN);
    const FRM_CKey up(FRM_CKey::kVirtual, VKO_KEY_UP);
    const FRM_CKey right(FRM_CKey::kVirtual, VKO_KEY_RIGHT);
    const FRM_CKey left(FRM_CKey::kVirtual, VKO_KEY_LEFT);
    const FRM_CKey shiftDown(FRM_CKey::kVirtual, VKO_KEY_DOWN);
    const Step steps[] = {
        {"down", down, FRM_CTreeView::SelectMany, itsA1, {itsA1}},
        {"down again", down, FRM_CTreeView::SelectMany, itsA2, {itsA2}},
        {"left to the parent", left, FRM_CTreeView::SelectOne, itsA, {itsA}},
        {"right to the first child", right, FRM_CTreeView::SelectNone, itsA1, {itsA}},
        {"up", up, FRM_CTreeView::SelectOne, itsA, {itsA}},
        {"up to the root", up, FRM_CTreeView::SelectOne, itsRoot, {itsRoot}},
        {"up past the first row stays", up, FRM_CTreeView::SelectOne, itsRoot, {itsRoot}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The policy is set before each key, so each step reads under its own policy.
        itsTree->SetSelectionPolicy(step.policy);
        itsTree->Key(step.key);
        EXPECT_EQ(itsTree->GetFocusItem(), step.focus);
        EXPECT_EQ(std::vector<const FRM_CTreeItem*>(itsTree->GetSelection().begin(), itsTree->GetSelection().end()),
                  step.selection);
    }
    // Ctrl keeps the selection and adds.
    itsTree->SetSelectionPolicy(FRM_CTreeView::SelectMany);
    itsTree->Key(FRM_CKey(FRM_CKey::kVirtual, VKO_KEY_DOWN));
    EXPECT_EQ(itsTree->GetSelection().size(), 1u);

    // Enter collapses an expanded node and expands it again, with the event after the change.
    itsTree->SetFocusItem(itsA, 0);
    itsPanel->events.clear();
    // Character 13 is Enter; on a node it toggles, and the event follows the change.
    itsTree->Key(FRM_CKey(13, 0, 0, 0, 0));
    EXPECT_TRUE(itsA->IsCollapsed());
    itsTree->Key(FRM_CKey(13, 0, 0, 0, 0));
    EXPECT_FALSE(itsA->IsCollapsed());
    EXPECT_EQ(itsPanel->events, (std::vector<Event>{{FRM_CTreeEvent::Collapse, itsA}, {FRM_CTreeEvent::Expand, itsA}}));
    // On a leaf Enter does nothing.
    itsTree->SetFocusItem(itsB, 0);
    itsPanel->events.clear();
    // On a leaf Enter toggles nothing and sends no event.
    itsTree->Key(FRM_CKey(13, 0, 0, 0, 0));
    EXPECT_TRUE(itsPanel->events.empty());
}

TEST_F(TreeTest, ScrollingByLinesMovesWholeRowsWithinTheLimits)
{
    // Sixty leaves plus the root make 61 rows of 16, far taller than the 220-unit view.
    for (int i = 0; i < 60; ++i)
        Leaf(itsRoot, ("item " + std::to_string(i)).c_str());
    itsRoot->Expand(0, 0);
    // Drawing sizes the virtual frame, which the scroll limits depend on.
    itsTree->Draw(itsTree->GetGlobalFrame());  // sizes the virtual frame
    ASSERT_GT(itsTree->GetVirtualFrame().Height(), itsTree->GetInnerFrame().Height());
    const FRM_CTreeItem* first = itsTree->TopItem();
    EXPECT_EQ(first, itsRoot);
    // One line down puts the next row at the top.
    itsTree->VScroll(SC_LINE_DOWN, 0);
    EXPECT_EQ(itsTree->TopItem(), itsRoot->GetChild(0));
    itsTree->VScroll(SC_LINE_DOWN, 0);
    EXPECT_EQ(itsTree->TopItem(), itsRoot->GetChild(1));
    itsTree->VScroll(SC_LINE_UP, 0);
    EXPECT_EQ(itsTree->TopItem(), itsRoot->GetChild(0));
    // More lines up than were scrolled down stop at origin 0.
    for (int i = 0; i < 10; ++i)
        itsTree->VScroll(SC_LINE_UP, 0);
    EXPECT_EQ(itsTree->GetScrollingOrigin().V(), 0);
    for (int i = 0; i < 200; ++i)
        itsTree->VScroll(SC_PAGE_DOWN, 0);
    // The scrolling origin is negative when scrolled down; its limit is the inner height minus the
    // virtual height, where the last row meets the bottom.
    const float lowest = itsTree->GetInnerFrame().Height() - itsTree->GetVirtualFrame().Height();
    EXPECT_EQ(itsTree->GetScrollingOrigin().V(), lowest);
    // Making the first row visible scrolls back just enough.
    itsTree->MakeItemVisible(itsRoot->GetChild(0));
    const FRM_CRect row = itsTree->ItemToRect(itsRoot->GetChild(0), 0);
    EXPECT_GE(row.Top(), itsTree->GetInnerFrame().GetGlobal(itsTree->GetEnclosure()).Top());
    EXPECT_LT(row.Top(), itsTree->GetInnerFrame().GetGlobal(itsTree->GetEnclosure()).Top() + 1);
}

TEST_F(TreeTest, ClicksThroughTheMouseManagerFollowThePolicy)
{
    Build();
    using T = FRM_CTreeEvent;
    itsTree->SetSelectionPolicy(FRM_CTreeView::SelectMany);
    // A plain click selects a1; the next click, with control, adds b.
    Down(Middle(itsA1));
    Down(Middle(itsB), 0, 1);
    EXPECT_EQ(itsTree->GetSelection().size(), 2u);
    // A plain click on a selected item of a multiple selection changes nothing.
    itsPanel->events.clear();
    // A plain click on an item already in a multiple selection sends only the click and leaves the
    // focus on b.
    Down(Middle(itsA1));
    EXPECT_EQ(itsTree->GetSelection().size(), 2u);
    EXPECT_EQ(itsTree->GetFocusItem(), itsB);
    EXPECT_EQ(itsPanel->events, (std::vector<Event>{{T::MouseClick, itsA1}}));
    // Ctrl on a selected item removes it and leaves no focus.
    itsPanel->events.clear();
    Down(Middle(itsB), 0, 1);
    // Control on a selected item removes it, drops the focus, and the click event comes last.
    EXPECT_EQ(itsPanel->events, (std::vector<Event>{{T::SelectionChanged, itsB}, {T::FocusOut, itsB},
                                                    {T::FocusIn, nullptr}, {T::MouseClick, itsB}}));
    // One selection: the selected item again gives the focus events and the click only.
    itsTree->SetSelectionPolicy(FRM_CTreeView::SelectOne);
    itsPanel->events.clear();
    Down(Middle(itsA1));
    // After the focus was dropped, FocusOut has no item; a1 is already selected, so no selection
    // event.
    EXPECT_EQ(itsPanel->events, (std::vector<Event>{{T::FocusOut, nullptr}, {T::FocusIn, itsA1}, {T::MouseClick, itsA1}}));
    // Below the last row nothing happens.
    itsPanel->events.clear();
    // At 210 the point is below the seventh row, so no item is hit and no event sent.
    Down(FRM_CPoint(20, 210));
    EXPECT_TRUE(itsPanel->events.empty());

    // Double clicks: a node toggles (Shift expands its whole subtree), a leaf is reported.
    itsA->Collapse(1);
    itsPanel->events.clear();
    Double(Middle(itsA));
    EXPECT_FALSE(itsA->IsCollapsed());
    Double(Middle(itsA));
    EXPECT_TRUE(itsA->IsCollapsed());
    // A double click on a leaf toggles nothing and is reported as a double click on the leaf.
    Double(Middle(itsB));
    EXPECT_EQ(itsPanel->events, (std::vector<Event>{{T::Expand, itsA}, {T::Collapse, itsA}, {T::MouseDoubleClick, itsB}}));
    FRM_CTreeNodeItem* inner = Node(itsA, "inner");
    Leaf(inner, "deep");
    // a is collapsed here; a double click with Shift opens a and expands everything below it,
    // inner included.
    Double(Middle(itsA), 1);
    EXPECT_FALSE(inner->IsCollapsed());
}

TEST_F(TreeTest, ATitleTabStopIsDraggedBetweenItsNeighbours)
{
    BuildWithTitleStops();
    const FRM_CRect title = itsTree->GetTitleRect();
    const float y = (title.Top() + title.Bottom()) / 2;
    // Stop positions are relative to the tree, so points add the tree's global left edge.
    const float origin = itsTree->GetGlobalOrigin().H();

    // Away from every stop a press in the title sends nothing.
    Move(FRM_CPoint(origin + 40, y));
    itsPanel->events.clear();
    Down(FRM_CPoint(origin + 40, y));
    EXPECT_TRUE(itsPanel->events.empty());
    EXPECT_EQ(itsWindow->GetTrappedView(), nullptr);

    // Hovering the second stop traps the pointer; pressing starts the drag.
    Move(FRM_CPoint(origin + 165, y));
    EXPECT_EQ(itsWindow->GetTrappedView(), itsTree);
    Down(FRM_CPoint(origin + 165, y));
    ASSERT_EQ(itsPanel->events.size(), 1u);
    // The press on a stop is reported as a title click with the root as its item.
    EXPECT_EQ(itsPanel->events[0], (Event{FRM_CTreeEvent::TitleMouseClick, itsRoot}));
    // Dragged left past its neighbour (but not 30 pixels past) it stops 2 units right of it.
    Move(FRM_CPoint(origin + 60, y));
    Up(FRM_CPoint(origin + 60, y));
    // Dragged to 60, left of the stop at 80 but less than 30 past it, the stop is placed at 80 + 2
    // = 82.
    EXPECT_FLOAT_EQ(itsTitleTabs.GetTab(1).GetPosition(), 82);
    EXPECT_FLOAT_EQ(itsTitleTabs.GetTab(0).GetPosition(), 80);

    // The first stop now; released far below the title, it goes back where it started.
    Move(FRM_CPoint(origin + 76, y));
    EXPECT_EQ(itsWindow->GetTrappedView(), itsTree);
    Down(FRM_CPoint(origin + 76, y));
    Move(FRM_CPoint(origin + 30, y));
    // Released 200 units below the title, the drag is dropped and the stop goes back near 80.
    Up(FRM_CPoint(origin + 150, title.Bottom() + 200));
    EXPECT_NEAR(itsTitleTabs.GetTab(0).GetPosition(), 80, 0.01);
    EXPECT_FLOAT_EQ(itsTitleTabs.GetTab(1).GetPosition(), 82);
    // Leaving the stops releases the pointer.
    Move(FRM_CPoint(origin + 40, title.Bottom() + 40));
    EXPECT_EQ(itsWindow->GetTrappedView(), nullptr);
    // The root lets go of the fixture's stops before the fixture's tab set goes away.
    itsRoot->SetTabSet(nullptr);
}

// The connecting lines by style: branches level with the row's middle and trunks down to the
// last child's middle; slanted branches from the row's top and trunks half a row shorter; none.
TEST_F(TreeTest, TreeStylesDrawTheirConnectingLines)
{
    Build();
    WINDOW handle = itsWindow->GetVKOWindow();
    struct Line { int x1, y1, x2, y2; };
    auto lines = [&](FRM_CTreeView::TreeStyle style) {
        // Each style redraws into a cleared draw log, so each list holds only that style's lines.
        itsTree->SetTreeStyle(style);
        vkov_debug_draw_log_clear(handle);
        // Invalidating everything and processing pending events makes the window repaint the tree
        // now.
        FRM_CDrawingContext(itsWindow).InvalidateRect(frm_views::MaxRect());
        vkok_app_process_pending_events();
        std::vector<Line> found;
        for (const std::string& args : LogArgs(handle, "draw_line")) {
            Line line{};
            // Only log entries with four integer arguments are kept as lines.
            if (std::sscanf(args.c_str(), "%d,%d,%d,%d", &line.x1, &line.y1, &line.x2, &line.y2) == 4)
                found.push_back(line);
        }
        return found;
    };
    // root { a { a1, a2 }, b, c { c1 } }: six branches and three trunks.
    const std::vector<Line> straight = lines(FRM_CTreeView::StyleOrthogonal);
    const std::vector<Line> slanted = lines(FRM_CTreeView::StyleSlant);
    EXPECT_TRUE(lines(FRM_CTreeView::StyleNone).empty());
    ASSERT_EQ(straight.size(), 9U);
    ASSERT_EQ(slanted.size(), straight.size());
    for (std::size_t i = 0; i < straight.size(); ++i) {
        SCOPED_TRACE(i);
        const Line& s = straight[i];
        const Line& t = slanted[i];
        // A vertical line is a trunk; any other is a branch.
        if (s.x1 == s.x2) {    // a trunk
            EXPECT_EQ(t.y1, s.y1);
            // The slanted trunk ends half a row (8 units) higher than the straight one.
            EXPECT_EQ(t.y2, s.y2 - static_cast<int>(kRow) / 2) << "ends at the last child's top";
        } else {               // a branch
            EXPECT_EQ(s.y1, s.y2) << "level";
            // The slanted branch starts half a row higher and ends at the same point, with the
            // same width.
            EXPECT_EQ(t.y1, s.y1 - static_cast<int>(kRow) / 2) << "starts at the row's top";
            EXPECT_EQ(t.y2, s.y2);
            EXPECT_EQ(t.x2 - t.x1, s.x2 - s.x1);
        }
    }
}

TEST_F(TreeTest, ATreeWithFoldersItemsAndATitleAsAPng)
{
    // A separate window, so this picture does not depend on the fixture's panel.
    FRM_CWindow* window = NewWindow("Bookmarks", 320, 240);
    auto* tree = new FRM_CTreeView(window, FRM_CRect(0, 0, 320, 240));
    CTabSet tabs;
    tabs.AddTab(FRM_CTextTab(FRM_CTextTab::Left, 170));
    // Small filled images: a closed folder, an open folder and a page.
    auto filled = [](std::uint32_t color) {
        // The image is 12 wide and 10 high; each row below is expected to show 12 pixels of its
        // image's colour.
        FRM_CImage image(VKO_IMAGE_RGB, 12, 10);
        const s_rct all{0, 0, 10, 12};
        vko_image_fill_rect(image, color, &all);
        return image;
    };
    const FRM_CImage closed = filled(0xD0A000), open = filled(0xF07000), page = filled(0x30A030);
    // The three images are passed as page, closed folder and open folder, with the tab set for the
    // item columns.
    tree->ITreeView(nullptr, 0x07000000ul, FRM_CEnvironment::DefaultFont(), FRM_CTreeItem::kBestHeight,
                    FRM_CTreeItem::kBestIndent, &page, &closed, &open, &tabs, 0, 1, 0, 16, 100, 1, 0);
    tree->SetTitleString(FRM_CStringRW("Bookmark \t Dictionary"), 0x07000000ul, FRM_CEnvironment::DefaultFont());
    FRM_CTreeNodeItem* root = tree->GetRoot();
    root->SetString(FRM_CStringRW("All bookmarks"));
    const char* folders[] = {"Animals", "Plants", "Words to learn"};
    const char* words[][3] = {{"aardvark", "badger", "cheetah"}, {"fern", "moss", "yew"}, {"lexicon", "quixotic", "zeugma"}};
    FRM_CTreeItem* chosen = nullptr;
    for (int f = 0; f < 3; ++f) {
        auto* folder = static_cast<FRM_CTreeNodeItem*>(root->AddNodeChild(FRM_CStringRW(folders[f])));
        for (const char* word : words[f]) {
            // Each item holds a word and a second field after a tab, laid out on the stop at 170.
            FRM_CTreeItem* item = folder->AddTerminalChild(FRM_CStringRW((std::string(word) + " \t WordNet").c_str()));
            if (std::string(word) == "quixotic")
                chosen = item;
        }
        // The second folder stays collapsed, so its closed image can be checked.
        if (f != 1)
            folder->Expand(0, 0);
    }
    root->Expand(0, 0);
    tree->AddToSelection(chosen, 0);
    tree->SetFocusItem(chosen, 0);
    FRM_CDrawingContext(window).InvalidateRect(frm_views::MaxRect());
    vkok_app_process_pending_events();

    // The selected row is filled with the selection colour, the row above it is not, and a
    // line runs under the title.
    WINDOW handle = window->GetVKOWindow();
    // Counts pixels of one exact colour across the row, 6 above its bottom; the mask ignores the
    // pixel's top byte.
    auto pixelsIn = [&](const FRM_CTreeItem* item, std::uint32_t color) {
        const FRM_CRect row = tree->ItemToRect(item, 0);
        const int y = static_cast<int>(row.Bottom()) - 6;
        int count = 0;
        for (int x = 0; x < 300; ++x)
            count += (vkov_debug_surface_pixel(handle, x, y) & 0xFFFFFF) == color ? 1 : 0;
        return count;
    };
    EXPECT_GT(pixelsIn(chosen, 0x0000FF), 100);
    // The chosen item's parent's first child is the row just above it, and it must show no
    // selection colour.
    EXPECT_EQ(pixelsIn(chosen->GetParent()->GetChild(0), 0x0000FF), 0);
    // Each row shows the image of its kind and state, 12 pixels wide.
    EXPECT_EQ(pixelsIn(root->GetChild(1), 0xD0A000), 12);  // the closed folder
    EXPECT_EQ(pixelsIn(root->GetChild(0), 0xF07000), 12);  // an open one
    EXPECT_EQ(pixelsIn(chosen, 0x30A030), 12);             // a page
    const FRM_CRect title = tree->GetTitleRect();
    // A black pixel just inside the title's bottom edge is taken as the line under the title.
    EXPECT_EQ(vkov_debug_surface_pixel(handle, 100, static_cast<int>(title.Bottom()) - 1) & 0xFFFFFF, 0u);
    // The picture is written as a PNG for looking at; the checks above do not depend on it.
    const test_support::ScreenshotFile png("frm_controls_tree.png");
    EXPECT_TRUE(vkov_debug_surface_write_png(handle, png.path().c_str()));
}

} // namespace

namespace {

// A mouse event carries the tree, the point, the button and the modifiers it was made with, and
// names the item under the point.
TEST_F(TreeTest, AMouseEventReadsBackWhatItWasMadeWith)
{
    Build();
    const FRM_CPoint at = Middle(itsB);
    struct Case {
        short button, shift, control;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 0, 1}}) {
        SCOPED_TRACE(c.button);
        // Made by hand, not through the mouse manager, so only the constructor's values are read
        // back.
        const FRM_CTreeEvent event(FRM_CTreeEvent::MouseClick, itsTree, at, c.button, c.shift,
                                   c.control);
        EXPECT_EQ(event.GetTree(), itsTree);
        EXPECT_EQ(event.GetPoint(), at);
        EXPECT_EQ(event.GetButton(), c.button);
        EXPECT_EQ(event.GetIsShift(), c.shift);
        EXPECT_EQ(event.GetIsControl(), c.control);
        // The item is found from the point, which lies in b's row.
        EXPECT_EQ(event.GetTreeItem(), itsB);
    }
}

// Read through a read-only tree: the root, the rows under offsets and the items' user data.
TEST_F(TreeTest, ReadOnlyTreeGivesRootRowsAndUserData)
{
    Build();
    const FRM_CTreeView& reader = *itsTree;
    const FRM_CTreeNodeItem* root = reader.GetRoot();
    ASSERT_EQ(root, itsRoot);
    const float all = root->GetCompositeHeight();
    EXPECT_EQ(all, 7 * kRow);
    struct Case {
        float offset;
        const FRM_CTreeItem* item;
    };
    // Each offset inside a row gives that row's item: 2 * 16 + 1 is in a1's row, 6.5 rows in c1's;
    // the total height and -1 give null.
    for (const Case& c : {Case{0, itsRoot}, Case{kRow, itsA}, Case{2 * kRow + 1, itsA1},
                          Case{4 * kRow, itsB}, Case{6 * kRow + kRow / 2, itsC1},
                          Case{all, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(root->OffsetToChild(c.offset), c.item);
    }

    RWCollectableInt data(42);
    // The tree keeps the pointer it was given, so the same address comes back.
    itsB->SetUserData(&data);
    const FRM_CTreeItem& leaf = *itsB;
    EXPECT_EQ(leaf.GetUserData(), &data);
    // Cleared before data goes out of scope.
    itsB->SetUserData(nullptr);
}

// A node made from another or assigned from it takes only its look: no parent, text, children
// or expansion of the other node.
class NodeCopy : public FRM_CTreeNodeItem {
public:
    // The subclass makes the base copy constructor and assignment reachable from the test.
    explicit NodeCopy(const FRM_CTreeNodeItem& other) : FRM_CTreeNodeItem(other) {}
    using FRM_CTreeNodeItem::operator=;
};

TEST_F(TreeTest, CopiedAndAssignedNodesTakeOnlyTheLook)
{
    Build();
    itsA->SetColor(0x000000FF);
    NodeCopy copy(*itsA);
    // The colour and height come from the source node.
    EXPECT_EQ(copy.GetColor(), 0x000000FFul);
    EXPECT_EQ(copy.GetHeight(), kRow);
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(std::string(copy.GetString().data()), "");
    EXPECT_EQ(copy.GetNChildren(), 0);
    EXPECT_TRUE(copy.IsCollapsed());
    // With no children and no expansion, the copy's composite height is its own row.
    EXPECT_EQ(copy.GetCompositeHeight(), kRow);

    NodeCopy target(*itsC);
    target.SetString(FRM_CStringRW("target"));
    target.AddTerminalChild(FRM_CStringRW("own"));
    // Assignment takes a's colour but keeps the target's text and its own child.
    target = *itsA;
    EXPECT_EQ(target.GetColor(), 0x000000FFul);
    EXPECT_EQ(std::string(target.GetString().data()), "target");
    ASSERT_EQ(target.GetNChildren(), 1);
    EXPECT_EQ(std::string(target.GetChild(0)->GetString().data()), "own");
    EXPECT_EQ(itsA->GetNChildren(), 2) << "the source keeps its children";
}

// A copied mouse handler goes on with the cursor and the drag of the one it was copied from; an
// assigned one takes the cursor only.
TEST_F(TreeTest, CopiedTreeMouseHandlersKeepCursorAndDrag)
{
    BuildWithTitleStops();
    const FRM_CRect title = itsTree->GetTitleRect();
    const float y = (title.Top() + title.Bottom()) / 2;
    const float origin = itsTree->GetGlobalOrigin().H();
    FRM_CPoint onStop(origin + 165, y), away(origin + 40, title.Bottom() + 40);
    FRM_CPoint dragTo(origin + 120, y);
    short button = 1, shift = 0, control = 0;

    // Hovering a stop traps the pointer; the copy moved away lets it go, as the original would.
    FRM_CTreeMouseHandler hover(itsTree);
    hover.DoMove(onStop, button, shift, control);
    ASSERT_EQ(itsWindow->GetTrappedView(), itsTree);
    {
        FRM_CTreeMouseHandler copy(hover);
        // The copy continues the hover it was copied from, so moving it away releases the pointer.
        copy.DoMove(away, button, shift, control);
        EXPECT_EQ(itsWindow->GetTrappedView(), nullptr);
    }
    hover.DoMove(away, button, shift, control);
    // The original is moved away and back so the pointer is trapped again for the next case.
    hover.DoMove(onStop, button, shift, control);
    ASSERT_EQ(itsWindow->GetTrappedView(), itsTree);
    {
        FRM_CTreeMouseHandler assigned(itsTree);
        // Assignment takes the hover state, so moving the assigned handler away also releases the
        // pointer.
        assigned = hover;
        assigned.DoMove(away, button, shift, control);
        EXPECT_EQ(itsWindow->GetTrappedView(), nullptr);
    }

    // During a drag a copy's moves draw the drag line; an assigned handler does not drag.
    hover.DoMove(onStop, button, shift, control);
    // A press while on the stop starts a drag in the original handler.
    hover.DoDown(onStop, button, shift, control);
    auto dragLines = [&](FRM_CTreeMouseHandler& handler) {
        vkov_debug_draw_log_clear(itsWindow->GetVKOWindow());
        // Moves during a drag draw the drag line; the log is cleared first so only this move's
        // lines are counted.
        handler.DoMove(dragTo, button, shift, control);
        return LogArgs(itsWindow->GetVKOWindow(), "draw_line").size();
    };
    {
        FRM_CTreeMouseHandler copy(hover);
        EXPECT_GT(dragLines(copy), 0u);
    }
    {
        FRM_CTreeMouseHandler assigned(itsTree);
        assigned = hover;
        // An assigned handler does not take the drag, so its move draws no line.
        EXPECT_EQ(dragLines(assigned), 0u);
    }
    // Ends the original's drag before the stops are detached.
    hover.DoUp(dragTo, button, shift, control);
    itsRoot->SetTabSet(nullptr);
}

} // namespace

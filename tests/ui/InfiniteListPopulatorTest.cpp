/*
 * Tests a message list that shows many lines through a fixed pool of ten rows. LoadMessages
 * flattens groups of messages into dataList, notes where each group starts in timeStampIndices,
 * and places the last lines on the rows. Scrolling then moves rows from one end to the other and
 * gives them new lines, while dataTracker maps a shown line to the number of its row. The tests
 * push the view by setting its momentum, step frames, and compare the rows with those tables.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/widgets/WidgetTestSupport.h"
#include "ui/InfiniteListPopulator.h"
#include "ui/UIDragScrollViewInfinite.h"
#include "ui/UiTypes.h"

using namespace Platform;
using QRN::Common::InfiniteItemBehavior;
using QRN::Common::InfiniteListPopulator;

namespace {

// A vertical view that neither springs back nor stops at its bounds, so a test can push it.
class LogView : public ScrollView {
    PLATFORM_TYPE_NAME("Tests.LogView")
public:
    LogView() {
        _movement = ScrollMovement::Vertical;
        _restrictWithinPanel = false;
    }
};

class InfiniteListTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        QRN::KX::RegisterUiTypes();
        SceneObject* page = SceneObject::Create("LogPage", root);
        // The page stays inactive while it is put together, so its components do not wake before
        // the list has its template, table and view. It is switched on once these are set.
        page->SetActive(false);
        list = page->AddComponent<InfiniteListPopulator>();
        SceneObject* viewObject = SceneObject::Create("View", page);
        Panel* panel = viewObject->AddComponent<Panel>();
        panel->SetClipping(Clipping::SoftClip);
        panel->SetBaseClipRegion({0, 0, 400, 100});
        view = viewObject->AddComponent<LogView>();
        table = SceneObject::Create("Table", viewObject)->AddComponent<Table>();
        table->SetColumns(1);
        table->GetTransform().SetLocalPosition({0, 50, 0});
        SceneObject* templ = SceneObject::Create("Row", page);
        auto* label = templ->AddComponent<Label>();
        label->SetRawPivot(Pivot::Top);
        label->SetDimensions(300, 20);
        label->SetOverflow(LabelOverflow::ClampContent);
        auto* row = templ->AddComponent<InfiniteItemBehavior>();
        row->label.Reset(label);
        templ->AddComponent<WidgetCollider>();
        templ->AddComponent<QRN::Common::UIDragScrollViewInfinite>();
        // An inactive template is not taken for a shown line; Rows() also leaves it out by its
        // pointer.
        templ->SetActive(false);
        list->itemTemplate.Reset(templ);
        list->table.Reset(table);
        list->draggablePanel.Reset(view);
        page->SetActive(true);
        // Collects the reported groups in order, so groups.back() is the latest one.
        list->TimestampVisible.Add([this](int group) { groups.push_back(group); });
    }
    // Groups count from 1 and lines from 0. In the flattened list line l of group g lands at (g -
    // 1) * lines + l, so with five lines per group, group 2 starts at index 5.
    static InfiniteListPopulator::Messages Groups(int count, int lines) {
        InfiniteListPopulator::Messages m;
        for (int g = 1; g <= count; ++g)
            for (int l = 0; l < lines; ++l) m[g].push_back("Round " + std::to_string(g) + " line " + std::to_string(l));
        return m;
    }
    // Inactive rows are included, since a short list leaves part of the pool unused. Rows waiting
    // to be destroyed are left out, or a reload could count the old pool along with the new one.
    std::vector<InfiniteItemBehavior*> Rows() const {
        std::vector<InfiniteItemBehavior*> rows;
        for (auto* r : _runtime->FindObjectsOfType<InfiniteItemBehavior>(true))
            if (r->ObjectPtr() != list->itemTemplate.Get() && !r->Object().IsPendingDestroy()) rows.push_back(r);
        return rows;
    }
    std::set<int> ShownLines() const {
        std::set<int> lines;
        for (auto* r : Rows())
            if (r->Object().ActiveSelf()) lines.insert(r->itemDataIndex);
        return lines;
    }
    // Every shown line sits on exactly one row, whose text is that line.
    void ExpectConsistent() const {
        // ShownLines is a set, so two rows on the same line count once. The loop below catches
        // that case, because the tracker's single entry cannot match two different row numbers.
        EXPECT_EQ(list->dataTracker.size(), ShownLines().size());
        for (auto* r : Rows()) {
            if (!r->Object().ActiveSelf()) continue;
            EXPECT_EQ(r->label->Text(), list->dataList[static_cast<size_t>(r->itemDataIndex)]);
            EXPECT_EQ(list->dataTracker.at(r->itemDataIndex), r->itemNumber);
        }
    }
    InfiniteListPopulator* list = nullptr;
    LogView* view = nullptr;
    Table* table = nullptr;
    std::vector<int> groups;
};

TEST_F(InfiniteListTest, AShortListShowsEveryLineOnItsOwnRow) {
    auto messages = Groups(2, 3);
    // The two numbers are the first and last group to take, both included. Two groups of three
    // give indices 0 to 5, with headers at 0 and 3 and four of the ten rows left inactive.
    list->LoadMessages(&messages, 1, 2);
    Step(2);
    EXPECT_EQ(Rows().size(), 10u) << "the pool is made whatever the length";
    EXPECT_EQ(ShownLines(), (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(list->timeStampIndices, (std::vector<int>{0, 3}));
    ExpectConsistent();
}

TEST_F(InfiniteListTest, ALongListShowsItsLastLinesAtTheBottomWithHeaderRows) {
    auto messages = Groups(3, 5);
    messages[9] = {"outside the range"};
    list->LoadMessages(&messages, 1, 3);
    Step(2);
    EXPECT_EQ(list->dataList.size(), 15u) << "groups outside the range are skipped";
    EXPECT_EQ(list->timeStampIndices, (std::vector<int>{0, 5, 10}));
    // Fifteen lines on ten rows: the first shown is 15 - 10 = 5, the last is 14.
    EXPECT_EQ(list->startIndex, 5);
    std::set<int> expected;
    for (int i = 5; i < 15; ++i) expected.insert(i);
    EXPECT_EQ(ShownLines(), expected);
    for (auto* r : Rows()) EXPECT_EQ(r->label->Alignment(), TextAlignment::Center);
    ExpectConsistent();
    EXPECT_TRUE(list->dataTracker.count(14)) << "the last line is on a row";
}

TEST_F(InfiniteListTest, RowsComingIntoViewReportTheirGroup) {
    auto messages = Groups(3, 5);
    list->LoadMessages(&messages, 1, 3);
    Step(2);
    // A bare component that belongs to no row. Setting its line index is enough to ask which group
    // a line falls in, without scrolling there.
    InfiniteItemBehavior probe;
    for (auto [line, group] : std::vector<std::pair<int, int>>{{0, 1}, {4, 1}, {5, 2}, {9, 2}, {12, 3}, {14, 3}}) {
        probe.itemDataIndex = line;
        list->OnItemBecameVisible(probe);
        EXPECT_EQ(groups.back(), group) << "line " << line;
    }
}

TEST_F(InfiniteListTest, ScrollingToTheTopRecyclesThePoolAndEndsOnTheFirstLines) {
    auto messages = Groups(6, 5);
    list->LoadMessages(&messages, 1, 6);
    Step(2);
    ASSERT_TRUE(list->dataTracker.count(29));
    for (int frame = 0; frame < 600 && !list->dataTracker.count(0); ++frame) {
        view->SetCurrentMomentum({0, -3.0f, 0});
        Step(1, 0.02f);
    }
    EXPECT_TRUE(list->dataTracker.count(0)) << "the first line came onto a row";
    EXPECT_EQ(Rows().size(), 10u) << "no row made or destroyed while scrolling";
    ExpectConsistent();
    std::set<int> shown = ShownLines();
    EXPECT_EQ(*shown.rbegin() - *shown.begin(), 9) << "the rows show ten consecutive lines";
    EXPECT_FALSE(groups.empty());
    EXPECT_EQ(groups.back(), 1);
}

} // namespace

namespace {

TEST_F(InfiniteListTest, HeaderRowsTakeTheYellowBox) {
    SceneObject* o = SceneObject::Create("Row", root);
    auto* row = o->AddComponent<InfiniteItemBehavior>();
    row->backgroundSprite.Reset(o->AddComponent<SpriteWidget>());
    row->SetItemLayout(true);
    EXPECT_EQ(row->backgroundSprite->SpriteName(), "Border_box_3_flat");
    EXPECT_EQ(row->backgroundSprite->GetColor(), InfiniteItemBehavior::kYellow);
    // A recycled row can change from header to plain line, so the plain layout has to undo both
    // the sprite and the colour.
    row->SetItemLayout(false);
    EXPECT_EQ(row->backgroundSprite->SpriteName(), "Border_box_1");
    EXPECT_EQ(row->backgroundSprite->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(row->Height(), row->backgroundSprite->Height()) << "measured by its background";
}

TEST_F(InfiniteListTest, CloseStopsTheListAndItsSpring) {
    list->ObjectPtr()->AddComponent<SpringPanel>();
    // No frame runs between here and the checks, so Close must clear the momentum and remove the
    // spring within the call.
    view->SetCurrentMomentum({0, 5, 0});
    list->Close();
    EXPECT_EQ(view->CurrentMomentum(), glm::vec3(0.0f));
    EXPECT_EQ(list->GetComponent<SpringPanel>(), nullptr);
}

} // namespace

namespace {
// Both recycling directions, then a reload: the rows stay in line order down the table.
TEST_F(InfiniteListTest, ScrollingBackDownRecyclesTheOtherWayAndAReloadRebuildsThePool) {
    auto messages = Groups(6, 5);
    list->LoadMessages(&messages, 1, 6);
    Step(2);
    for (int frame = 0; frame < 600 && !list->dataTracker.count(0); ++frame) {
        view->SetCurrentMomentum({0, -3.0f, 0});
        Step(1, 0.02f);
    }
    ASSERT_TRUE(list->dataTracker.count(0));
    // The opposite push takes rows from the top back to the bottom, until the last of the thirty
    // lines, index 29, is on a row again.
    for (int frame = 0; frame < 600 && !list->dataTracker.count(29); ++frame) {
        view->SetCurrentMomentum({0, 3.0f, 0});
        Step(1, 0.02f);
    }
    EXPECT_TRUE(list->dataTracker.count(29));
    ExpectConsistent();
    std::set<int> shown = ShownLines();
    EXPECT_EQ(*shown.rbegin() - *shown.begin(), 9);
    // Starting values that the first row passes: its index is at least 0 and its y lies below 1e9.
    int prev = -1;
    float prevY = 1e9f;
    // Walks the table's children in sibling order. Line indices must rise while y falls, so a
    // recycled row has to move among its siblings as well as on screen.
    for (size_t i = 0; i < table->Object().ChildCount(); ++i) {
        auto* r = table->Object().Child(i)->GetComponent<InfiniteItemBehavior>();
        if (!r || r->Object().IsPendingDestroy()) continue;
        EXPECT_GT(r->itemDataIndex, prev);
        EXPECT_LT(r->GetTransform().LocalPosition().y, prevY);
        prev = r->itemDataIndex;
        prevY = r->GetTransform().LocalPosition().y;
    }
    auto small = Groups(2, 3);
    // The list now has six lines where it had thirty. Row count and indices must match those of a
    // first load, with nothing left from the scrolled state.
    list->LoadMessages(&small, 1, 2);
    Step(2);
    EXPECT_EQ(Rows().size(), 10u);
    EXPECT_EQ(ShownLines(), (std::set<int>{0, 1, 2, 3, 4, 5}));
    ExpectConsistent();
}
} // namespace

#pragma once
// A long grouped list shown through a fixed pool of rows: a row that scrolls out at one end takes
// the next line and moves to the other end, so no row is made or destroyed while scrolling. The
// first line of each group is drawn as a header; rows coming into view report their group.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Delegate.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/WidgetCollider.h"

namespace QRN::Common {

class InfiniteListPopulator;

class InfiniteItemBehavior : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.InfiniteItemBehavior")
public:
    static constexpr Platform::Color kYellow{0.67058825f, 0.7058824f, 0.08627451f, 1.0f};
    static constexpr const char* kHeaderSprite = "Border_box_3_flat";
    static constexpr const char* kRowSprite = "Border_box_1";

    Platform::Ref<Platform::Label> label;
    Platform::Ref<Platform::SpriteWidget> backgroundSprite;
    Platform::Ref<Platform::Panel> panel;
    Platform::Ref<InfiniteListPopulator> listPopulator;
    int itemNumber = 0;
    int itemDataIndex = 0;
    Platform::Color spriteColor{1, 1, 1, 1};
    Platform::Color spritePressedColor{1, 1, 1, 1};
    bool isVisible = true;
    Platform::Ref<Platform::WidgetCollider> thisCollider;

    // The panel shows the background (or the label without one).
    bool IsInVisibleBounds() const;
    int Height() const;
    void UpdateAnchors();
    void SetItemLayout(bool isTimestamp);
    // Each frame while the list's view moves vertically: reports a change of visibility.
    void OnUpdate();

    static auto Fields() {
        using R = InfiniteItemBehavior;
        return std::make_tuple(Platform::Field("label", &R::label), Platform::Field("backgroundSprite", &R::backgroundSprite),
                               Platform::Field("spriteColor", &R::spriteColor),
                               Platform::Field("spritePressedColor", &R::spritePressedColor));
    }

protected:
    void Start() override;

private:
    Platform::Widget* Shown() const;
};

class InfiniteListPopulator : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.InfiniteListPopulator")
public:
    using Messages = std::map<int, std::vector<std::string>>;
    using TimestampVisibleDelegate = Platform::Delegate<int /*timestampValue*/>;

    Platform::Ref<Platform::SceneObject> itemTemplate;
    Platform::Ref<Platform::Table> table;
    Platform::Ref<Platform::ScrollView> draggablePanel;
    Platform::Ref<Platform::SceneObject> scrollIndicator;
    int poolSize = 10;
    std::vector<Platform::Ref<Platform::SceneObject>> itemsPool;
    int startIndex = 0;
    // Each line index on a row -> that row's number.
    std::unordered_map<int, int> dataTracker;
    std::vector<std::string> dataList;
    std::vector<int> timeStampIndices;
    TimestampVisibleDelegate TimestampVisible;

    InfiniteListPopulator();

    // The groups whose keys lie in [start, end], scrolled to the bottom. Runs on the boot object,
    // so it completes even if the list is hidden meanwhile.
    void LoadMessages(const Messages* messages, int messageGroupStartingIndex, int messageGroupEndingIndex);
    void Close();

    // Reports of the rows.
    void OnItemBecameVisible(InfiniteItemBehavior& item);
    void OnItemBecameInvisible(InfiniteItemBehavior& item);

    static auto Fields() {
        using L = InfiniteListPopulator;
        return std::make_tuple(Platform::Field("itemTemplate", &L::itemTemplate), Platform::Field("table", &L::table),
                               Platform::Field("draggablePanel", &L::draggablePanel),
                               Platform::Field("scrollIndicator", &L::scrollIndicator),
                               Platform::Field("poolSize", &L::poolSize));
    }

protected:
    void Update() override;

private:
    Platform::Routine CoroutineLoad(Messages messages, int start, int end);
    void RebuildPool();
    void FillTable(const Messages& messages, int start, int end);
    void FillRow(InfiniteItemBehavior& row, int line);
    bool IsTimestamp(int line) const;
    InfiniteItemBehavior* RowShowing(int line) const;
    // Gives the row of line `from` the line `to` and moves it to the top or the bottom.
    void MoveRow(InfiniteItemBehavior& row, int from, int to);
    static InfiniteItemBehavior* RowOf(Platform::SceneObject* object);
};

} // namespace QRN::Common

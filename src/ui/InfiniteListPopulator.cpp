/*
 * Shows a long list of lines with poolSize row objects by moving rows from one end to the other as
 * they scroll out. LoadMessages starts a coroutine that builds the pool, fills it with the last
 * lines and scrolls to the bottom. After that Update polls the active rows, and a row whose
 * visibility changes reports to the list, which moves rows through MoveRow. A row's itemDataIndex,
 * the dataTracker entry for that line and the sibling order under the table have to stay in step.
 */
#include "ui/InfiniteListPopulator.h"

#include <algorithm>

#include "framework/PersistentSceneObject.h"
#include "framework/QRNTools.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

// ---- row ----

Platform::Widget* InfiniteItemBehavior::Shown() const {
    if (backgroundSprite) return backgroundSprite.Get();
    return label.Get();
}

bool InfiniteItemBehavior::IsInVisibleBounds() const {
    // A row without any widget counts as hidden, while one without a panel counts as shown.
    Platform::Widget* shown = Shown();
    if (!shown) return false;
    return !panel || panel->IsVisible(shown->WorldCorners());
}

int InfiniteItemBehavior::Height() const {
    Platform::Widget* shown = Shown();
    return shown ? shown->Height() : 0;
}

void InfiniteItemBehavior::UpdateAnchors() {
    if (backgroundSprite) backgroundSprite->UpdateAnchors();
}

void InfiniteItemBehavior::SetItemLayout(bool isTimestamp) {
    if (Platform::SpriteWidget* background = backgroundSprite.Get()) {
        // Both looks are set in full because a pooled row that showed a header may next show a
        // plain line, and the other way round.
        background->SetSpriteName(isTimestamp ? kHeaderSprite : kRowSprite);
        background->SetColor(isTimestamp ? kYellow : Platform::Color{1, 1, 1, 1});
    }
    if (label) label->SetAlignment(Platform::TextAlignment::Center);
}

void InfiniteItemBehavior::Start() {
    thisCollider.Reset(GetComponent<Platform::WidgetCollider>());
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    isVisible = IsInVisibleBounds();
    if (thisCollider) thisCollider->SetEnabled(isVisible);
}

void InfiniteItemBehavior::OnUpdate() {
    InfiniteListPopulator* list = listPopulator.Get();
    Platform::ScrollView* view = list ? list->draggablePanel.Get() : nullptr;
    // Without vertical momentum nothing is tested, so a change that happens at rest is reported on
    // the next frame that has some.
    if (!view || view->CurrentMomentum().y == 0.0f) return;
    bool visible = IsInVisibleBounds();
    if (visible == isVisible) return;
    isVisible = visible;
    if (thisCollider) thisCollider->SetEnabled(visible);
    if (visible)
        list->OnItemBecameVisible(*this);
    else
        list->OnItemBecameInvisible(*this);
}

// ---- list ----

InfiniteListPopulator::InfiniteListPopulator() {
    dataList.reserve(512);
    timeStampIndices.reserve(32);
}

InfiniteItemBehavior* InfiniteListPopulator::RowOf(Platform::SceneObject* object) {
    return object ? object->GetComponent<InfiniteItemBehavior>() : nullptr;
}

void InfiniteListPopulator::LoadMessages(const Messages* messages, int messageGroupStartingIndex, int messageGroupEndingIndex) {
    if (!messages) return;
    // On the boot object, which outlives a hidden page; without one, on the list itself.
    Platform::Component* host = PersistentSceneObject::IsInitialized() ? static_cast<Platform::Component*>(PersistentSceneObject::Instance())
                                                                         : static_cast<Platform::Component*>(this);
    // The map is passed by value, so the coroutine keeps its own copy and the caller may drop the
    // original once this returns.
    host->StartCoroutine(CoroutineLoad(*messages, messageGroupStartingIndex, messageGroupEndingIndex));
}

Platform::Routine InfiniteListPopulator::CoroutineLoad(Messages messages, int start, int end) {
    // The host may outlive the list and keep running this coroutine, so self is tested after the
    // wait before any member is used.
    Platform::Ref<InfiniteListPopulator> self(this);
    if (draggablePanel) draggablePanel->SetCurrentMomentum(glm::vec3(0.0f));
    RebuildPool();
    FillTable(messages, start, end);
    co_await Platform::WaitNextFrame{};
    if (!self) co_return;
    if (table) table->Reposition();
    if (draggablePanel) draggablePanel->SetDragAmount(0.0f, 1.0f, false);
}

void InfiniteListPopulator::RebuildPool() {
    for (auto& row : itemsPool)
        if (Platform::SceneObject* o = row.Get()) Platform::Destroy(o);
    itemsPool.clear();
    Platform::SceneObject* templ = itemTemplate.Get();
    Platform::Table* parent = table.Get();
    if (!templ || !parent) return;
    for (int i = 0; i < poolSize; ++i) {
        Platform::SceneObject* copy = QRNTools::Instantiate(templ, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), false);
        if (!copy) continue;
        copy->SetActive(false);
        // RowShowing uses this number as an index into itemsPool, so it stays with the object
        // while its line changes.
        if (InfiniteItemBehavior* row = RowOf(copy)) row->itemNumber = i;
        copy->SetParent(&parent->Object(), false);
        copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
        itemsPool.emplace_back(copy);
    }
}

void InfiniteListPopulator::FillTable(const Messages& messages, int start, int end) {
    dataTracker.clear();
    dataList.clear();
    timeStampIndices.clear();
    for (const auto& [key, lines] : messages) {
        if (key < start || key > end) continue;
        // Taken before the lines are added, so it is the index of the group's first line: groups
        // of 3 and 4 lines give 0 and 3.
        timeStampIndices.push_back(static_cast<int>(dataList.size()));
        dataList.insert(dataList.end(), lines.begin(), lines.end());
    }
    const int total = static_cast<int>(dataList.size());
    startIndex = std::max(0, total - poolSize);
    for (int i = 0; startIndex + i < total && i < poolSize && i < static_cast<int>(itemsPool.size()); ++i) {
        Platform::SceneObject* o = itemsPool[static_cast<size_t>(i)].Get();
        InfiniteItemBehavior* row = RowOf(o);
        if (!row) continue;
        o->SetActive(true);
        FillRow(*row, startIndex + i);
    }
}

bool InfiniteListPopulator::IsTimestamp(int line) const {
    return std::find(timeStampIndices.begin(), timeStampIndices.end(), line) != timeStampIndices.end();
}

void InfiniteListPopulator::FillRow(InfiniteItemBehavior& row, int line) {
    row.listPopulator.Reset(this);
    row.itemDataIndex = line;
    row.panel.Reset(draggablePanel ? draggablePanel->GetPanel() : nullptr);
    if (row.label) row.label->SetText(dataList[static_cast<size_t>(line)]);
    dataTracker[line] = row.itemNumber;
    row.SetItemLayout(IsTimestamp(line));
    row.UpdateAnchors();
}

InfiniteItemBehavior* InfiniteListPopulator::RowShowing(int line) const {
    auto it = dataTracker.find(line);
    if (it == dataTracker.end() || it->second < 0 || it->second >= static_cast<int>(itemsPool.size())) return nullptr;
    return RowOf(itemsPool[static_cast<size_t>(it->second)].Get());
}

void InfiniteListPopulator::Update() {
    for (auto& ref : itemsPool) {
        Platform::SceneObject* o = ref.Get();
        if (!o || !o->ActiveSelf()) continue;
        if (InfiniteItemBehavior* row = RowOf(o)) row->OnUpdate();
    }
}

void InfiniteListPopulator::OnItemBecameVisible(InfiniteItemBehavior& item) {
    const int line = item.itemDataIndex;
    for (size_t i = 0; i < timeStampIndices.size(); ++i) {
        if (timeStampIndices[i] > line) {
            TimestampVisible.Invoke(std::max(static_cast<int>(i), 1));
            return;
        }
    }
    TimestampVisible.Invoke(static_cast<int>(timeStampIndices.size()));
}

void InfiniteListPopulator::OnItemBecameInvisible(InfiniteItemBehavior& item) {
    const int lines = static_cast<int>(dataList.size());
    if (poolSize >= lines || !table) return;
    const int d = item.itemDataIndex;
    Platform::SceneObject& rows = table->Object();
    InfiniteItemBehavior* below = RowShowing(d + 1);
    InfiniteItemBehavior* above = RowShowing(d - 1);
    if (below && below->IsInVisibleBounds()) {
        for (int o = d - poolSize; o <= d - 1; ++o) {
            if (!RowShowing(o) || o + poolSize >= lines) continue;
            if (InfiniteItemBehavior* first = RowOf(rows.Child(0))) MoveRow(*first, first->itemDataIndex, o + poolSize);
        }
    } else if (above && above->IsInVisibleBounds()) {
        for (int o = d + poolSize; o >= d + 1; --o) {
            if (!RowShowing(o) || o - poolSize < 0) continue;
            if (InfiniteItemBehavior* last = RowOf(rows.Child(rows.ChildCount() - 1))) MoveRow(*last, last->itemDataIndex, o - poolSize);
        }
    } else {
        return;
    }
    if (draggablePanel) draggablePanel->InvalidateBounds();
}

void InfiniteListPopulator::MoveRow(InfiniteItemBehavior& row, int from, int to) {
    row.itemDataIndex = to;
    if (row.label) row.label->SetText(dataList[static_cast<size_t>(to)]);
    row.SetItemLayout(IsTimestamp(to));
    row.UpdateAnchors();
    auto entry = dataTracker.find(from);
    // The row's number moves to the new line's entry and the old entry goes, or RowShowing would
    // still find the row under its former line.
    int number = entry != dataTracker.end() ? entry->second : row.itemNumber;
    if (entry != dataTracker.end()) dataTracker.erase(entry);
    dataTracker[to] = number;

    Platform::SceneObject& rows = table->Object();
    const float p = 4.0f * static_cast<float>(static_cast<int>(table->Padding().y));
    const float h = static_cast<float>(row.Height());
    Platform::Transform& t = row.GetTransform();
    if (to < from) {
        Platform::SceneObject* first = rows.Child(0);
        if (!first) return;
        Platform::WidgetBounds own = Platform::CalculateRelativeBounds(t, row.Object());
        glm::vec3 at = first->GetTransform().LocalPosition();
        // Places the row above the first one: height 40, own centre -20, own size 40 and gap 8
        // give 40 + 20 - 20 + 8 = 48 upward.
        at.y += h - own.Center().y - own.Size().y * 0.5f + p;
        t.SetLocalPosition(at);
        // OnItemBecameInvisible picks rows as the first and last child, so sibling order has to
        // match line order.
        row.Object().SetAsFirstSibling();
    } else {
        // The clamp keeps a poolSize of 0 from turning into a huge unsigned index.
        Platform::SceneObject* last = rows.Child(static_cast<size_t>(std::max(poolSize - 1, 0)));
        if (!last) return;
        Platform::WidgetBounds lastBounds = Platform::CalculateRelativeBounds(last->GetTransform(), *last);
        glm::vec3 at = last->GetTransform().LocalPosition();
        at.y += lastBounds.Center().y + lastBounds.Size().y * 0.5f - h - p;
        t.SetLocalPosition(at);
        row.Object().SetAsLastSibling();
    }
}

void InfiniteListPopulator::Close() {
    StopAllCoroutines();
    // Zero momentum also ends the rows' visibility checks in OnUpdate.
    if (draggablePanel) draggablePanel->SetCurrentMomentum(glm::vec3(0.0f));
    if (auto* spring = GetComponent<Platform::SpringPanel>()) Platform::DestroyImmediate(spring);
}

} // namespace QRN::Common

#include "platform/widgets/DrawList.h"

#include <algorithm>
#include <tuple>

#include "platform/object/SceneObject.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Widget.h"
#include "platform/world/Runtime.h"

namespace Platform {

std::string DrawItem::Text() const {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) s += "\n";
        s += lines[i].Text();
    }
    return s;
}

std::vector<DrawItem> DrawList::Build() {
    std::vector<DrawItem> items;
    Runtime* rt = Runtime::Current();
    if (!rt) return items;
    std::vector<std::tuple<int, int, size_t>> order;
    for (Widget* w : rt->FindObjectsOfType<Widget>()) {
        if (!w->IsVisible()) continue;
        DrawItem item;
        item.widget.Reset(w);
        item.kind = w->DrawKind();
        item.path = w->Object().FullPath();
        Panel* panel = w->GetPanel();
        item.panelDepth = panel ? panel->Depth() : 0;
        item.depth = w->Depth();
        item.corners = w->WorldCorners();
        item.color = w->GetColor();
        item.color.a = w->FinalAlpha();
        item.material = w->Material();
        if (InterfaceCamera* cam = InterfaceCamera::FindCameraForLayer(w->Object().Layer())) {
            glm::vec2 a = cam->WorldToScreen(item.corners[0]), b = cam->WorldToScreen(item.corners[2]);
            item.screenRect = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            item.hasScreenRect = true;
            if (panel && panel->Clips()) {
                auto pc = panel->WorldCorners();
                glm::vec2 p0 = cam->WorldToScreen(pc[0]), p1 = cam->WorldToScreen(pc[2]);
                item.clip = {p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
                item.clipped = true;
                item.clipSoftness = panel->ClipSoftness();
            }
        }
        w->FillDrawItem(item);
        order.emplace_back(item.panelDepth, item.depth, items.size());
        items.push_back(std::move(item));
    }
    std::stable_sort(order.begin(), order.end());
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    for (auto& [pd, d, i] : order) sorted.push_back(std::move(items[i]));
    return sorted;
}

std::vector<std::string> DrawList::VisibleTexts() {
    std::vector<std::string> out;
    for (const auto& item : Build())
        if (item.kind == "label") out.push_back(item.Text());
    return out;
}

} // namespace Platform

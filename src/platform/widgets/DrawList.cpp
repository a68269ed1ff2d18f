/*
 * Turns the visible widgets into a flat list of filled draw items, sorted by ascending depth. A
 * first pass measures each widget's state and drops the invisible ones, the survivors are sorted
 * by small keys, and a second pass fills one item per key. Screen and clip rectangles come from
 * the first camera that sees the widget's layer, so an item without such a camera keeps its world
 * corners but gets no screen rectangle. With no current runtime the list comes out empty.
 */
#include "platform/widgets/DrawList.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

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
    Build(items);
    return items;
}

void DrawList::Build(std::vector<DrawItem>& items) {
    items.clear();
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // The draw order is known before any item is filled, so items are made in place, in order.
    std::vector<Widget::DrawState> states;
    std::vector<Widget*> widgets;
    std::vector<std::tuple<int, int, size_t>> order;
    // Siblings share their parent's matrix, alpha and panel.
    std::unordered_map<const SceneObject*, Widget::ParentState> parents;
    for (Widget* w : rt->FindObjectsOfType<Widget>()) {
        const SceneObject* parent = w->Object().Parent();
        auto known = parents.find(parent);
        // The parent is measured on its first child and looked up for the rest; a null parent is a
        // valid key too.
        if (known == parents.end()) known = parents.emplace(parent, Widget::MeasureParent(parent)).first;
        Widget::DrawState state;
        if (!w->IsVisible(state, known->second)) continue;
        // The third key is the index the widget is about to get in both vectors, so it must be
        // taken before the push_back calls; being unique, it also settles equal depths by the
        // order found.
        order.emplace_back(state.panel ? state.panel->Depth() : 0, w->Depth(), widgets.size());
        widgets.push_back(w);
        states.push_back(state);
    }
    std::stable_sort(order.begin(), order.end());

    // Each camera's projection, read once for the whole list.
    std::vector<std::pair<InterfaceCamera*, InterfaceCamera::Projection>> cameras;
    for (InterfaceCamera* c : InterfaceCamera::Cameras()) cameras.emplace_back(c, c->ScreenProjection());
    auto projectionFor = [&cameras](int layer) -> const InterfaceCamera::Projection* {
        // Cameras come front-most first, so the first match wins.
        for (auto& [camera, projection] : cameras)
            if (camera->SeesLayer(layer)) return &projection;
        return nullptr;
    };
    items.reserve(order.size());
    for (const auto& [panelDepth, depth, index] : order) {
        Widget* w = widgets[index];
        const Widget::DrawState& state = states[index];
        DrawItem& item = items.emplace_back();
        item.widget.Reset(w);
        item.kind = w->DrawKind();
        item.path = w->Object().FullPath();
        Panel* panel = state.panel;
        item.panelDepth = panelDepth;
        item.depth = depth;
        item.corners = state.corners;
        item.color = w->GetColor();
        item.color.a = state.alpha;
        item.material = w->Material();
        if (const InterfaceCamera::Projection* cam = projectionFor(w->Object().Layer())) {
            // Corners 0 and 2 are opposite ones; min and abs keep the size from going negative
            // when a widget is mirrored.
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
        // Called last, so the widget finds the common fields, such as the final alpha, already
        // set.
        w->FillDrawItem(item);
    }
}

std::vector<std::string> DrawList::VisibleTexts() {
    std::vector<std::string> out;
    for (const auto& item : Build())
        if (item.kind == "label") out.push_back(item.Text());
    return out;
}

} // namespace Platform

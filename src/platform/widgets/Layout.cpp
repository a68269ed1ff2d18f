/*
 * Arranges a group's children by writing their local positions. GetChildList picks and orders the
 * children that take part; Grid steps them through cells of fixed size, while Table first measures
 * their bounds and sizes each column and row to its largest child. Both shift the block by the
 * pivot and invoke onReposition last, once the positions are set.
 */
#include "platform/widgets/Layout.h"

#include <algorithm>

#include "platform/object/SceneObject.h"

namespace Platform {

std::vector<SceneObject*> LayoutGroup::GetChildList() const {
    std::vector<SceneObject*> out;
    for (SceneObject* c : Object().Children()) {
        if (!c->IsAlive()) continue;
        if (_hideInactive && !c->ActiveSelf()) continue;
        out.push_back(c);
    }
    // The stable sort keeps children of equal name in child order, so repeated layouts agree.
    if (_sorting == LayoutSorting::Alphabetic)
        std::stable_sort(out.begin(), out.end(), [](SceneObject* a, SceneObject* b) { return a->Name() < b->Name(); });
    return out;
}

void LayoutGroup::Start() { Reposition(); }

void LayoutGroup::Update() {
    if (!repositionNow) return;
    // Cleared before the layout, so a request made by an onReposition handler survives until the
    // next update.
    repositionNow = false;
    Reposition();
}

void Grid::Reposition() {
    auto children = GetChildList();
    int x = 0, y = 0, maxX = 0, maxY = 0;
    std::vector<glm::vec2> cells;
    for (size_t i = 0; i < children.size(); ++i) {
        cells.emplace_back(static_cast<float>(x) * _cellWidth, -static_cast<float>(y) * _cellHeight);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        if (_arrangement == GridArrangement::Horizontal) {
            // With _maxPerLine 3 the fourth child lands at x 0, y 1. Zero means no limit, and the
            // line never wraps.
            if (++x >= _maxPerLine && _maxPerLine > 0) x = 0, ++y;
        } else {
            if (++y >= _maxPerLine && _maxPerLine > 0) y = 0, ++x;
        }
    }
    // The pivot picks which point of the cell block sits at the grid's origin.
    glm::vec2 po = PivotOffset(_pivot);
    // maxX and maxY are the highest indices, not counts: three columns 200 wide span 400 between
    // the first and last positions, so a pivot offset of 0.5 shifts by 200.
    float shiftX = po.x * static_cast<float>(maxX) * _cellWidth;
    float shiftY = (po.y - 1.0f) * static_cast<float>(maxY) * _cellHeight;
    for (size_t i = 0; i < children.size(); ++i) {
        auto& t = children[i]->GetTransform();
        float z = t.LocalPosition().z;
        t.SetLocalPosition(glm::vec3(cells[i].x - shiftX, cells[i].y - shiftY, z));
    }
    onReposition.Invoke();
}

void Table::Reposition() {
    auto children = GetChildList();
    int columns = _columns > 0 ? _columns : std::max<int>(1, static_cast<int>(children.size()));
    // Rounds up, so 7 children in 3 columns take (7 + 2) / 3 = 3 rows. `columns` is at least 1
    // here, which keeps the division valid.
    size_t rows = children.empty() ? 0 : (children.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    std::vector<WidgetBounds> bounds;
    for (SceneObject* c : children) bounds.push_back(CalculateRelativeBounds(c->GetTransform(), *c));
    std::vector<float> colWidth(static_cast<size_t>(columns), 0.0f), rowHeight(rows, 0.0f);
    for (size_t i = 0; i < children.size(); ++i) {
        // A child without bounds adds no size but still takes up its cell.
        glm::vec3 size = bounds[i].empty ? glm::vec3(0.0f) : bounds[i].Size();
        colWidth[i % static_cast<size_t>(columns)] = std::max(colWidth[i % static_cast<size_t>(columns)], size.x);
        rowHeight[i / static_cast<size_t>(columns)] = std::max(rowHeight[i / static_cast<size_t>(columns)], size.y);
    }
    float totalW = 0, totalH = 0;
    for (float w : colWidth) totalW += w + 2 * _padding.x;
    for (float h : rowHeight) totalH += h + 2 * _padding.y;
    glm::vec2 po = PivotOffset(_pivot);
    float shiftX = po.x * totalW, shiftY = (po.y - 1.0f) * totalH;
    // Rows going up fill 0 to totalH instead of -totalH to 0, so the same pivot needs a shift
    // larger by totalH.
    if (_direction == TableDirection::Up) shiftY = po.y * totalH;

    float yOffset = 0;
    for (size_t r = 0; r < rows; ++r) {
        float xOffset = 0;
        for (size_t col = 0; col < static_cast<size_t>(columns); ++col) {
            size_t i = r * static_cast<size_t>(columns) + col;
            if (i >= children.size()) break;
            auto& t = children[i]->GetTransform();
            const WidgetBounds& b = bounds[i];
            glm::vec3 p = t.LocalPosition();
            // The cell's top left (bottom left going up) corner after the padding.
            float left = xOffset + _padding.x;
            // Lines up the child's edge rather than its origin: with `left` at 10 and bounds
            // starting at -50, the origin goes to 60 before the pivot shift.
            p.x = left - (b.empty ? 0.0f : b.min.x) - shiftX;
            if (_direction == TableDirection::Down) p.y = -(yOffset + _padding.y) - (b.empty ? 0.0f : b.max.y) - shiftY;
            else p.y = yOffset + _padding.y - (b.empty ? 0.0f : b.min.y) - shiftY;
            t.SetLocalPosition(p);
            xOffset += colWidth[col] + 2 * _padding.x;
        }
        yOffset += rowHeight[r] + 2 * _padding.y;
    }
    onReposition.Invoke();
}

} // namespace Platform

#pragma once
// Layout of children: a grid of fixed cells and a table sized by its children's bounds.
// Both lay out their active children (in child order, or by name) at start, when asked at once
// (Reposition), or on their next update (`repositionNow`).

#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Delegate.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/Widget.h"

namespace Platform {

enum class LayoutSorting { None = 0, Alphabetic = 1 };

class LayoutGroup : public Component {
public:
    static auto Fields() {
        return std::make_tuple(Field("repositionNow", &LayoutGroup::repositionNow), Field("sorting", &LayoutGroup::_sorting),
                               Field("pivot", &LayoutGroup::_pivot), Field("hideInactive", &LayoutGroup::_hideInactive));
    }
    bool repositionNow = false;
    Delegate<> onReposition;

    virtual void Reposition() = 0;
    // The children that take part, in layout order.
    std::vector<SceneObject*> GetChildList() const;

protected:
    void Start() override;
    void Update() override;

    LayoutSorting _sorting = LayoutSorting::None;
    Pivot _pivot = Pivot::TopLeft;
    bool _hideInactive = true;
};

enum class GridArrangement { Horizontal = 0, Vertical = 1 };

class Grid : public LayoutGroup {
    PLATFORM_TYPE_NAME("Platform.Widgets.Grid")
public:
    static auto Fields() {
        return std::tuple_cat(LayoutGroup::Fields(),
                              std::make_tuple(Field("arrangement", &Grid::_arrangement), Field("cellWidth", &Grid::_cellWidth),
                                              Field("cellHeight", &Grid::_cellHeight), Field("maxPerLine", &Grid::_maxPerLine)));
    }
    float CellWidth() const { return _cellWidth; }
    float CellHeight() const { return _cellHeight; }
    void SetCellSize(float width, float height) { _cellWidth = width, _cellHeight = height; }
    int MaxPerLine() const { return _maxPerLine; }
    void SetMaxPerLine(int n) { _maxPerLine = n < 0 ? 0 : n; }
    GridArrangement Arrangement() const { return _arrangement; }
    void Reposition() override;

private:
    GridArrangement _arrangement = GridArrangement::Horizontal;
    float _cellWidth = 200;
    float _cellHeight = 200;
    int _maxPerLine = 0;
};

enum class TableDirection { Down = 0, Up = 1 };

class Table : public LayoutGroup {
    PLATFORM_TYPE_NAME("Platform.Widgets.Table")
public:
    static auto Fields() {
        return std::tuple_cat(LayoutGroup::Fields(), std::make_tuple(Field("columns", &Table::_columns), Field("direction", &Table::_direction),
                                                                     Field("padding", &Table::_padding)));
    }
    // Cells per row; 0 puts every child in one row.
    int Columns() const { return _columns; }
    void SetColumns(int n) { _columns = n < 0 ? 0 : n; }
    // Space on each side of every cell.
    glm::vec2 Padding() const { return _padding; }
    void SetPadding(glm::vec2 p) { _padding = p; }
    TableDirection Direction() const { return _direction; }
    void Reposition() override;

private:
    int _columns = 0;
    TableDirection _direction = TableDirection::Down;
    glm::vec2 _padding{0.0f};
};

} // namespace Platform

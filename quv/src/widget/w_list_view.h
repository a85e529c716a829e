// The list view ("list_view"): long lists and grids over a scroll view base, with item widgets
// only for the cells in or near view, all kept current by one layout pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "widget/w_list_view_effector.h"
#include "widget/w_list_view_model.h"
#include "widget/w_scroll_view_base.h"

namespace quv::ui {

// Holds one list's segments, generated cells, item factory and drag state, and lends them to the
// model. Segment and Cell keep no copies: they ask the view for the factory, the cell map and the
// dragged cell whenever they need them. Cells add themselves to m_cell_map on construction and
// leave it on destruction. A drag starts in BeginDrag. Each OnCellDragMove then asks the cell's
// segment for a drop index, calls MoveCell when that index differs, and has FocusRect follow the
// item.
class ListView : public ScrollViewBase, public ListViewTypes {
public:
    using Cell = listview::Cell;
    using ListPos = listview::ListPos;

    enum : int32_t {
        CB_LIST_VIEW_BEGIN = 0x10000005,
        CB_LIST_VIEW_CELL_MOVED = 0x10000006,
        CB_LIST_VIEW_DRAG_START = 0x10000007,
        CB_LIST_VIEW_DRAG_STOP = 0x10000008,
        CB_LIST_VIEW_END = 0x10000009,
    };

    ListView(Widget* parent, CreateParam* param);
    ~ListView() override;

    static const char* TypeName() { return m_widget_type; }
    // Type names are compared by address, not by text, so a caller has to pass the pointer that
    // TypeName() returns.
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ScrollViewBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    void DestroyWidget() override;
    void UpdateSize() override;
    void OnPartsLayoutUpdated(bool changed) override;
    void SetViewPos(const math::v4& pos, Timer* timer) override;

    // Only a generated cell can be dragged, because it is looked up in m_cell_map. If it is absent
    // or its item declines the touch, no drag starts and OnCellDragStart is not called.
    virtual void BeginDrag(int32_t segment, int32_t cell, int32_t touch_id);
    virtual void EndDrag(int32_t touch_id);
    virtual void SetFocus(int32_t segment, int32_t cell, FocusAlignType align, Timer* timer);
    // Cell's destructor also calls this for a cell that dies while dragged. The cell is still in
    // the cell map and bound to its item at that moment.
    virtual void OnCellUnGrab(Cell* cell);
    virtual void OnCellDragMove(Cell* cell);
    virtual void OnCellMoved(int32_t segment, int32_t from, int32_t to);
    virtual void OnCellDragStart(int32_t segment, int32_t cell);
    virtual void OnCellDragStop(int32_t segment, int32_t cell);

    // Content.
    void InsertSegment(int32_t index, size_t count);
    void DeleteSegment(int32_t index, size_t count);
    int32_t GetSegmentNum() const { return static_cast<int32_t>(m_segment_list->size()); }
    void Clear();
    void InsertCell(int32_t segment, int32_t index, size_t count);
    void DeleteCell(int32_t segment, int32_t index, size_t count);
    void MoveCell(int32_t segment, int32_t from, int32_t to);
    int32_t GetCellNum(int32_t segment) const;
    void SetSegmentLayoutType(int32_t segment, LayoutType type);
    LayoutType GetSegmentLayoutType(int32_t segment) const;
    void SetCellSizeDefault(int32_t segment, const math::v4& size);
    math::v4 GetCellSizeDefault(int32_t segment) const;
    void SetCellSize(int32_t segment, int32_t cell, const math::v4& size);
    math::v4 GetCellSize(int32_t segment, int32_t cell) const;
    void FreeCellPosition(int32_t segment, int32_t cell, bool free);
    void SetSegmentHeader(int32_t segment, Widget* header, bool floating, bool disappearance);
    Widget* GetSegmentHeader(int32_t segment) const;
    common::property_list::PropertyList& GetSegmentPropertyList(int32_t segment);

    // Generated cells.
    int32_t GetGeneratedNum() const { return static_cast<int32_t>(m_cell_map->size()); }
    ListPos GetGeneratedPos(int32_t i) const;
    ListItem* GetListItem(int32_t segment, int32_t cell) const;

    // Behaviour.
    void SetScrollType(ScrollType type);
    ScrollType GetScrollType() const { return m_scroll_type; }
    void SetGenerateMargin(const math::v2& margin);
    void SetItemFactory(listview::ItemFactory* factory);
    // Raises a count instead of setting a flag, so blocks can nest, with one UnblockSync for each
    // call.
    void BlockSync() { ++m_block_count; }
    void UnblockSync();

    // What the model reaches of its list view.
    listview::ItemFactory* GetItemFactory() const { return m_item_factory; }
    listview::CellMap* GetCellMap() const { return m_cell_map; }
    listview::SegmentList* GetSegmentList() const { return m_segment_list; }
    // Null when nothing is dragged. The model keeps this cell alive outside the generated range
    // and leaves its item where the finger holds it.
    Cell* GetDragCell() const { return m_drag_cell; }

protected:
    static const char* const m_widget_type;

    void FocusRect(const math::v4& rect, Timer* timer);
    math::v4 GetFocusedViewPos();
    void Sync();
    void Rebuild();
    void SyncViewSize();
    math::v2 GetVisibleRange();
    math::v2 GetGenerateRange(const math::v2& visible) const;
    listview::CoordinateEffector* GetCoordinateEffector();
    listview::Segment* SegmentAt(int32_t segment) const {
        return m_segment_list->GetSegment(segment);
    }
    // Destroys every generated cell through the current factory.
    void DestroyAllCells();

    ScrollType m_scroll_type = SCROLL_TYPE_VERTICAL;
    math::v2 m_generate_margin{0, 0};
    int32_t m_block_count = 0;
    // Cell's destructor uses both the factory and the cell map, so these two must outlive the
    // cells in the segments.
    listview::SegmentList* m_segment_list = nullptr;
    // A cell is disposed of by the factory set when it dies, not by the one that made its item, so
    // generated cells must go before this pointer changes.
    listview::ItemFactory* m_item_factory = nullptr;
    listview::CellMap* m_cell_map = nullptr;
    common::property_list::PropertyList m_property_list;
    Cell* m_drag_cell = nullptr;
    math::v2 m_drag_pos{0, 0};
    float m_laddar_hit_last = 0;
    listview::CoordinateEffector* m_laddar_effector_last = nullptr;
    listview::EffectorSet m_effectors;
};

Widget* FactoryListView(Widget* parent);

}  // namespace quv::ui

// The data behind a list view: segments of cells, the few generated cells with their items, the
// sorted containers that keep them, per-cell sizes with running offsets and the item factory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "common/property_list.h"
#include "common/shared_ptr.h"
#include "math/vector.h"

namespace quv::ui {

class ListItem;
class ListView;
class Widget;

// The list view's enumerations; the model uses them too, so they stand apart from the widget.
struct ListViewTypes {
    enum ScrollType : int32_t { SCROLL_TYPE_VERTICAL = 0, SCROLL_TYPE_HORIZONTAL = 1 };
    enum LayoutType : int32_t {
        LAYOUT_TYPE_LIST = 0,
        LAYOUT_TYPE_GRID = 1,
        LAYOUT_TYPE_LIST_VARIABLE = 2,
    };
    enum FocusAlignType : int32_t {
        FOCUS_ALIGN_TYPE_HEAD = 0,
        FOCUS_ALIGN_TYPE_CENTER = 1,
        FOCUS_ALIGN_TYPE_TAIL = 2,
    };
};

namespace listview {

class CellList;
class CoordinateEffector;
class Segment;
class SegmentList;

// A cell's address.
struct ListPos {
    ListPos(int32_t segment = -1, int32_t cell = -1)
        : m_segment_index(segment), m_cell_index(cell) {}
    int32_t m_segment_index;
    int32_t m_cell_index;
};

// One cell's extent along the scroll axis and its leading edge from the segment's first cell.
struct CellSize {
    CellSize(float size = 0, float pos = 0) : m_size(size), m_pos(pos) {}
    float m_size;
    float m_pos;
};

class CellSizeList : public std::vector<CellSize> {
public:
    // First entry whose offset is not less than `pos`.
    iterator LowerBound(float pos);
    // The last entry whose leading edge is at or before `pos` (the first one before 0).
    iterator Find(float pos);
    // Offsets from entry `from` on, each from its predecessor.
    void Recompute(size_t from);

    float m_total_size = 0;
};

// Creates, starts, stops and disposes the items of a list view's cells.
class ItemFactory {
public:
    struct CreateParam {
        ListView* list_view;
        int32_t segment_index;
        int32_t cell_index;
        Widget* parent;
    };
    struct StartParam {
        ListView* list_view;
        int32_t segment_index;
        int32_t cell_index;
        ListItem* list_item;
    };
    using StopParam = StartParam;
    using DisposeParam = StartParam;

    virtual ~ItemFactory() = default;
    // May return null; the cell is then not generated and the next pass asks again.
    virtual ListItem* Create(CreateParam& param) = 0;
    virtual void Start(StartParam& param) = 0;
    virtual void Stop(StopParam& param) = 0;
    virtual void Dispose(DisposeParam& param) = 0;
};

// Plain items of the segment's default cell size, destroyed on dispose.
class DefaultItemFactory : public ItemFactory {
public:
    ListItem* Create(CreateParam& param) override;
    void Start(StartParam&) override {}
    void Stop(StopParam&) override {}
    void Dispose(DisposeParam& param) override;
};

// A generated cell: the one item of a cell that is in or near view.
class Cell {
public:
    Cell(CellList* list, int32_t index);
    ~Cell();
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    Segment* GetSegment() const;
    int32_t GetSegmentIndex() const;
    ListView* GetListView() const;
    ListItem* GetListItem() const { return m_list_item; }
    int32_t GetIndex() const { return m_index; }
    bool IsStart() const { return m_is_start; }
    bool IsFree() const { return m_is_free; }

    void SetPos(const math::v2& pos, bool anim);
    void ResetPos(bool anim);
    math::v2 GetPos(bool actual) const;
    // (left, top, right, bottom), y upward.
    math::v4 GetRect(bool actual) const;
    void FreeCellPosition(bool free);

    bool BeginDrag(int32_t touch_id);
    void EndDrag(int32_t touch_id);
    void UpdateDragRange();

    CellList* m_cell_list;
    int32_t m_index;
    ListItem* m_list_item = nullptr;
    math::v2 m_pos{0, 0};
    bool m_is_start = false;
    bool m_is_free = false;
};

using CellPtr = common::SharedPtr<Cell>;

// The generated cells of one segment, sorted by index.
class CellList : public std::vector<CellPtr> {
public:
    explicit CellList(Segment* segment) : m_segment(segment) {}
    iterator LowerBound(int32_t index);
    iterator Find(int32_t index);
    Cell* GetCell(int32_t index);
    Cell* GetLast() const { return empty() ? nullptr : back().get(); }
    // The cell of `index`, made when missing; null when the factory gave no item.
    Cell* CreateCell(int32_t index);
    // Makes the cell of `index`, which the list lacks, in its place; end() when the factory
    // gave no item.
    iterator MakeCell(int32_t index);
    void Sort();
    // Takes the cell at `it` out of the list, then destroys it; the position after it.
    iterator Remove(iterator it);

    Segment* m_segment;
};

// Every generated cell of a list view, sorted by (segment, cell); not owning.
class CellMap : public std::vector<Cell*> {
public:
    explicit CellMap(ListView* list_view) : m_list_view(list_view) {}
    iterator LowerBound(const Cell* cell);
    iterator LowerBound(int32_t segment, int32_t cell);
    iterator Find(const Cell* cell);
    void Insert(Cell* cell);
    void Erase(const Cell* cell);
    Cell* Find(int32_t segment, int32_t cell);
    Cell* Find(const ListItem* item);
    void Sort();

    ListView* m_list_view;
};

// What a layout pass hands every segment.
struct SyncParam {
    math::v2 generate_range;
    math::v2 visible_range;
    CoordinateEffector* effector;
};

class Segment : public ListViewTypes {
public:
    // The most cells a segment holds: indices are signed 32-bit.
    static constexpr uint32_t c_cellMax = 0x7FFFFFFF;

    Segment(SegmentList* list, int32_t index);
    ~Segment();
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

    ListView* GetListView() const;
    bool IsVertical() const;

    void InsertCell(int32_t index, size_t count);
    void DeleteCell(int32_t index, size_t count);
    void DestroyCell(int32_t index, size_t count);
    bool MoveCell(int32_t from, int32_t& to);
    void GenerateCell(int32_t start, int32_t end);
    bool SetLayoutType(LayoutType type);
    bool SetCellSize(int32_t index, const math::v4& size);
    math::v4 GetCellSize(int32_t index) const;

    // Geometry of a layout pass.
    void UpdateViewSize();
    math::v4 GetHeaderSize() const;
    void SetHeaderVisible(bool visible);
    void SetHeaderPos(float edge, const CoordinateEffector& effector);
    void GetGenerationIndex(int32_t& start, int32_t& end, const math::v2& range) const;
    void ResetCellPosition(const CoordinateEffector& effector);
    void ResetHeaderPosition(const math::v2& visible, const CoordinateEffector& effector);
    void Sync(const SyncParam& param);
    math::v2 GetCellPosition(int32_t index, FocusAlignType align) const;
    int32_t GetCellIndex(const math::v2& pos) const;
    // Where the dragged item centred at `pos` would drop (w_list_view_drag.cpp).
    int32_t GetDropIndex(const math::v2& pos) const;

    SegmentList* m_segment_list;
    int32_t m_index;
    uint32_t m_cell_total = 0;
    math::v4 m_cell_size_default{1, 1, 1, 1};
    LayoutType m_layout_type = LAYOUT_TYPE_LIST;
    CellList m_cell_list;
    std::unique_ptr<CellSizeList> m_size_list;
    math::v4 m_view_size{0, 0, 0, 0};
    common::property_list::PropertyList m_property_list;
    Widget* m_header = nullptr;
    bool m_header_floating = false;
    bool m_header_disappearance = false;
    bool m_header_visible = true;
    float m_view_offset = 0;
    int32_t m_line_cell_num = 1;
    int32_t m_line_total = 0;

private:
    // The scroll-axis component of `v`.
    float Along(const math::v4& v) const;
    // Whether `cell` is the list view's drag cell.
    bool IsDragCell(const Cell* cell) const;
};

using SegmentPtr = common::SharedPtr<Segment>;

class SegmentList : public std::vector<SegmentPtr> {
public:
    explicit SegmentList(ListView* list_view) : m_list_view(list_view) {}
    Segment* GetSegment(int32_t index) const;
    void InsertSegment(int32_t index, size_t count);
    void DeleteSegment(int32_t index, size_t count);

    ListView* m_list_view;
};

}  // namespace listview
}  // namespace quv::ui

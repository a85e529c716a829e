// The list view widget: the layout pass, content operations, focus and the effector choice.
#include "widget/w_list_view.h"

#include <algorithm>
#include <new>

#include "widget/core/environment_records.h"
#include "widget/w_list_item.h"

namespace quv::ui {

using listview::Cell;
using listview::Segment;
using math::v2;
using math::v4;

// Shows segments of cells along one scroll axis. Cell edits, size changes and scrolling lead to
// Sync, which measures the segments, picks a coordinate effector for the scroll position, hands
// every segment a range around the visible stretch and then starts new cells through the item
// factory. A vertical list begins at 0 and runs towards negative y, a horizontal one towards
// positive x, and the view position is the negated coordinate at the widget's centre. A non-zero
// m_block_count holds Sync back until UnblockSync brings it to zero.
const char* const ListView::m_widget_type = "list_view";

namespace {
const v4 kZero(0, 0, 0, 0);
}

ListView::ListView(Widget* parent, CreateParam* param) : ScrollViewBase(parent, param) {
    m_is_edge_scale = false;
    m_segment_list = new listview::SegmentList(this);
    m_item_factory = new listview::DefaultItemFactory;
    m_cell_map = new listview::CellMap(this);
}

ListView::~ListView() {
    // Segments first: their cells are stopped and disposed through the factory still present.
    delete m_segment_list;
    m_segment_list = nullptr;
    delete m_item_factory;
    delete m_cell_map;
}

void ListView::DestroyWidget() {
    // Emptied while the base widget is still whole, since DeleteSegment runs a layout pass that
    // sets the view box.
    if (!m_segment_list->empty()) {
        DeleteSegment(0, m_segment_list->size());
    }
    ScrollViewBase::DestroyWidget();
}

void ListView::UpdateSize() {
    Sync();
    ScrollViewBase::UpdateSize();
}

void ListView::OnPartsLayoutUpdated(bool changed) {
    if (changed) Sync();
    ScrollViewBase::OnPartsLayoutUpdated(changed);
}

void ListView::SetViewPos(const v4& pos, Timer* timer) {
    ScrollViewBase::SetViewPos(pos, timer);
    Sync();
}

// --- drag slots (BeginDrag and OnCellDragMove: w_list_view_drag.cpp) ---

void ListView::EndDrag(int32_t touch_id) {
    if (m_drag_cell) m_drag_cell->EndDrag(touch_id);
}

void ListView::OnCellUnGrab(Cell* cell) {
    if (!cell || cell != m_drag_cell) return;
    // Cleared before ResetPos, so a second report for this cell is ignored and layout passes no
    // longer update its drag range.
    m_drag_cell = nullptr;
    cell->ResetPos(true);
    // Read at the end of the drag, so the indices can differ from those in the start event if the
    // cell was moved meanwhile.
    OnCellDragStop(cell->GetSegmentIndex(), cell->m_index);
}

void ListView::OnCellMoved(int32_t segment, int32_t from, int32_t to) {
    SendEvent(CB_LIST_VIEW_CELL_MOVED, segment, from, to, 0);
}

void ListView::OnCellDragStart(int32_t segment, int32_t cell) {
    SendEvent(CB_LIST_VIEW_DRAG_START, segment, cell, 0, 0);
}

void ListView::OnCellDragStop(int32_t segment, int32_t cell) {
    SendEvent(CB_LIST_VIEW_DRAG_STOP, segment, cell, 0, 0);
}

// --- content ---

void ListView::InsertSegment(int32_t index, size_t count) {
    if (count == 0) return;
    m_segment_list->InsertSegment(index, count);
}

void ListView::DeleteSegment(int32_t index, size_t count) {
    if (count == 0 || !SegmentAt(index)) return;
    m_segment_list->DeleteSegment(index, count);
    Sync();
}

void ListView::Clear() {
    if (m_segment_list->empty()) return;
    m_segment_list->DeleteSegment(0, m_segment_list->size());
    Sync();
}

void ListView::InsertCell(int32_t segment, int32_t index, size_t count) {
    Segment* s = SegmentAt(segment);
    if (!s || count == 0) return;
    // The segment may turn the insertion down; a layout pass runs only if the total changed.
    const uint32_t before = s->m_cell_total;
    s->InsertCell(index, count);
    if (s->m_cell_total != before) Sync();
}

void ListView::DeleteCell(int32_t segment, int32_t index, size_t count) {
    Segment* s = SegmentAt(segment);
    if (!s || count == 0) return;
    s->DeleteCell(index, count);
    Sync();
}

void ListView::MoveCell(int32_t segment, int32_t from, int32_t to) {
    Segment* s = SegmentAt(segment);
    if (!s || !s->MoveCell(from, to)) return;
    OnCellMoved(segment, from, to);
    Sync();
}

int32_t ListView::GetCellNum(int32_t segment) const {
    Segment* s = SegmentAt(segment);
    return s ? static_cast<int32_t>(s->m_cell_total) : 0;
}

void ListView::SetSegmentLayoutType(int32_t segment, LayoutType type) {
    Segment* s = SegmentAt(segment);
    if (s && s->SetLayoutType(type)) Sync();
}

ListView::LayoutType ListView::GetSegmentLayoutType(int32_t segment) const {
    Segment* s = SegmentAt(segment);
    return s ? s->m_layout_type : LAYOUT_TYPE_LIST;
}

void ListView::SetCellSizeDefault(int32_t segment, const v4& size) {
    Segment* s = SegmentAt(segment);
    if (!s) return;
    // Components are held at 1 or more: (0, 80, 0.5, 1) is stored as (1, 80, 1, 1). The raised
    // value is compared, so asking for 0 twice causes no second pass.
    v4 raised;
    for (int axis = 0; axis < 4; ++axis) {
        const float v = size.at(axis);
        raised.set_at(axis, v >= 1.0f ? v : 1.0f);  // NaN becomes 1 as well
    }
    if (raised == s->m_cell_size_default) return;
    s->m_cell_size_default = raised;
    Sync();
}

v4 ListView::GetCellSizeDefault(int32_t segment) const {
    Segment* s = SegmentAt(segment);
    return s ? s->m_cell_size_default : kZero;
}

void ListView::SetCellSize(int32_t segment, int32_t cell, const v4& size) {
    Segment* s = SegmentAt(segment);
    if (s && s->SetCellSize(cell, size)) Sync();
}

v4 ListView::GetCellSize(int32_t segment, int32_t cell) const {
    Segment* s = SegmentAt(segment);
    return s ? s->GetCellSize(cell) : kZero;
}

void ListView::FreeCellPosition(int32_t segment, int32_t cell, bool free) {
    if (Cell* c = m_cell_map->Find(segment, cell)) c->FreeCellPosition(free);
}

// The segment takes the header over: a different header, or null, destroys the old widget, so
// callers must not go on using it. Passing the present header changes nothing, the two flags
// included.
void ListView::SetSegmentHeader(int32_t segment, Widget* header, bool floating,
                                bool disappearance) {
    Segment* s = SegmentAt(segment);
    if (!s || header == s->m_header) return;
    if (s->m_header) s->m_header->DestroyWidget();
    s->m_header = header;
    s->m_header_floating = floating;
    s->m_header_disappearance = disappearance;
    s->m_header_visible = true;
    if (header) {
        header->SetParent(m_view, nullptr, 0);
        header->m_clip = true;
    }
    Sync();
}

Widget* ListView::GetSegmentHeader(int32_t segment) const {
    Segment* s = SegmentAt(segment);
    return s ? s->m_header : nullptr;
}

// For a missing segment the view's own list is returned, so a write through the reference lands in
// the list view's properties.
common::property_list::PropertyList& ListView::GetSegmentPropertyList(int32_t segment) {
    Segment* s = SegmentAt(segment);
    return s ? s->m_property_list : m_property_list;
}

// Here i counts through the generated cells in cell map order, not through the cells of a segment.
ListView::ListPos ListView::GetGeneratedPos(int32_t i) const {
    if (i < 0 || i >= GetGeneratedNum()) return ListPos(-1, -1);
    const Cell* c = (*m_cell_map)[i];
    return ListPos(c->GetSegmentIndex(), c->m_index);
}

ListItem* ListView::GetListItem(int32_t segment, int32_t cell) const {
    Cell* c = m_cell_map->Find(segment, cell);
    return c ? c->m_list_item : nullptr;
}

// --- behaviour ---

void ListView::SetScrollType(ScrollType type) {
    // Only the two axes exist.
    if (type != SCROLL_TYPE_VERTICAL && type != SCROLL_TYPE_HORIZONTAL) return;
    if (type == m_scroll_type) return;
    m_scroll_type = type;
    Rebuild();
}

void ListView::SetGenerateMargin(const v2& margin) {
    if (margin.extract_x() == m_generate_margin.extract_x() &&
        margin.extract_y() == m_generate_margin.extract_y())
        return;
    m_generate_margin = margin;
    Sync();
}

// The front cell is read anew each round, because one DestroyCell call with the largest count can
// remove many cells. The loop relies on destroyed cells leaving m_cell_map.
void ListView::DestroyAllCells() {
    while (!m_cell_map->empty()) {
        Cell* first = m_cell_map->front();
        first->GetSegment()->DestroyCell(first->m_index, static_cast<size_t>(-1));
    }
}

// The list view takes ownership of the factory; null brings back the default one.
void ListView::SetItemFactory(listview::ItemFactory* factory) {
    // The old items go back to the factory that made them before it is replaced.
    EndDrag(-1);
    DestroyAllCells();
    delete m_item_factory;
    m_item_factory = factory ? factory : new listview::DefaultItemFactory;
    // The base version is named to skip the Sync in this class's override, leaving the single pass
    // below.
    ScrollViewBase::SetViewPos(kZero, nullptr);
    Sync();
}

void ListView::Rebuild() {
    // The drag has to end while its cell exists, or Sync would reach a destroyed cell through
    // m_drag_cell.
    EndDrag(-1);
    DestroyAllCells();
    ScrollViewBase::SetViewPos(kZero, nullptr);
    Sync();
}

// Must be paired with an earlier block. Nested blocks give one pass when the last is lifted,
// whether or not a Sync was asked for meanwhile.
void ListView::UnblockSync() {
    --m_block_count;
    if (m_block_count == 0) Sync();
}

// --- the layout pass ---

void ListView::Sync() {
    if (m_block_count != 0) return;
    // Comes first because it sets the segment offsets and the view box, and for first content the
    // view focus, on which the effector and the ranges below depend.
    SyncViewSize();
    if (m_drag_cell) m_drag_cell->UpdateDragRange();
    listview::CoordinateEffector* e = GetCoordinateEffector();
    const v2 v = GetVisibleRange();
    const listview::SyncParam param{e->GetRange(GetGenerateRange(v)), v, e};
    for (size_t i = 0; i < m_segment_list->size(); ++i) (*m_segment_list)[i]->Sync(param);
    // Lets the next pass tell whether an edge effector was at work in this one.
    m_laddar_effector_last = e;
    // Started only once every cell of the pass has its place.
    for (size_t i = 0; i < m_cell_map->size(); ++i) {
        Cell* c = (*m_cell_map)[i];
        if (c->m_is_start) continue;
        // Set before the call, so a pass triggered from within Start does not start this cell
        // again.
        c->m_is_start = true;
        listview::ItemFactory::StartParam start{this, c->GetSegmentIndex(), c->m_index,
                                                c->m_list_item};
        m_item_factory->Start(start);
    }
}

void ListView::SyncViewSize() {
    // Read before SetViewBox is called. A box size of zero marks the first content, and only then
    // is the view moved to its beginning.
    const bool first = m_view_box_size.extract_x() == 0 && m_view_box_size.extract_y() == 0;
    const bool vertical = m_scroll_type == SCROLL_TYPE_VERTICAL;
    float o = 0;
    for (size_t i = 0; i < m_segment_list->size(); ++i) {
        Segment* s = (*m_segment_list)[i].get();
        s->UpdateViewSize();
        // The offset is the extent of the segments before this one: vertical segments 300 and 500
        // high get 0 and -300, and o ends at -800.
        s->m_view_offset = o;
        o += vertical ? -s->m_view_size.extract_y() : s->m_view_size.extract_x();
    }
    if (o == 0) {
        SetViewBox(kZero);
        return;
    }
    const float w = m_size.extract_x(), h = m_size.extract_y();
    // The box never gets shorter than the widget: with h = 400, content 300 high gives a bottom of
    // -400 and content 800 high gives -800.
    if (vertical)
        SetViewBox(v4(-w / 2, 0, w / 2, std::min(o, -h)));
    else
        SetViewBox(v4(0, h / 2, std::max(o, w), -h / 2));
    if (first) {
        SetViewFocus(vertical ? v2(0, -h / 2) : v2(w / 2, 0), nullptr);
        UpdateScrollRange();
    }
}

// Gives top then bottom for a vertical list, left then right for a horizontal one. With h = 400
// and a view position of y = 200 the result is 0 and -400.
v2 ListView::GetVisibleRange() {
    const v4 p = ViewPos();
    const float w = m_size.extract_x(), h = m_size.extract_y();
    if (m_scroll_type == SCROLL_TYPE_VERTICAL)
        return v2(h / 2 - p.extract_y(), -h / 2 - p.extract_y());
    return v2(-p.extract_x() - w / 2, -p.extract_x() + w / 2);
}

// The margin's x widens the leading end and its y the trailing end, on either axis. With a margin
// of (100, 50), a vertical 0 to -400 becomes 100 to -450 and a horizontal 0 to 400 becomes -100 to
// 450.
v2 ListView::GetGenerateRange(const v2& visible) const {
    const float mx = m_generate_margin.extract_x(), my = m_generate_margin.extract_y();
    if (m_scroll_type == SCROLL_TYPE_VERTICAL)
        return v2(visible.extract_x() + mx, visible.extract_y() - my);
    return v2(visible.extract_x() - mx, visible.extract_y() + my);
}

// Chooses by how far the view is pulled past an end, and keeps m_laddar_hit_last, the anchor given
// to the edge effectors. The result points into m_effectors, which lets a later pass recognise it
// by address.
listview::CoordinateEffector* ListView::GetCoordinateEffector() {
    listview::EffectorSet& fx = m_effectors;
    const v4 p = ViewPos();
    const float w = m_size.extract_x(), h = m_size.extract_y();
    // Segments without extent are skipped, so an empty one at the end does not stand in for the
    // first or last entry.
    auto first_with_extent = [&](bool vertical) -> Segment* {
        for (size_t i = 0; i < m_segment_list->size(); ++i) {
            Segment* s = (*m_segment_list)[i].get();
            if ((vertical ? s->m_view_size.extract_y() : s->m_view_size.extract_x()) != 0) return s;
        }
        return nullptr;
    };
    auto last_with_extent = [&](bool vertical) -> Segment* {
        for (size_t i = m_segment_list->size(); i-- > 0;) {
            Segment* s = (*m_segment_list)[i].get();
            if ((vertical ? s->m_view_size.extract_y() : s->m_view_size.extract_x()) != 0) return s;
        }
        return nullptr;
    };
    if (m_scroll_type == SCROLL_TYPE_VERTICAL) {
        if (m_view_box.extract_w() >= -h) return &fx.s_null_effector;
        if (m_hit_id != -1) {
            // The touch in view coordinates, replaced if it lies on the first or last entry. With
            // h = 400 and a box 1000 high, a touch at -40 on a first header 60 high becomes -400,
            // and one at -950 on a last cell 80 high becomes -600.
            m_laddar_hit_last = m_hit_last.extract_y() - p.extract_y();
            Segment* head = first_with_extent(true);
            float e = head ? head->GetHeaderSize().extract_y() : 0;
            if (head && e == 0) e = head->GetCellSize(0).extract_y();
            if (m_laddar_hit_last > -e) {
                m_laddar_hit_last = -h;
            } else if (Segment* tail = last_with_extent(true)) {
                e = tail->m_cell_total > 0
                        ? tail->GetCellSize(static_cast<int32_t>(tail->m_cell_total - 1))
                              .extract_y()
                        : tail->GetHeaderSize().extract_y();
                if (m_laddar_hit_last < e - m_view_box_size.extract_y())
                    m_laddar_hit_last = h - m_view_box_size.extract_y();
            }
        }
        // Past the head edge.x is negative, past the tail edge.y is positive. With h = 400 and a
        // bottom of -1000, y = 150 gives edge.x = -50 and y = 850 gives edge.y = 50.
        const v2 edge(m_view_box.extract_y() + p.extract_y() - h / 2,
                      m_view_box.extract_w() + p.extract_y() + h / 2);
        if (edge.extract_x() < 0) {
            // With no finger down the anchor still has its earlier value, so the effect keeps its
            // point while the view is past the end.
            fx.s_vf_effector.Init(edge, m_size, m_view_box, m_laddar_hit_last);
            return &fx.s_vf_effector;
        }
        if (edge.extract_y() > 0) {
            fx.s_vb_effector.Init(edge, m_size, m_view_box, m_laddar_hit_last);
            return &fx.s_vb_effector;
        }
        // Between the ends the anchor goes to the nearer one: with h = 400 and a box 1000 high, y
        // = 300 gives -400 and y = 700 gives -600.
        m_laddar_hit_last =
            p.extract_y() < m_view_box_size.extract_y() / 2 ? -h : h - m_view_box_size.extract_y();
        // Landing exactly on an end after an edge effector gets one transition pass. Sync then
        // records s_trans_effector, so the next pass at the same place returns the null effector.
        if ((edge.extract_x() == 0 || edge.extract_y() == 0) &&
            (m_laddar_effector_last == &fx.s_vf_effector ||
             m_laddar_effector_last == &fx.s_vb_effector))
            return &fx.s_trans_effector;
        return &fx.s_null_effector;
    }
    if (m_view_box.extract_z() <= w) return &fx.s_null_effector;
    if (m_hit_id != -1) {
        m_laddar_hit_last = m_hit_last.extract_x() - p.extract_x();
        Segment* head = first_with_extent(false);
        float e = head ? head->GetHeaderSize().extract_x() : 0;
        if (head && e == 0) e = head->GetCellSize(0).extract_x();
        if (m_laddar_hit_last < e) {
            m_laddar_hit_last = w;
        } else if (Segment* tail = last_with_extent(false)) {
            e = tail->m_cell_total > 0
                    ? tail->GetCellSize(static_cast<int32_t>(tail->m_cell_total - 1)).extract_x()
                    : tail->GetHeaderSize().extract_x();
            if (m_laddar_hit_last > m_view_box_size.extract_x() - e)
                m_laddar_hit_last = m_view_box_size.extract_x() - w;
        }
    }
    // The signs are the reverse of the vertical case. With w = 400 and a right end of 1000, x =
    // -150 gives edge.x = 50 and x = -850 gives edge.y = -50.
    const v2 edge(m_view_box.extract_x() + p.extract_x() + w / 2,
                  m_view_box.extract_z() + p.extract_x() - w / 2);
    if (edge.extract_x() > 0) {
        fx.s_hf_effector.Init(edge, m_size, m_view_box, m_laddar_hit_last);
        return &fx.s_hf_effector;
    }
    if (edge.extract_y() < 0) {
        fx.s_hb_effector.Init(edge, m_size, m_view_box, m_laddar_hit_last);
        return &fx.s_hb_effector;
    }
    m_laddar_hit_last =
        p.extract_x() > -m_view_box_size.extract_x() / 2 ? w : m_view_box_size.extract_x() - w;
    if ((edge.extract_x() == 0 || edge.extract_y() == 0) &&
        (m_laddar_effector_last == &fx.s_hf_effector ||
         m_laddar_effector_last == &fx.s_hb_effector))
        return &fx.s_trans_effector;
    return &fx.s_null_effector;
}

// --- focus ---

void ListView::SetFocus(int32_t segment, int32_t cell, FocusAlignType align, Timer* timer) {
    Segment* s = SegmentAt(segment);
    if (!s) {
        // The timer belongs to this call, so it is freed when there is nothing to move.
        delete timer;
        return;
    }
    const v2 p = s->GetCellPosition(cell, align);
    const float w = m_size.extract_x(), h = m_size.extract_y();
    if (m_scroll_type == SCROLL_TYPE_VERTICAL) {
        // Turns the aligned point of the cell into the coordinate for the widget's centre: with h
        // = 400, a head at -600 gives -800 and a tail at -600 gives -400.
        float f = align == FOCUS_ALIGN_TYPE_HEAD     ? p.extract_y() - h / 2
                  : align == FOCUS_ALIGN_TYPE_CENTER ? p.extract_y()
                                                     : p.extract_y() + h / 2;
        // Keeps the widget within the view box: with h = 400 and a bottom of -1000, f stays
        // between -800 and -200.
        f = std::max(f, m_view_box.extract_w() + h / 2);
        f = std::min(f, -h / 2);
        SetViewFocus(v2(0, f), timer);
        return;
    }
    float f = align == FOCUS_ALIGN_TYPE_HEAD     ? p.extract_x() + w / 2
              : align == FOCUS_ALIGN_TYPE_CENTER ? p.extract_x()
                                                 : p.extract_x() - w / 2;
    f = std::max(f, w / 2);
    f = std::min(f, m_view_box.extract_z() - w / 2);
    SetViewFocus(v2(f, 0), timer);
}

void ListView::FocusRect(const v4& rect, Timer* timer) {
    const v4 p = ViewPos();
    const v2 v = GetVisibleRange();
    v4 q = p;
    const float left = rect.extract_x(), top = rect.extract_y(), right = rect.extract_z(),
                bottom = rect.extract_w();
    if (m_scroll_type == SCROLL_TYPE_VERTICAL) {
        const float h = m_size.extract_y();
        // A shorter rect moves the view just far enough to show it, or not at all. With h = 400
        // and 0 to -400 visible, a rect from -500 to -600 gives y = 400, which shows -200 to -600.
        if (v.extract_x() - v.extract_y() > top - bottom) {
            if (top > v.extract_x())
                q.set_y(h / 2 - top);
            else if (v.extract_y() > bottom)
                q.set_y(-h / 2 - bottom);
        } else {
            // A rect as long as the visible range or longer is centred instead.
            q.set_y(-(top + bottom) / 2);
        }
    } else {
        const float w = m_size.extract_x();
        if (v.extract_y() - v.extract_x() > right - left) {
            if (v.extract_x() > left)
                q.set_x(-w / 2 - left);
            else if (right > v.extract_y())
                q.set_x(w / 2 - right);
        } else {
            q.set_x(-(left + right) / 2);
        }
    }
    if (q == p) {
        delete timer;
        return;
    }
    SetViewPos(q, timer);
}

// With a finger down this is the touched point in view coordinates; otherwise it is the point at
// the widget's centre.
v4 ListView::GetFocusedViewPos() {
    v4 touch = kZero;
    if (m_hit_id != -1) touch = GetHitInfoForMe().m_pos_local;
    return touch - ViewPos();
}

Widget* FactoryListView(Widget* parent) {
    return new (std::nothrow) ListView(parent, nullptr);
}

}  // namespace quv::ui

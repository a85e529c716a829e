// Reordering a list view's cells by drag: the start, the drag limits of the item, each drag
// step with its move and auto-scroll, and the drop index.
#include <new>

#include "misc/timer/timer.h"
#include "widget/w_list_item.h"
#include "widget/w_list_view.h"

namespace quv::ui {

using listview::Cell;
using listview::Segment;
using math::v2;
using math::v4;

namespace {
constexpr float kAutoScrollMsec = 100.0f;
}  // namespace

void ListView::BeginDrag(int32_t segment, int32_t cell, int32_t touch_id) {
    // A drag in progress stops before the next one starts.
    EndDrag(-1);
    Cell* c = m_cell_map->Find(segment, cell);
    if (!c || !c->BeginDrag(touch_id)) return;
    m_drag_cell = c;
    m_drag_pos = c->GetPos(true);
    OnCellDragStart(segment, cell);
}

void ListView::OnCellDragMove(Cell* cell) {
    if (!cell || cell != m_drag_cell) return;
    const v2 p = cell->GetPos(true);
    if (p.extract_x() == m_drag_pos.extract_x() && p.extract_y() == m_drag_pos.extract_y()) return;
    m_drag_pos = p;
    const int32_t segment = cell->GetSegmentIndex();
    const int32_t drop = cell->GetSegment()->GetDropIndex(m_drag_pos);
    // MoveCell reports the move and runs the pass; the other items glide, this one stays put.
    if (drop != cell->m_index && SegmentAt(segment)) MoveCell(segment, cell->m_index, drop);
    Timer* timer = new (std::nothrow) Timer;
    if (timer) timer->InitTimer(kAutoScrollMsec, Timer::FUNC_LINEAR, 0, -1, nullptr);
    FocusRect(cell->GetRect(true), timer);
}

namespace listview {

bool Cell::BeginDrag(int32_t touch_id) {
    if (!m_list_item || !m_list_item->BeginDrag(touch_id)) return false;
    // Drawn above the other items of the segment.
    Cell* last = m_cell_list->GetLast();
    if (last && last != this && last->m_list_item) m_list_item->SetForward(last->m_list_item);
    UpdateDragRange();
    return true;
}

void Cell::UpdateDragRange() {
    if (!m_list_item) return;
    const Segment* s = GetSegment();
    const float o = s->m_view_offset;
    const float W = s->m_view_size.extract_x(), H = s->m_view_size.extract_y();
    const v4 h = s->GetHeaderSize();
    const v4 c = s->GetCellSize(m_index);
    const float sx = c.extract_x() / 2, sy = c.extract_y() / 2;
    const bool grid = s->m_layout_type == Segment::LAYOUT_TYPE_GRID;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    uint32_t mode;
    // The item's centre stays within the slot centres of its segment.
    if (s->IsVertical()) {
        y0 = o - H + sy;
        y1 = o - h.extract_y() - sy;
        if (grid) {
            x0 = -W / 2 + sx;
            x1 = W / 2 - sx;
        }
        mode = grid ? Widget::DRAG_MOVE_PLANE_PARENT_XY : Widget::DRAG_MOVE_LINE_PARENT_Y;
    } else {
        x0 = o + h.extract_x() + sx;
        x1 = o + W - sx;
        if (grid) {
            y0 = -H / 2 + sy;
            y1 = H / 2 - sy;
        }
        mode = grid ? Widget::DRAG_MOVE_PLANE_PARENT_XY : Widget::DRAG_MOVE_LINE_PARENT_X;
    }
    m_list_item->SetDragMode(mode);
    m_list_item->SetDragMin(x0, y0, 0);
    m_list_item->SetDragMax(x1, y1, 0);
}

int32_t Segment::GetDropIndex(const v2& pos) const {
    if (m_layout_type != LAYOUT_TYPE_LIST_VARIABLE) return GetCellIndex(pos);
    const Cell* drag = GetListView()->GetDragCell();
    const int32_t k0 = drag ? drag->m_index : GetCellIndex(pos);
    if (!m_size_list || k0 < 0 || static_cast<size_t>(k0) >= m_size_list->size()) return k0;
    CellSizeList& sizes = *m_size_list;
    const v4 hs = GetHeaderSize();
    const float d = IsVertical() ? (m_view_offset - hs.extract_y()) - pos.extract_y()
                                 : pos.extract_x() - (m_view_offset + hs.extract_x());
    const float s = sizes[k0].m_size;
    // The edge facing the motion decides: a neighbour gives way once that edge passes its
    // centre.
    const bool toward_start = d < sizes[k0].m_pos + s / 2;
    const float probe = toward_start ? d - s / 2 : d + s / 2;
    const auto it = sizes.Find(probe);
    const int32_t k = static_cast<int32_t>(it - sizes.begin());
    if (k == k0) return k0;
    const float centre = it->m_pos + it->m_size / 2;
    if (toward_start) return probe <= centre ? k : k + 1;
    return probe >= centre ? k : k - 1;
}

}  // namespace listview
}  // namespace quv::ui

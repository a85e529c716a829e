// A segment's geometry: its extent, the cells a range generates, cell and header placement and
// the mapping between cells and positions, for lists, grids and variable lists on either axis.
#include <algorithm>
#include <cmath>

#include "std/stdc/kiv_quv_math.h"
#include "widget/w_list_view.h"
#include "widget/w_list_view_effector.h"
#include "widget/w_list_view_model.h"

namespace quv::ui::listview {

using math::v2;
using math::v4;

namespace {
// Turns a segment's cell count, sizes and header into positions along the scroll axis, and
// positions back into cells. UpdateViewSize works out the extent and a grid's cells per line,
// which the other methods read, so it must run after a change of count, size or layout and before
// Sync. Sync then picks an index range, generates its cells and places them and the header through
// the effector. Vertical content runs from m_view_offset toward smaller y, horizontal content
// toward larger x. Where m_size_list exists, its sizes replace the default along the axis.
const v4 kZero(0, 0, 0, 0);
}

// An empty segment whose header may disappear reports zero, so the header then takes no room in
// the extent.
v4 Segment::GetHeaderSize() const {
    if (m_header && (m_cell_total > 0 || !m_header_disappearance)) return m_header->GetSize(0);
    return kZero;
}

void Segment::UpdateViewSize() {
    const v4 L = GetListView()->GetSize(0);
    const v4& c = m_cell_size_default;
    const v4 hs = GetHeaderSize();
    const float n = static_cast<float>(m_cell_total);
    const bool vertical = IsVertical();
    float width = 0, height = 0;
    if (m_layout_type == LAYOUT_TYPE_GRID) {
        // A list 320 wide with cells 100 wide fits 3 on a line, and 10 cells then need (10 + 3 -
        // 1) / 3 = 4 lines. A cell wider than the list still gets a line of its own.
        const float span = vertical ? L.extract_x() / c.extract_x() : L.extract_y() / c.extract_y();
        const int64_t k = std::max<int64_t>(1, static_cast<int64_t>(span));
        const int64_t lines = (static_cast<int64_t>(m_cell_total) + k - 1) / k;
        m_line_cell_num = static_cast<int32_t>(std::min<int64_t>(k, INT32_MAX));
        m_line_total = static_cast<int32_t>(lines);
        if (vertical) {
            width = static_cast<float>(k) * c.extract_x();
            height = static_cast<float>(lines) * c.extract_y() + hs.extract_y();
        } else {
            width = static_cast<float>(lines) * c.extract_x() + hs.extract_x();
            height = static_cast<float>(k) * c.extract_y();
        }
    } else {
        const float extent = m_size_list ? m_size_list->m_total_size
                                         : (vertical ? c.extract_y() : c.extract_x()) * n;
        width = vertical ? c.extract_x() : extent + hs.extract_x();
        height = vertical ? extent + hs.extract_y() : c.extract_y();
    }
    m_view_size = v4(width, height, L.extract_z(), L.extract_w());
}

void Segment::SetHeaderVisible(bool visible) {
    // Only a change starts a fade, so passes that repeat the same state do not restart it.
    if (visible == m_header_visible) return;
    m_header_visible = visible;
    if (!m_header) return;
    if (visible)
        m_header->Show(nullptr, true, Widget::ANIM_SHOW_ALPHA, 2, 0.0f, nullptr);
    else
        m_header->Hide(nullptr, true, Widget::ANIM_SHOW_ALPHA, 2, 0.0f, nullptr);
}

// The edge is the header's top or left side, while widgets are placed by their centre. The size
// comes from the widget itself because GetHeaderSize gives zero once the header of an empty
// segment disappears. m_header must not be null.
void Segment::SetHeaderPos(float edge, const CoordinateEffector& effector) {
    const v4 hs = m_header->GetSize(0);
    if (IsVertical())
        effector.SetPos(m_header, v4(0, edge - hs.extract_y() / 2, 0, 0), hs.extract_y() / 2);
    else
        effector.SetPos(m_header, v4(edge + hs.extract_x() / 2, 0, 0, 0), hs.extract_x() / 2);
}

// Gives the half-open range [start, end). The range argument holds top then bottom for a vertical
// list, left then right for a horizontal one.
void Segment::GetGenerationIndex(int32_t& start, int32_t& end, const v2& range) const {
    start = end = 0;
    if (m_cell_total == 0) return;
    const v4 hs = GetHeaderSize();
    const float a = range.extract_x(), b = range.extract_y();
    float d1, d2;
    if (IsVertical()) {
        const float cells_top = m_view_offset - hs.extract_y();
        const float bottom = m_view_offset - m_view_size.extract_y();
        const float A = std::max(b, std::min(a, cells_top));
        const float B = std::max(b, std::min(a, bottom));
        // Both ends clamp to the same value when the cells lie wholly outside the range, as when
        // it covers only the header.
        if (B - A == 0) return;
        d1 = cells_top - A;
        d2 = cells_top - B;
    } else {
        const float cells_left = m_view_offset + hs.extract_x();
        const float right = m_view_offset + m_view_size.extract_x();
        const float A = std::max(a, std::min(b, cells_left));
        const float B = std::max(a, std::min(b, right));
        if (B - A == 0) return;
        d1 = A - cells_left;
        d2 = B - cells_left;
    }
    int64_t s, count;
    if (m_size_list) {
        CellSizeList& sizes = *m_size_list;
        // Find gives the cell that holds d1, and LowerBound the first one starting at or after d2,
        // which is the exclusive end.
        s = sizes.Find(d1) - sizes.begin();
        count = (sizes.LowerBound(d2) - sizes.begin()) - s;
    } else {
        const float c = Along(m_cell_size_default);
        // With cells of 100, d1 = 160 and d2 = 460 give s = 1 and a count of ceil(360 / 100) = 4,
        // so cells 1 to 4.
        s = static_cast<int64_t>(d1 / c);
        count = static_cast<int64_t>(kiv_quv_ceilf((d2 - c * static_cast<float>(s)) / c));
    }
    if (count < 0) count = 0;
    const int64_t total = m_cell_total;
    if (m_layout_type == LAYOUT_TYPE_GRID) {
        const int64_t k = m_line_cell_num;
        start = static_cast<int32_t>(std::min(s * k, total));
        end = static_cast<int32_t>(std::min(s * k + count * k, total));
    } else {
        // Float rounding at the content's end never names a cell past the count.
        start = static_cast<int32_t>(std::min(s, total));
        end = static_cast<int32_t>(std::min(s + count, total));
    }
}

void Segment::ResetCellPosition(const CoordinateEffector& effector) {
    if (m_cell_list.empty()) return;
    const v4& c = m_cell_size_default;
    const v4 hs = GetHeaderSize();
    const float cx = c.extract_x(), cy = c.extract_y();
    const int32_t k = m_line_cell_num > 0 ? m_line_cell_num : 1;
    const bool vertical = IsVertical();
    const float t = vertical ? m_view_offset - hs.extract_y() : m_view_offset + hs.extract_x();
    // Iterating by position: a pass of another list inside SetPos cannot change this list.
    for (size_t n = 0; n < m_cell_list.size(); ++n) {
        Cell* cell = m_cell_list[n].get();
        const int32_t i = cell->m_index;
        // The unsigned cast rejects a negative index as well, before the index is used to read the
        // size list.
        if (static_cast<uint32_t>(i) >= m_cell_total) continue;
        v2 pos;
        float half;
        if (m_layout_type == LAYOUT_TYPE_LIST_VARIABLE && m_size_list) {
            const CellSize& e = (*m_size_list)[i];
            half = e.m_size / 2;
            pos = vertical ? v2(0, t - e.m_pos - half) : v2(t + e.m_pos + half, 0);
        } else if (m_layout_type == LAYOUT_TYPE_GRID) {
            const float line = static_cast<float>(i / k), slot = static_cast<float>(i % k);
            if (vertical) {
                half = cy / 2;
                // Slots are centred across the axis: three columns of 100 sit at -100, 0 and 100.
                pos = v2(cx * slot - (k - 1) * cx / 2, t - cy / 2 - cy * line);
            } else {
                half = cx / 2;
                pos = v2(t + cx / 2 + cx * line, (k - 1) * cy / 2 - cy * slot);
            }
        } else {
            const float fi = static_cast<float>(i);
            half = vertical ? cy / 2 : cx / 2;
            pos = vertical ? v2(0, t - cy / 2 - cy * fi) : v2(t + cx / 2 + cx * fi, 0);
        }
        effector.SetPos(cell, pos, half);
    }
}

void Segment::ResetHeaderPosition(const v2& visible, const CoordinateEffector& effector) {
    if (!m_header) return;
    SetHeaderVisible(!(m_cell_total == 0 && m_header_disappearance));
    float edge = m_view_offset;
    // A floating header follows the visible edge but stays inside its segment. For a segment from
    // 0 down to -1040 with a header of 40, a visible top of -300 puts the edge at -300, while
    // -1020 is held at the floor of -1000.
    if (m_header_floating) {
        const v4 hs = GetHeaderSize();
        if (IsVertical()) {
            const float floor = (m_view_offset - m_view_size.extract_y()) + hs.extract_y();
            edge = std::min(std::max(visible.extract_x(), floor), m_view_offset);
        } else {
            const float ceiling = m_view_offset + m_view_size.extract_x() - hs.extract_x();
            edge = std::min(std::max(visible.extract_x(), m_view_offset), ceiling);
        }
    }
    SetHeaderPos(edge, effector);
}

// Cells are generated first because ResetCellPosition places only those that exist. m_view_offset
// must already be current.
void Segment::Sync(const SyncParam& param) {
    int32_t start = 0, end = 0;
    GetGenerationIndex(start, end, param.generate_range);
    GenerateCell(start, end);
    ResetCellPosition(*param.effector);
    ResetHeaderPosition(param.visible_range, *param.effector);
}

// Gives the head, centre or tail of a cell along the axis; across it, a grid gives the slot's
// leading edge, not its centre. An index out of range gives the start of the segment.
v2 Segment::GetCellPosition(int32_t index, FocusAlignType align) const {
    const bool vertical = IsVertical();
    if (index < 0 || static_cast<uint32_t>(index) >= m_cell_total)
        return vertical ? v2(0, m_view_offset) : v2(m_view_offset, 0);
    const float f = align == FOCUS_ALIGN_TYPE_HEAD     ? 0.0f
                    : align == FOCUS_ALIGN_TYPE_CENTER ? 0.5f
                                                       : 1.0f;
    const v4& c = m_cell_size_default;
    const v4 hs = GetHeaderSize();
    const int32_t k = m_line_cell_num > 0 ? m_line_cell_num : 1;
    const bool grid = m_layout_type == LAYOUT_TYPE_GRID;
    float s, o;
    if (m_size_list) {
        s = (*m_size_list)[index].m_size;
        o = (*m_size_list)[index].m_pos;
    } else {
        s = Along(c);
        o = s * static_cast<float>(grid ? index / k : index);
    }
    const float slot = static_cast<float>(index % k);
    if (vertical) {
        const float x = grid ? c.extract_x() * slot - k * c.extract_x() / 2 : 0.0f;
        // With offset 0, a header of 40 and cells of 100, the centre of cell 2 is at -40 - (200 +
        // 50) = -290.
        return v2(x, (m_view_offset - hs.extract_y()) - (o + s * f));
    }
    const float y = grid ? k * c.extract_y() / 2 - c.extract_y() * slot : 0.0f;
    return v2(m_view_offset + hs.extract_x() + o + s * f, y);
}

// Gives -1 for an empty segment. A point past the end gives the last cell when there are per-cell
// sizes, and otherwise m_cell_total, one beyond the last cell, which Segment::MoveCell clamps.
int32_t Segment::GetCellIndex(const v2& pos) const {
    if (m_cell_total == 0) return -1;
    const bool vertical = IsVertical();
    const v4 hs = GetHeaderSize();
    const float d = vertical ? (m_view_offset - hs.extract_y()) - pos.extract_y()
                             : pos.extract_x() - (m_view_offset + hs.extract_x());
    const int64_t total = m_cell_total;
    if (m_size_list) {
        CellSizeList& sizes = *m_size_list;
        return static_cast<int32_t>(sizes.Find(d) - sizes.begin());
    }
    const v4& c = m_cell_size_default;
    // Truncated toward zero and clamped in floats first, so a far point cannot overflow.
    auto trunc_clamp = [](float v, int64_t hi) {
        return static_cast<int64_t>(std::clamp(std::trunc(v), 0.0f, static_cast<float>(hi)));
    };
    if (m_layout_type != LAYOUT_TYPE_GRID)
        return static_cast<int32_t>(trunc_clamp(d / Along(c), total));
    const int64_t k = m_line_cell_num > 0 ? m_line_cell_num : 1;
    const int64_t r = trunc_clamp(d / Along(c), m_line_total);
    const float q_raw = vertical ? (pos.extract_x() + k * c.extract_x() / 2) / c.extract_x()
                                 : (k * c.extract_y() / 2 - pos.extract_y()) / c.extract_y();
    const int64_t q = trunc_clamp(q_raw, k);
    return static_cast<int32_t>(std::min(r * k + q, total));
}

}  // namespace quv::ui::listview

// The list view's model: cells, their sorted containers, segment editing and the default factory.
#include "widget/w_list_view_model.h"

#include <algorithm>
#include <new>

#include "misc/timer/timer.h"
#include "widget/w_list_item.h"
#include "widget/w_list_view.h"

namespace quv::ui::listview {

using math::v2;
using math::v4;

namespace {

// Keeps the cell counts and sizes of the segments and the items generated for some of their cells.
// A segment's CellList holds its cells sorted by index, and the view's CellMap holds plain
// pointers to the same cells sorted by segment, then index. Cell's constructor gets an item from
// the factory and enters the cell in the map; the destructor undoes both. Searches depend on these
// orders, so an edit that changes indices must either preserve the order or sort again. Edits do
// not generate new cells; GenerateCell does that during a layout pass.
const v4 kZero(0, 0, 0, 0);
constexpr float kGlideMsec = 200.0f;

// The one lower-bound search by halving that every sorted container uses.
template <class It, class Less>
It LowerBound_R(It first, size_t n, Less less) {
    // Elements before first are known to satisfy less, and the answer stays within first to first
    // + n. Searching positions 0, 50, 130, 200 for 130 tests 130, then 50, and ends on the third
    // entry.
    while (n > 0) {
        const size_t half = n / 2;
        if (less(*(first + half))) {
            first += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    return first;
}

// The same search for the cell containers, which answer at once for a place at either end:
// cells come and go at the ends of a scrolling list. On a sorted range both give the same place.
template <class It, class Less>
It LowerBoundEndsFirst(It first, size_t n, Less less) {
    if (n == 0 || !less(*first)) return first;
    if (less(*(first + (n - 1)))) return first + n;
    return LowerBound_R(first, n, less);
}

// The segment index is read through the cell each time, so renumbering a segment changes the sort
// key of all its cells without touching the CellMap.
bool CellLess(const Cell* a, int32_t segment, int32_t index) {
    const int32_t s = a->GetSegmentIndex();
    return s < segment || (s == segment && a->m_index < index);
}

}  // namespace

// --- per-cell sizes ---

CellSizeList::iterator CellSizeList::LowerBound(float pos) {
    return LowerBound_R(begin(), size(), [pos](const CellSize& e) { return e.m_pos < pos; });
}

// Finds the cell that covers a position. With starts at 0, 50 and 130, position 60 gives the
// second cell and 500 the last one; a negative position gives the first. If cells of no size share
// a start, an exact match gives the first of them.
CellSizeList::iterator CellSizeList::Find(float pos) {
    if (empty()) return begin();
    iterator it = LowerBound(pos);
    if (it == begin() || (it != end() && it->m_pos == pos)) return it;
    return it - 1;
}

// Each start is the previous start plus the previous size, so entries before `from` must already
// be right. m_total_size is left alone; the callers adjust it themselves.
void CellSizeList::Recompute(size_t from) {
    for (size_t i = from; i < size(); ++i)
        (*this)[i].m_pos = i == 0 ? 0.0f : (*this)[i - 1].m_pos + (*this)[i - 1].m_size;
}

// --- cells ---

Cell::Cell(CellList* list, int32_t index) : m_cell_list(list), m_index(index) {
    ListView* view = GetListView();
    ItemFactory::CreateParam param{view, GetSegmentIndex(), index, view->GetInternalWidget()};
    m_list_item = view->GetItemFactory()->Create(param);
    // A factory that gives no item leaves the cell unbound; CreateCell drops it again.
    if (!m_list_item) return;
    m_list_item->m_cell = this;
    m_list_item->SetParent(m_list_item->GetParent(), nullptr, Widget::REORDER_BEHIND_MOST);
    // The item's own starting position becomes the first slot. If it is the origin, SetPos treats
    // the cell as not yet placed.
    const v4 p = m_list_item->GetPos(Widget::GET_ANIMTARGET, nullptr, kZero);
    m_pos = v2(p.extract_x(), p.extract_y());
    // Only cells with an item enter the map, which is why the destructor can return at once for
    // the others.
    view->GetCellMap()->Insert(this);
}

Cell::~Cell() {
    if (!m_list_item) return;
    ListView* view = GetListView();
    m_list_item->EndDrag(-1);
    // An item that held no grab reports no release: the drag ends here all the same.
    if (view->GetDragCell() == this) view->OnCellUnGrab(this);
    ItemFactory::StopParam param{view, GetSegmentIndex(), m_index, m_list_item};
    if (m_is_start) view->GetItemFactory()->Stop(param);
    // The map finds the cell by segment and cell index, so both must still match the map's order
    // here. Otherwise nothing would be erased and a pointer to a dead cell would remain.
    view->GetCellMap()->Erase(this);
    // The item no longer answers for a cell that is gone.
    m_list_item->m_cell = nullptr;
    view->GetItemFactory()->Dispose(param);
}

Segment* Cell::GetSegment() const {
    return m_cell_list->m_segment;
}

int32_t Cell::GetSegmentIndex() const {
    return GetSegment()->m_index;
}

ListView* Cell::GetListView() const {
    return GetSegment()->GetListView();
}

void Cell::SetPos(const v2& pos, bool anim) {
    // An unchanged slot returns early, so a pass that moves nothing does not restart a running
    // glide.
    if (pos.extract_x() == m_pos.extract_x() && pos.extract_y() == m_pos.extract_y()) return;
    // A cell that was never placed jumps to its first slot.
    const bool effective = anim && !(m_pos.extract_x() == 0 && m_pos.extract_y() == 0);
    m_pos = pos;
    // The dragged cell only records its new slot; its item stays under the finger.
    if (GetListView()->GetDragCell() != this) ResetPos(effective);
}

// A freed cell keeps its slot in m_pos while its item stays where it is, so
// FreeCellPosition(false) can send the item back there. If no timer can be allocated, the move is
// made with a null timer, as in the case without animation.
void Cell::ResetPos(bool anim) {
    if (m_is_free || !m_list_item) return;
    Timer* timer = nullptr;
    if (anim) {
        m_list_item->KillAnim(Widget::ANIM_MOVE);
        timer = new (std::nothrow) Timer;
        if (timer) timer->InitTimer(kGlideMsec, Timer::FUNC_QUAD_OUT, 0, -1, nullptr);
    }
    m_list_item->SetPos(v4(m_pos.extract_x(), m_pos.extract_y(), 0, 0), timer, Widget::ANIM_MOVE, 0,
                        0.0f);
}

// The actual position is where the item is now, even in mid-glide or under a finger; otherwise the
// result is the slot it belongs to.
v2 Cell::GetPos(bool actual) const {
    if (!actual || !m_list_item) return m_pos;
    const v4 p = m_list_item->GetPos(Widget::GET_CURRENT, nullptr, kZero);
    return v2(p.extract_x(), p.extract_y());
}

v4 Cell::GetRect(bool actual) const {
    const v2 p = GetPos(actual);
    const v4 s = GetSegment()->GetCellSize(m_index);
    const float hx = s.extract_x() / 2, hy = s.extract_y() / 2;
    // The order is left, top, right, bottom with y pointing up: a 100 by 40 cell at (0, -90) gives
    // (-50, -70, 50, -110).
    return v4(p.extract_x() - hx, p.extract_y() + hy, p.extract_x() + hx, p.extract_y() - hy);
}

void Cell::FreeCellPosition(bool free) {
    if (free == m_is_free) return;
    m_is_free = free;
    if (!free) ResetPos(true);
}

void Cell::EndDrag(int32_t touch_id) {
    if (m_list_item) m_list_item->EndDrag(touch_id);
}

// --- the cells of a segment ---

CellList::iterator CellList::LowerBound(int32_t index) {
    return LowerBoundEndsFirst(begin(), size(),
                               [index](const CellPtr& c) { return c->m_index < index; });
}

CellList::iterator CellList::Find(int32_t index) {
    iterator it = LowerBound(index);
    return it != end() && (*it)->m_index == index ? it : end();
}

Cell* CellList::GetCell(int32_t index) {
    iterator it = Find(index);
    return it == end() ? nullptr : it->get();
}

Cell* CellList::CreateCell(int32_t index) {
    iterator it = LowerBound(index);
    if (it != end() && (*it)->m_index == index) return it->get();
    it = MakeCell(index);
    return it == end() ? nullptr : it->get();
}

// The caller must have checked that the index has no cell yet, since nothing here rejects a
// duplicate.
CellList::iterator CellList::MakeCell(int32_t index) {
    auto* cell = new (std::nothrow) Cell(this, index);
    if (!cell) return end();
    if (!cell->m_list_item) {
        delete cell;
        return end();
    }
    // The factory may have run a pass of another list; the position is searched again.
    return insert(LowerBound(index), CellPtr(cell));
}

void CellList::Sort() {
    std::stable_sort(begin(), end(),
                     [](const CellPtr& a, const CellPtr& b) { return a->m_index < b->m_index; });
}

CellList::iterator CellList::Remove(iterator it) {
    // Out of the list first, so that Stop, Dispose and callbacks see the model without it.
    CellPtr doomed = *it;
    // An offset is kept instead of an iterator because destroying the cell calls out to the
    // factory and the view. The result points at the cell that followed the removed one.
    const ptrdiff_t at = it - begin();
    erase(it);
    doomed.reset();
    return begin() + at;
}

// --- every generated cell of a list view ---

CellMap::iterator CellMap::LowerBound(const Cell* cell) {
    return LowerBound(cell->GetSegmentIndex(), cell->m_index);
}

CellMap::iterator CellMap::LowerBound(int32_t segment, int32_t cell) {
    return LowerBoundEndsFirst(
        begin(), size(), [segment, cell](const Cell* c) { return CellLess(c, segment, cell); });
}

// Searches by index, then compares the pointer, so a different cell with the same indices does not
// count as a match.
CellMap::iterator CellMap::Find(const Cell* cell) {
    iterator it = LowerBound(cell);
    return it != end() && *it == cell ? it : end();
}

void CellMap::Insert(Cell* cell) {
    iterator it = LowerBound(cell);
    if (it == end() || *it != cell) insert(it, cell);
}

void CellMap::Erase(const Cell* cell) {
    iterator it = Find(cell);
    if (it != end()) erase(it);
}

Cell* CellMap::Find(int32_t segment, int32_t cell) {
    iterator it = LowerBound(segment, cell);
    if (it == end() || (*it)->GetSegmentIndex() != segment || (*it)->m_index != cell)
        return nullptr;
    return *it;
}

Cell* CellMap::Find(const ListItem* item) {
    // The map is sorted by index, not by item, so this has to be a linear walk.
    for (Cell* c : *this)
        if (c->m_list_item == item) return c;
    return nullptr;
}

void CellMap::Sort() {
    std::stable_sort(begin(), end(), [](const Cell* a, const Cell* b) {
        return CellLess(a, b->GetSegmentIndex(), b->m_index);
    });
}

// --- segments ---

Segment::Segment(SegmentList* list, int32_t index)
    : m_segment_list(list), m_index(index), m_cell_list(this) {}

// The cells are removed one at a time from the back while the segment is still whole, because each
// one reaches the view, the map and the factory through it.
Segment::~Segment() {
    if (m_header) m_header->DestroyWidget();
    m_size_list.reset();
    while (!m_cell_list.empty()) m_cell_list.Remove(m_cell_list.end() - 1);
}

ListView* Segment::GetListView() const {
    return m_segment_list->m_list_view;
}

bool Segment::IsVertical() const {
    return GetListView()->GetScrollType() == SCROLL_TYPE_VERTICAL;
}

float Segment::Along(const v4& v) const {
    return IsVertical() ? v.extract_y() : v.extract_x();
}

bool Segment::IsDragCell(const Cell* cell) const {
    return GetListView()->GetDragCell() == cell;
}

void Segment::InsertCell(int32_t index, size_t count) {
    // Comparing the count with the room left avoids a sum that could overflow.
    if (count == 0 || count > c_cellMax - m_cell_total) return;
    index = std::clamp<int64_t>(index, 0, m_cell_total);
    if (m_size_list) {
        const float size = Along(m_cell_size_default);
        m_size_list->m_total_size += size * static_cast<float>(count);
        // The new entries start at 0 until Recompute gives them real starts. Inserting 2 cells of
        // 40 at index 1 among three of 100 gives starts 0, 100, 140, 180 and 280, and the total
        // grows from 300 to 380.
        m_size_list->insert(m_size_list->begin() + index, count, CellSize(size, 0));
        m_size_list->Recompute(index == 0 ? 0 : index - 1);
    }
    // Every later cell shifts by the same amount, so both the list and the CellMap stay sorted.
    // The new cells get no items here.
    for (auto it = m_cell_list.LowerBound(index); it != m_cell_list.end(); ++it)
        (*it)->m_index += static_cast<int32_t>(count);
    m_cell_total += static_cast<uint32_t>(count);
}

void Segment::DeleteCell(int32_t index, size_t count) {
    if (index < 0 || static_cast<uint32_t>(index) >= m_cell_total || count == 0) return;
    count = std::min<size_t>(count, m_cell_total - index);
    const int32_t end = index + static_cast<int32_t>(count);
    if (m_size_list) {
        CellSizeList& sizes = *m_size_list;
        // Taken from the starts, which must be current. For sizes 100, 40, 40, 100, deleting the
        // middle two removes 140 + 40 - 100 = 80, and the last cell's start goes from 180 to 100.
        const float removed = sizes[end - 1].m_pos + sizes[end - 1].m_size - sizes[index].m_pos;
        sizes.m_total_size -= removed;
        sizes.erase(sizes.begin() + index, sizes.begin() + end);
        for (size_t i = index; i < sizes.size(); ++i) sizes[i].m_pos -= removed;
    }
    // The list is sorted, so the doomed cells go first, while indices still match the CellMap;
    // only then are the remaining ones shifted down.
    for (auto it = m_cell_list.LowerBound(index); it != m_cell_list.end();) {
        if ((*it)->m_index < end) {
            it = m_cell_list.Remove(it);
        } else {
            (*it)->m_index -= static_cast<int32_t>(count);
            ++it;
        }
    }
    m_cell_total -= static_cast<uint32_t>(count);
}

// Drops generated cells and their items but leaves the count and sizes alone, so a later pass can
// generate the same cells again.
void Segment::DestroyCell(int32_t index, size_t count) {
    if (index < 0 || static_cast<uint32_t>(index) >= m_cell_total) return;
    const int64_t end = index + static_cast<int64_t>(std::min<size_t>(count, m_cell_total - index));
    for (auto it = m_cell_list.LowerBound(index); it != m_cell_list.end() && (*it)->m_index < end;)
        it = m_cell_list.Remove(it);
}

// Clamps `to` in place, so the caller sees the index really used. Returns false when nothing
// moves.
bool Segment::MoveCell(int32_t from, int32_t& to) {
    if (from < 0 || static_cast<uint32_t>(from) >= m_cell_total) return false;
    to = std::clamp<int32_t>(to, 0, static_cast<int32_t>(m_cell_total - 1));
    if (to == from) return false;
    if (m_size_list) {
        CellSizeList& sizes = *m_size_list;
        const CellSize moved = sizes[from];
        // The copy direction follows the overlap, so no entry is overwritten before it is read.
        // Moving A from 0 to 2 in A B C D shifts B and C down and gives B C A D.
        if (from < to)
            std::copy(sizes.begin() + from + 1, sizes.begin() + to + 1, sizes.begin() + from);
        else
            std::copy_backward(sizes.begin() + to, sizes.begin() + from, sizes.begin() + from + 1);
        sizes[to] = moved;
        // From the lower end itself: its entry changed too.
        const int32_t lo = std::min(from, to), hi = std::max(from, to);
        // Only starts between the two ends change: the same sizes still add up before the entries
        // after hi, and the total is the same.
        for (int32_t i = lo; i <= hi; ++i)
            sizes[i].m_pos = i == 0 ? 0.0f : sizes[i - 1].m_pos + sizes[i - 1].m_size;
    }
    // Looked up before any index changes, while the list is still sorted. It is null if the moved
    // cell has no item yet, and the others are renumbered all the same.
    Cell* moved = m_cell_list.GetCell(from);
    for (const CellPtr& c : m_cell_list) {
        if (from < to && c->m_index > from && c->m_index <= to) --c->m_index;
        if (to < from && c->m_index >= to && c->m_index < from) ++c->m_index;
    }
    if (moved) moved->m_index = to;
    m_cell_list.Sort();
    GetListView()->GetCellMap()->Sort();
    return true;
}

void Segment::GenerateCell(int32_t start, int32_t end) {
    for (auto it = m_cell_list.begin(); it != m_cell_list.end();) {
        const int32_t i = (*it)->m_index;
        // The dragged cell survives outside the range, since destroying it would end the drag as
        // soon as its slot scrolled away.
        if ((i < start || i >= end) && !IsDragCell(it->get()))
            it = m_cell_list.Remove(it);
        else
            ++it;
    }
    // One walk over the sorted cells passes those already made. A new cell's factory may have
    // run a pass of another list, so the walk goes on from a fresh search.
    size_t at = 0;
    for (int32_t i = start; i < end; ++i) {
        while (at < m_cell_list.size() && m_cell_list[at]->m_index < i) ++at;
        if (at < m_cell_list.size() && m_cell_list[at]->m_index == i) continue;
        auto made = m_cell_list.MakeCell(i);
        // If no item could be made, the index is passed over and the walk resumes from where its
        // cell would stand.
        if (made == m_cell_list.end()) made = m_cell_list.LowerBound(i);
        at = static_cast<size_t>(made - m_cell_list.begin());
    }
}

// Leaving the variable layout drops the per-cell sizes, so coming back starts again from the
// default size.
bool Segment::SetLayoutType(LayoutType type) {
    if (type == m_layout_type) return false;
    m_layout_type = type;
    if (type != LAYOUT_TYPE_LIST_VARIABLE) {
        m_size_list.reset();
        return true;
    }
    if (!m_size_list) m_size_list.reset(new (std::nothrow) CellSizeList);
    // Without memory for the sizes the layout type still changes, and the geometry falls back to
    // the default size for every cell.
    if (!m_size_list) return true;
    const float d = Along(m_cell_size_default);
    m_size_list->resize(m_cell_total);
    for (uint32_t i = 0; i < m_cell_total; ++i)
        (*m_size_list)[i] = CellSize(d, static_cast<float>(i) * d);
    m_size_list->m_total_size = d * static_cast<float>(m_cell_total);
    return true;
}

// Only the extent along the scroll axis is taken, and only where per-cell sizes exist. Growing a
// cell from 40 to 70 adds 30 to the total and to the start of every later cell.
bool Segment::SetCellSize(int32_t index, const v4& size) {
    if (index < 0 || static_cast<uint32_t>(index) >= m_cell_total || !m_size_list) return false;
    float extent = Along(size);
    // A size that is not a length takes no room.
    if (!(extent > 0)) extent = 0;
    CellSize& entry = (*m_size_list)[index];
    if (extent == entry.m_size) return false;
    m_size_list->m_total_size += extent - entry.m_size;
    entry.m_size = extent;
    m_size_list->Recompute(index);
    return true;
}

v4 Segment::GetCellSize(int32_t index) const {
    if (index < 0 || static_cast<uint32_t>(index) >= m_cell_total) return kZero;
    // Across the axis a cell keeps the default size; per-cell sizes replace only the extent along
    // it.
    v4 size = m_cell_size_default;
    if (!m_size_list) return size;
    const float extent = (*m_size_list)[index].m_size;
    if (IsVertical())
        size.set_y(extent);
    else
        size.set_x(extent);
    return size;
}

// --- the segments of a list view ---

Segment* SegmentList::GetSegment(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= size()) return nullptr;
    return (*this)[index].get();
}

void SegmentList::InsertSegment(int32_t index, size_t count) {
    if (count == 0 || index < 0 || static_cast<size_t>(index) > size()) return;
    // Empty pointers reserve the places first, so the loop can tell new segments from those that
    // only need a higher index. An index equal to the size appends.
    insert(begin() + index, count, SegmentPtr());
    for (size_t i = index; i < size(); ++i) {
        SegmentPtr& s = (*this)[i];
        if (!s) s = SegmentPtr(new (std::nothrow) Segment(this, static_cast<int32_t>(i)));
        if (s) s->m_index = static_cast<int32_t>(i);
    }
    // A segment that could not be made leaves no hole.
    erase(std::remove_if(begin(), end(), [](const SegmentPtr& s) { return !s; }), end());
    // Numbered again because closing a hole moves the segments after it down.
    for (size_t i = 0; i < size(); ++i) (*this)[i]->m_index = static_cast<int32_t>(i);
}

void SegmentList::DeleteSegment(int32_t index, size_t count) {
    if (count == 0 || index < 0 || static_cast<size_t>(index) >= size()) return;
    count = std::min(count, size() - index);
    // The cells go while the segments still have their old indices, so each one can find itself in
    // the CellMap.
    for (size_t i = index; i < index + count; ++i)
        (*this)[i]->DeleteCell(0, (*this)[i]->m_cell_total);
    for (size_t i = index + count; i < size(); ++i)
        (*this)[i]->m_index -= static_cast<int32_t>(count);
    // Out of the list first, then destroyed.
    std::vector<SegmentPtr> doomed(begin() + index, begin() + index + count);
    erase(begin() + index, begin() + index + count);
    doomed.clear();
    if (m_list_view) m_list_view->GetCellMap()->Sort();
}

// --- the default factory ---

ListItem* DefaultItemFactory::Create(CreateParam& param) {
    auto* item = new (std::nothrow) ListItem(param.parent, nullptr);
    if (!item) return nullptr;
    listview::Segment* s = param.list_view
                               ? param.list_view->GetSegmentList()->GetSegment(param.segment_index)
                               : nullptr;
    // The item gets the segment's default size, not a per-cell one, or zero if the segment cannot
    // be found.
    item->SetSize(s ? s->m_cell_size_default : kZero, nullptr, Widget::ANIM_SIZE, 0, 0.0f);
    return item;
}

void DefaultItemFactory::Dispose(DisposeParam& param) {
    if (param.list_item) param.list_item->DestroyWidget();
}

}  // namespace quv::ui::listview

// The list item widget.
#include "widget/w_list_item.h"

#include <new>

#include "graphics/drawobj/plane_obj.h"
#include "widget/core/environment.h"
#include "widget/core/environment_records.h"
#include "widget/w_list_view.h"

namespace quv::ui {

// Ties a widget to one cell of a list view through m_cell; while that is null the index queries
// answer -1 and grab and drag reports go nowhere. BeginDrag takes the grab and then the drag, and
// EndDrag gives them up in the opposite order. During a drag HandleGestureMultiEvent passes the
// moves to the list view, and UpdateGrab tells it when the grab is gone.
const char* const ListItem::m_widget_type = "list_item";

namespace {
// Every event category from 0x20 up.
constexpr uint32_t kListItemEvents = 0xFFE0;
}  // namespace

ListItem::ListItem(Widget* parent, CreateParam* param) : Widget(parent, param) {
    if (!IsEnableEvent(EV_FOCUS)) EnableFocusEvent(true);
    EnableEvent(kListItemEvents);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    m_grab_mode = GRAB_AUTO_WITH_PRESS;
    DrawPart bg;
    auto* plane = new (std::nothrow) graph::PlaneObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE);
    if (plane) bg.draw_obj = common::SharedPtr<graph::DrawObj>(plane);
    bg.check_state = true;
    bg.sync_size = true;
    // The part is added even when the plane could not be allocated, so draw_obj can be empty and
    // UpdateSize has to test it.
    m_draw_parts.push_back(bg);
}

ListItem::~ListItem() = default;

int32_t ListItem::SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->SetTexture(surface, index);
    return 0;
}

int32_t ListItem::GetTexture(graph::SurfacePtr& surface, int32_t obj, uint32_t index) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->GetTexture(surface, index);
    return 0;
}

// States other than ready, init and prepare are returned untouched. Those three are worked out
// afresh, so a ready item can report STATE_PREPARE again.
uint32_t ListItem::CheckState() {
    if (m_state != STATE_READY && m_state != STATE_INIT && m_state != STATE_PREPARE) return m_state;
    return IsPrepareObjs() ? static_cast<uint32_t>(STATE_PREPARE)
                           : static_cast<uint32_t>(STATE_READY);
}

void ListItem::UpdateSize() {
    const math::v3 size(m_size.extract_x(), m_size.extract_y(), m_size.extract_z());
    for (DrawPart& part : m_draw_parts)
        if (part.sync_size && part.draw_obj) part.draw_obj->SetSize(size);
}

// A negative m_grabbed means no touch holds the item; aborted and normal releases are reported
// alike.
void ListItem::UpdateGrab(bool) {
    if (m_grabbed < 0 && m_cell) {
        if (ListView* view = m_cell->GetListView()) view->OnCellUnGrab(m_cell);
    }
}

int32_t ListItem::HandleGestureMultiEvent(Event* e) {
    if (e && e->GetType() == EV_GESTURE_DRAG_MOVE && m_cell) {
        if (ListView* view = m_cell->GetListView()) view->OnCellDragMove(m_cell);
        // Consumed even if the cell has no list view, and still handed to Handler below.
        e->Consume();
    }
    return Handler::HandleGestureMultiEvent(e);
}

int32_t ListItem::GetSegmentIndex() const {
    return m_cell ? m_cell->GetSegmentIndex() : -1;
}

int32_t ListItem::GetCellIndex() const {
    return m_cell ? m_cell->m_index : -1;
}

ListView* ListItem::GetListView() const {
    return m_cell ? m_cell->GetListView() : nullptr;
}

ListItem* ListItem::GetListItem(Widget* widget) {
    if (!widget) return nullptr;
    // IsInherit compares names by address, so m_widget_type itself must be passed, not equal text.
    for (Widget* w = widget->GetParent(); w; w = w->GetParent())
        if (w->IsInherit(m_widget_type)) return static_cast<ListItem*>(w);
    return nullptr;
}

bool ListItem::BeginDrag(int32_t touch_id) {
    // A negative id makes the item look up the touch that hits it; without such a hit no drag
    // begins.
    if (touch_id < 0) {
        HitInfo info;
        info.zero();
        if (!m_env || m_env->GetHitStack(&info, this) != 0) return false;
        touch_id = static_cast<int32_t>(info.m_hit_id);
    }
    if (Grab_core(touch_id, nullptr, nullptr) != 0) return false;
    SetDragMode(DRAG_MOVE_PLANE_PARENT_XY);
    if (Drag(touch_id) == 0) return true;
    // A drag that cannot start leaves no grab behind.
    GrabRelease_core(touch_id, false);
    return false;
}

int32_t ListItem::EndDrag(int32_t touch_id) {
    DragRelease_core(touch_id, false);
    return GrabRelease_core(touch_id, false);
}

Widget* FactoryListItem(Widget* parent) {
    return new (std::nothrow) ListItem(parent, nullptr);
}

}  // namespace quv::ui

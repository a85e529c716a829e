// The scroll view base: construction, the view and its layouters, the view box and range,
// the range report and scroll bars, the edge stretch, drawing and destruction.
#include "widget/w_scroll_view_base.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"
#include "widget/core/environment.h"
#include "widget/w_scroll_bar.h"
#include "widget/w_scroll_bar_touch.h"
#include "widget/w_scroll_view_manager.h"
#include "widget/w_scroll_view_sbar_controller.h"
#include "widget/w_scroll_view_timer.h"

namespace quv::ui {

using math::v2;
using math::v4;

// The IsInherit tests compare these pointers, not the text behind them, so a type name must come
// from TypeName(); an equal literal written elsewhere need not match.
const char* const ScrollViewParent::m_widget_type = "scroll_view_parent";
const char* const ScrollViewBase::m_widget_type = "scroll_view_base";

namespace {

const v4 kZero(0, 0, 0, 0);
// Touch, single and multi gestures, state and timer events.
constexpr uint32_t kScrollViewEvents = 0x5380;

// The view's layouter reports every layout pass of the content to its scroll view.
class ViewLayouter : public Layouter {
public:
    explicit ViewLayouter(ScrollViewBase* owner)
        : Layouter(nullptr, nullptr), m_scroll_view_base(owner) {}
    int32_t OnUpdate_core() override {
        // The owner settles the view and refreshes the range before the base pass runs, and gets
        // the dirty flag as it stands at that moment.
        m_scroll_view_base->OnViewLayoutUpdated(m_dirty != 0);
        return Layouter::OnUpdate_core();
    }
    ScrollViewBase* m_scroll_view_base;
};

// The scroll view's own layouter: every movement of the view dirties it.
class PartsLayouter : public Layouter {
public:
    explicit PartsLayouter(ScrollViewBase* owner)
        : Layouter(nullptr, nullptr), m_scroll_view_base(owner) {}
    int32_t OnUpdate_core() override {
        // During an animation this call lets UpdateViewPort look at each new position, so a flick
        // that leaves the range is caught on the way and not at its end.
        m_scroll_view_base->OnPartsLayoutUpdated(m_dirty != 0);
        return Layouter::OnUpdate_core();
    }
    ScrollViewBase* m_scroll_view_base;
};

// Gives the widget ownership of the layouter and deletes the previous one. A null pointer, as left
// by a failed allocation, keeps the old layouter in place.
void InstallLayouter(Widget* w, Layouter* layouter) {
    if (!layouter) return;
    layouter->BindWidget(w);
    delete w->m_layouter;
    w->m_layouter = layouter;
}

}  // namespace

// --- the view ---

ScrollViewParent::ScrollViewParent(Widget* parent, CreateParam* param) : Widget(parent, param) {}

// Null when the view has no parent or sits under another kind of widget; the type test is what
// makes the cast valid.
ScrollViewBase* ScrollViewParent::Owner() const {
    return m_parent && m_parent->IsInherit(ScrollViewBase::TypeName())
               ? static_cast<ScrollViewBase*>(m_parent)
               : nullptr;
}

void ScrollViewParent::RegisterChild(Widget* child, Widget* sibling) {
    // The base links the child first, so the owner's hook finds it already attached.
    Widget::RegisterChild(child, sibling);
    if (ScrollViewBase* owner = Owner()) owner->OnChildRegistered(child);
}

bool ScrollViewParent::RemoveChild(Widget* child) {
    const bool removed = Widget::RemoveChild(child);
    // The hook runs after a successful removal, so the owner never drops records for a child that
    // stayed.
    if (removed)
        if (ScrollViewBase* owner = Owner()) owner->OnChildRemoved(child);
    return removed;
}

void ScrollViewParent::SetOffset(const v4& offs) {
    // With edge stretching on, the scroll view passes an offset in every UpdatePost. Equal values
    // stop here, or the matrix would be marked for a rebuild each time even at rest.
    if (offs == m_offs) return;
    m_offs = offs;
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
}

void ScrollViewParent::UpdatePost() {
    // Any matrix refresh since the last frame dropped the offset; put it back after the view's
    // own transform.
    const bool offset = !(m_offs == kZero);
    if (!(m_update_flag & UPDATE_MATRIX_LOCAL) && !offset) return;
    // Forces a rebuild from the view's own transform. Adding to a matrix that already holds the
    // offset would pile it up: 10, then 20, then 30.
    m_update_flag |= UPDATE_MATRIX_LOCAL;
    UpdateMatrix();
    if (!offset) return;
    // The offset's w is zeroed so that the translation keeps its own w.
    m_local_matrix.set_w(m_local_matrix.w() + m_offs.insert_w(0.0f));
    // The local matrix changed after UpdateMatrix ran, so whatever is derived from it must be
    // refreshed as well.
    SetUpdateParam(UPDATE_MATRIX_WORLD);
}

// --- construction and destruction ---

ScrollViewBase::ScrollViewBase(Widget* parent, CreateParam* param) : Widget(parent, param) {
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    m_grab_mode = GRAB_MANUAL;
    EnableEvent(kScrollViewEvents);
    m_gesture_enable |= GESTURE_TYPE_MOCHI;
    m_clip = true;
    InstallLayouter(this, new (std::nothrow) PartsLayouter(this));

    if (auto* bg = new (std::nothrow) graph::PlaneObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE)) {
        DrawPart part;
        part.draw_obj = common::SharedPtr<graph::DrawObj>(bg);
        part.check_state = true;
        part.sync_size = true;
        part.draw_forward = false;
        m_draw_parts.push_back(part);
    }

    CreateParam cp{};
    cp.m_create_drawobj = 1;
    cp.m_parent_protected = 1;
    m_view = new (std::nothrow) ScrollViewParent(this, &cp);
    if (m_view) {
        m_view->m_enable_debugfocus = false;
        m_view->EnableEvent(EV_TOUCH);
        InstallLayouter(m_view, new (std::nothrow) ViewLayouter(this));
        m_view->m_notify_layout_mode |= LAYOUT_NOTIFY_ON_MODIFY | LAYOUT_NOTIFY_RUN_ANIM;
    }

    // No controller exists yet, so the layout and range updates triggered by attaching a bar
    // return at once; the two calls after its creation make up for them. Virtual calls from this
    // constructor reach this class's versions, not a subclass's overrides.
    SetDefaultScrollBar();
    delete m_sbar_controller;
    m_sbar_controller = new (std::nothrow) ScrollViewScrollBarController();
    UpdateScrollLayout();
    UpdateScrollRange();
}

ScrollViewBase::~ScrollViewBase() {
    // Deleted without DestroyWidget, the view must not stay in a net.
    ScrollViewManager& m = ScrollViewManager::GetInstance();
    m.Unregister(this);
    m.MochiUnregister(this);
    if (m_grabbed >= 0) GrabRelease_core(-1, true);
    // The view's running animation would otherwise report its timer's end to this object once
    // only the widget part of it is left.
    if (m_timer) m_timer->m_widget = nullptr;
    if (m_view) m_view->KillAnim(ANIM_MOVE);
    delete m_sbar_controller;
    m_sbar_controller = nullptr;
}

void ScrollViewBase::DestroyWidget() {
    ScrollViewManager& m = ScrollViewManager::GetInstance();
    // Both registrations are dropped before the base tears the widget down.
    m.Unregister(this);
    m.MochiUnregister(this);
    Widget::DestroyWidget();
}

bool ScrollViewBase::RemoveChild(Widget* child) {
    const bool removed = Widget::RemoveChild(child);
    if (removed) {
        // From here on ViewPos reports zero, SetViewPos just deletes its timer and
        // GetInternalWidget returns the scroll view itself.
        if (child == m_view) m_view = nullptr;
        if (child == m_sbar_v) m_sbar_v = nullptr;
        if (child == m_sbar_h) m_sbar_h = nullptr;
    }
    return removed;
}

uint32_t ScrollViewBase::CheckState() {
    // These three early states are worked out anew from the draw objects' readiness; any other
    // state is returned as it is.
    if (m_state == STATE_READY || m_state == STATE_INIT || m_state == STATE_PREPARE)
        return IsPrepareObjs() ? STATE_PREPARE : STATE_READY;
    return m_state;
}

Widget* ScrollViewBase::GetInternalWidget() {
    return m_view ? static_cast<Widget*>(m_view) : this;
}

// --- position, box and range ---

v4 ScrollViewBase::ViewPos() {
    return m_view ? m_view->GetPos(GET_CURRENT, nullptr, kZero) : kZero;
}

// Takes over `timer`: it is deleted here when there is no view to animate. The running move is
// killed first, so a new position replaces an animation instead of competing with it. The z and w
// of `pos` are dropped.
void ScrollViewBase::SetViewPos(const v4& pos, Timer* timer) {
    if (!m_view) {
        delete timer;
        return;
    }
    m_view->KillAnim(ANIM_MOVE);
    // Callers that want their timer tracked store it in m_timer before the call, as StartSettle
    // and DoMotionScroll do. Any other timer, or none, ends the tracking, so TimerIs no longer
    // reports the killed animation.
    if (timer != m_timer) m_timer = nullptr;
    m_view->SetPos(v4(pos.extract_x(), pos.extract_y(), 0, 0), timer, ANIM_MOVE);
}

void ScrollViewBase::SetViewFocus(const v2& focus, Timer* timer) {
    ScrollViewManager::GetInstance().DoTrackEnd();
    // The focus is the content point at the widget's centre, so the view moves the opposite way:
    // focus (100, 50) puts the view at (-100, -50).
    SetViewPos(v4(-focus.extract_x(), -focus.extract_y(), 0, 0), timer);
}

v2 ScrollViewBase::GetViewFocus() {
    const v4 p = ViewPos();
    return v2(-p.extract_x(), -p.extract_y());
}

v2 ScrollViewBase::GetViewFocusTarget() {
    // Reads where a running animation will end, while GetViewFocus reads where the view is now.
    const v4 p = m_view ? m_view->GetPos(GET_ANIMTARGET, nullptr, kZero) : kZero;
    return v2(-p.extract_x(), -p.extract_y());
}

void ScrollViewBase::SetViewBox(const v4& box) {
    if (box == m_view_box) return;
    m_view_box = box;
    // The box holds left, top, right, bottom with y pointing up, so height is top minus bottom:
    // (-100, 200, 100, -200) measures 200 by 400.
    m_view_box_size = v2(box.extract_z() - box.extract_x(), box.extract_y() - box.extract_w());
    UpdateMovableDirection();
    UpdateScrollRange();
}

void ScrollViewBase::UpdateMovableDirection() {
    uint32_t dir = MoveDir_None;
    // An axis can move only when the content is strictly larger than the widget; content of equal
    // size stays fixed. Both sizes count, so this must rerun after a change to either.
    if (m_view_box_size.extract_x() > m_size.extract_x()) dir |= MoveDir_X;
    if (m_view_box_size.extract_y() > m_size.extract_y()) dir |= MoveDir_Y;
    m_move_dir = dir;
}

v2 ScrollViewBase::GetViewDelta(const v4& pos) {
    const float w = m_size.extract_x(), h = m_size.extract_y();
    const float px = pos.extract_x(), py = pos.extract_y();
    // Each d is a box edge minus the matching edge of the visible window, in content coordinates.
    // At width 100 and position 70 the window spans -120 to -20; a box from -100 to 100 gives d0 =
    // 20, and subtracting that moves the view to 50, where the window starts at the box's left
    // edge.
    const float d0 = m_view_box.extract_x() - (-w / 2 - px);
    const float d1 = m_view_box.extract_y() - (h / 2 - py);
    const float d2 = m_view_box.extract_z() - (w / 2 - px);
    const float d3 = m_view_box.extract_w() - (-h / 2 - py);
    float dx, dy;
    // Content narrower than the widget is centred: width 100 and a box from 0 to 40 at position 0
    // give (50 - 10) / 2 = 20, so the view goes to -20 and the window's centre falls on 20.
    if (w > m_view_box_size.extract_x())
        dx = (d0 + d2) / 2;
    else
        dx = d0 > 0 ? d0 : d2 < 0 ? d2 : 0.0f;
    if (h > m_view_box_size.extract_y())
        dy = (d1 + d3) / 2;
    else
        dy = d1 < 0 ? d1 : d3 > 0 ? d3 : 0.0f;
    return v2(dx, dy);
}

void ScrollViewBase::UpdateSize() {
    const math::v3 size(m_size.extract_x(), m_size.extract_y(), m_size.extract_z());
    for (DrawPart& part : m_draw_parts)
        if (part.sync_size && part.draw_obj) part.draw_obj->SetSize(size);
    // The view always takes the widget's own size; the extent of the content is kept apart, in the
    // view box.
    if (m_view) m_view->SetSize(m_size, nullptr, ANIM_SIZE);
    UpdateScrollLayout();
    UpdateMovableDirection();
    UpdateViewPort(v2(0, 0));
    // Comes after the settle, which may have moved the view, so that the bars report the final
    // position.
    UpdateScrollRange();
}

void ScrollViewBase::OnViewLayoutUpdated(bool dirty) {
    if (!dirty) return;
    UpdateViewPort(v2(0, 0));
    UpdateScrollRange();
}

void ScrollViewBase::OnPartsLayoutUpdated(bool dirty) {
    if (!dirty) return;
    UpdateViewPort(v2(0, 0));
    UpdateScrollRange();
    SendFocusChangeEvent();
}

void ScrollViewBase::SendEvent(int32_t id, int32_t d0, int32_t d1, int32_t d2, int32_t d3) {
    Event e(EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, d0, d1, d2, d3);
    DoEvent(id, &e);
}

void ScrollViewBase::SendFocusChangeEvent() {
    const v4 p = ViewPos();
    // The comparison is exact, against the last position reported. The first report is measured
    // against (0, 0), so a view that starts there sends nothing.
    if (p.extract_x() == m_last_view_pos.extract_x() &&
        p.extract_y() == m_last_view_pos.extract_y())
        return;
    // Stored before sending, so a callback that leads back here compares with the new position and
    // does not repeat the event.
    m_last_view_pos = v2(p.extract_x(), p.extract_y());
    SendEvent(CB_SCROLL_VIEW_BASE_FOCUS_CHANGED);
}

void ScrollViewBase::UnblockUpdateViewPort() {
    // Blocks nest, and the postponed settle runs when the last one is lifted. Calls must pair with
    // BlockUpdateViewPort, because any count other than zero, negative ones included, holds
    // updates back.
    if (--m_block_update_view_port_count != 0) return;
    UpdateViewPort(v2(0, 0));
    UpdateScrollRange();
}

void ScrollViewBase::UpdateScrollRange() {
    if (m_block_update_view_port_count != 0 || !m_sbar_controller) return;
    const float w = m_size.extract_x(), h = m_size.extract_y();
    const v4 p = ViewPos();
    const float vl = -w / 2 - p.extract_x(), vt = h / 2 - p.extract_y();
    const float vr = w / 2 - p.extract_x(), vb = -h / 2 - p.extract_y();
    // The reported range is the box joined with the visible window, so pulling the content past an
    // edge lengthens the range and the value never turns negative.
    const float el = std::min(m_view_box.extract_x(), vl),
                et = std::max(m_view_box.extract_y(), vt);
    const float er = std::max(m_view_box.extract_z(), vr),
                eb = std::min(m_view_box.extract_w(), vb);
    ScrollViewManager& m = ScrollViewManager::GetInstance();
    ScrollViewScrollBarController::RangeParam r;
    r.m_sbar_h = m_sbar_h;
    r.m_sbar_v = m_sbar_v;
    // Height 100, a box from 200 down to -200 and position 0 show 50 to -50: the value is 200 - 50
    // = 150, out of a maximum of 400 with 100 visible.
    r.m_value = v2(vl - el, et - vt);
    r.m_max_value = v2(er - el, et - eb);
    r.m_visible_amount = v2(w, h);
    r.m_is_tracking = !m.IsTrackEnding() && m.IsHit(this) && m.IsGrabbed();
    m_sbar_controller->UpdateRange(r);
}

void ScrollViewBase::UpdateScrollLayout() {
    if (!m_sbar_controller) return;
    ScrollViewScrollBarController::LayoutParam l;
    l.m_sbar_h = m_sbar_h;
    l.m_sbar_v = m_sbar_v;
    l.m_size = v2(m_size.extract_x(), m_size.extract_y());
    m_sbar_controller->UpdateLayout(l);
}

// --- edge stretch and drawing ---

void ScrollViewBase::UpdatePost() {
    if (!m_is_edge_scale || !m_view) return;
    const v4 p = ViewPos();
    const v2 d = GetViewDelta(p);
    const float dx = d.extract_x(), dy = d.extract_y();
    v4 scale(1, 1, 1, 1), offset(0, 0, 0, 0);
    if (dx != 0.0f || dy != 0.0f) {
        // The stretch grows by a thousandth per unit of overshoot: 50 units out of range give a
        // scale of 1.05.
        const float sx = 1.0f + 0.001f * std::fabs(dx), sy = 1.0f + 0.001f * std::fabs(dy);
        scale = v4(sx, sy, sx, 1);
        const v4& size = m_view->GetSize(GET_CURRENT);
        const float w = size.extract_x(), h = size.extract_y();
        const float l = -p.extract_x() - w / 2, t = -p.extract_y() + h / 2;
        const float r = -p.extract_x() + w / 2, b = -p.extract_y() - h / 2;
        float ox = 0.0f, oy = 0.0f;
        // The offset pins the exposed content edge to the widget's edge despite the scaling. With
        // width 100, position 70 and a left box edge at -100, the overshoot is 20, the scale 1.02
        // and ox = -120 + 102 = -18; the edge then shows at 70 - 102 - 18 = -50, the widget's left
        // side.
        if (dx > 0)
            ox = l - sx * m_view_box.extract_x();
        else if (dx < 0)
            ox = r - sx * m_view_box.extract_z();
        if (dy > 0)
            oy = b - sy * m_view_box.extract_w();
        else if (dy < 0)
            oy = t - sy * m_view_box.extract_y();
        offset = v4(ox, oy, 0, 0);
    }
    // Set in range too, where scale one and offset zero undo an earlier stretch.
    m_view->SetScale(scale, nullptr, ANIM_SCALE);
    m_view->SetOffset(offset);
}

void ScrollViewBase::OnDraw(graph::DrawInfo& info) {
    // A finger resting during a drag-gesture scroll lowers the flick speed.
    if (m_is_drag && !m_is_last_drag) PushMove(kZero);
    // Cleared at every draw, so unless the flag is set again before the next one, that frame adds
    // a zero move.
    m_is_last_drag = false;
    Widget::OnDraw(info);
}

void ScrollViewBase::PushMove(const v4& move) {
    // Room grows in steps of ten. The new move goes in before the oldest leaves, so the vector
    // briefly holds 31 entries and needs capacity beyond the cap of 30.
    if (m_move_vector.size() == m_move_vector.capacity())
        m_move_vector.reserve(m_move_vector.capacity() + 10);
    m_move_vector.push_back(move);
    if (m_move_vector.size() > static_cast<size_t>(c_moveHistory))
        m_move_vector.erase(m_move_vector.begin());
}

// --- draw-object forwards ---

int32_t ScrollViewBase::SetString(const wstring& text, int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    // A missing object and one that is not text both yield -1; the type test must precede the
    // cast.
    if (!o || !o->IsInherit(graph::TextObj::DrawObjType())) return -1;
    return static_cast<graph::TextObj*>(o)->SetString(text);
}

int32_t ScrollViewBase::GetString(wstring& text, int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o || !o->IsInherit(graph::TextObj::DrawObjType())) return -1;
    return static_cast<graph::TextObj*>(o)->GetString(text);
}

int32_t ScrollViewBase::SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) {
    // Unlike the string calls, this accepts any kind of draw object and fails only when none
    // exists at `obj`.
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->SetTexture(surface, index);
    return 0;
}

int32_t ScrollViewBase::GetTexture(graph::SurfacePtr& surface, int32_t obj, uint32_t index) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->GetTexture(surface, index);
    return 0;
}

// --- scroll bars ---

void ScrollViewBase::SetDefaultScrollBar() {
    CreateParam cp{};
    cp.m_create_drawobj = 1;
    cp.m_parent_protected = 1;
    const struct {
        v4 size;
        ScrollBar::ScrollType type;
    } bars[2] = {{v4(4, 0, 0, 0), ScrollBar::SCROLL_TYPE_VERTICAL},
                 {v4(0, 4, 0, 0), ScrollBar::SCROLL_TYPE_HORIZONTAL}};
    for (const auto& b : bars) {
        auto* bar = new (std::nothrow) ScrollBar(this, &cp);
        // A failed allocation leaves that axis without a bar; the other is still created.
        if (!bar) continue;
        bar->SetSize(b.size);
        bar->SetObjColor(v4(0, 0, 0, 0.5f), ScrollBar::OBJ_SLIDER);
        // Alpha zero hides the track, so only the half-transparent slider shows.
        bar->SetObjColor(v4(0, 0, 0, 0), ScrollBar::OBJ_BASE);
        bar->SetSliderMinSize(4.0f);
        bar->SetScrollType(b.type);
        if (b.type == ScrollBar::SCROLL_TYPE_VERTICAL)
            SetVerticalScrollBar(bar);
        else
            SetHorizontalScrollBar(bar);
    }
}

void ScrollViewBase::ResetScrollBar(ScrollBar*& slot, ScrollBar* bar) {
    // The same bar again (a parameter set applied twice) stays attached.
    if (slot && slot != bar) {
        // Only touch bars get the callback, so only they need it removed, with the same id,
        // function and user data as at registration, before the bar is destroyed.
        if (slot->IsInherit(ScrollBarTouch::TypeName()))
            slot->DeleteEventCallback(ScrollBarTouch::CB_SCROLLBAR_CHANGED, CBScrollBarChanged,
                                      this);
        slot->DestroyWidget();
    }
    if (bar && slot != bar) {
        if (bar->GetParent() != this) bar->SetParent(this, nullptr, REORDER_NONE);
        // Moves the bar in front of its siblings, the view among them, even if it already was a
        // child here.
        bar->SetParent(this, nullptr, REORDER_FORWARD_MOST);
        bar->m_clip = true;
        if (bar->IsInherit(ScrollBarTouch::TypeName()))
            bar->AddEventCallback(ScrollBarTouch::CB_SCROLLBAR_CHANGED, CBScrollBarChanged, this);
    }
    // Assigned in every case: null clears the slot, and a slot that RemoveChild emptied during the
    // destruction above gets its new bar.
    slot = bar;
    UpdateScrollLayout();
    UpdateScrollRange();
}

void ScrollViewBase::SetVerticalScrollBar(ScrollBar* bar) {
    ResetScrollBar(m_sbar_v, bar);
}

void ScrollViewBase::SetHorizontalScrollBar(ScrollBar* bar) {
    ResetScrollBar(m_sbar_h, bar);
}

// Takes ownership of `controller` and deletes the old one. With null, both updates return early
// and the bars are no longer driven.
void ScrollViewBase::SetScrollBarController(ScrollViewScrollBarController* controller) {
    delete m_sbar_controller;
    m_sbar_controller = controller;
    UpdateScrollLayout();
    UpdateScrollRange();
}

void ScrollViewBase::CBScrollBarChanged(int32_t id, Handler* bar, Event* e, void* userdata) {
    // The user data is the scroll view that ResetScrollBar registered.
    static_cast<ScrollViewBase*>(userdata)->OnScrollBarChanged(id, bar, e);
}

void ScrollViewBase::OnScrollBarChanged(int32_t, Handler* handler, Event*) {
    auto* bar = static_cast<ScrollBar*>(static_cast<Widget*>(handler));
    const float v = bar->GetValue();
    v4 p = ViewPos();
    // Inverse of the value in UpdateScrollRange: height 100, box top 200 and value 150 give 50 -
    // 200 + 150 = 0. The horizontal case subtracts the value, as moving right through the content
    // shifts the view left.
    if (bar->GetScrollType() == ScrollBar::SCROLL_TYPE_VERTICAL)
        p = p.insert_y(m_size.extract_y() / 2 - m_view_box.extract_y() + v);
    else if (bar->GetScrollType() == ScrollBar::SCROLL_TYPE_HORIZONTAL)
        p = p.insert_x(-m_view_box.extract_x() - m_size.extract_x() / 2 - v);
    SetViewPos(v4(p.extract_x(), p.extract_y(), 0, 0), nullptr);
}

void ScrollViewBase::OnDestroyTimer(ScrollViewTimer* timer) {
    // A replaced timer may be destroyed after its successor was stored, so only the current one
    // clears the field.
    if (timer == m_timer) m_timer = nullptr;
}

}  // namespace quv::ui

// The sliding drawer: movable range and clamp, velocity skip, keep-inside delta, aligned snaps
// and the hit box fitted to the content.
#include "widget/w_sliding_drawer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace quv::ui {

using math::v2;
using math::v4;

// Lets content slide about inside a drawer that is larger than it. A layout change recomputes the
// content's box and fits the hit box to it; UpdateMovableDirection turns box and drawer size into
// a range of view positions, and CheckMovableRange clamps the view to that range.
// UpdateAfterChildren measures how far the view moved since its last run, and UpdateViewPort uses
// that velocity to put off settling while the view is fast. Boxes and ranges are stored as left,
// top, right, bottom with y pointing up.
const char* const SlidingDrawer::m_widget_type = "sliding_drawer";

namespace {

const v4 kZero(0, 0, 0, 0);

float Length4(const v4& v) {
    return std::sqrt(v.extract_x() * v.extract_x() + v.extract_y() * v.extract_y() +
                     v.extract_z() * v.extract_z() + v.extract_w() * v.extract_w());
}

}  // namespace

SlidingDrawer::SlidingDrawer(Widget* parent, CreateParam* param) : ScrollViewBase(parent, param) {
    SetVerticalScrollBar(nullptr);
    SetHorizontalScrollBar(nullptr);
}

v2 SlidingDrawer::AlignedPoint(Widget* w, SNAP_ALIGN_TYPE align, const v2& offset) {
    // The centre is taken relative to the view and then shifted to the chosen edge. A widget
    // centred at (10, 20) and 40 by 30 in size gives (10, 35) for the top edge, before the offset.
    // Other alignments keep the centre.
    const v4 c = w->GetPosCenter(GET_CURRENT, m_view, kZero);
    const v4& s = w->GetSize(GET_CURRENT);
    float ax = 0.0f, ay = 0.0f;
    switch (align) {
        case SNAP_ALIGN_TOP:
            ay = s.extract_y() / 2;
            break;
        case SNAP_ALIGN_BOTTOM:
            ay = -s.extract_y() / 2;
            break;
        case SNAP_ALIGN_LEFT:
            ax = -s.extract_x() / 2;
            break;
        case SNAP_ALIGN_RIGHT:
            ax = s.extract_x() / 2;
            break;
        default:
            break;
    }
    return v2(c.extract_x() + ax + offset.extract_x(), c.extract_y() + ay + offset.extract_y());
}

int32_t SlidingDrawer::AddSnapPoint(const ScrollViewSnapPoint& point) {
    // The overloads for a widget and for an id end up here too, so duplicates are refused for them
    // as well.
    if (FindSnapID(point) != -1) return kDuplicate;
    return ScrollViewBase::AddSnapPoint(point);
}

int32_t SlidingDrawer::AddSnapPoint(Widget* w_snap, SNAP_ALIGN_TYPE align, const v2& offset) {
    if (!w_snap) return kNoWidget;
    // The point is computed once, from the widget's current place; moving the widget later does
    // not move the snap point.
    return AddSnapPoint(ScrollViewSnapPoint(AlignedPoint(w_snap, align, offset)));
}

int32_t SlidingDrawer::AddSnapPoint(const IDParam& id, SNAP_ALIGN_TYPE align, const v2& offset) {
    Widget* w = m_view ? m_view->FindChild(id, FIND_RECURSIVE) : nullptr;
    if (!w) return kNoSuchChild;
    return AddSnapPoint(w, align, offset);
}

void SlidingDrawer::DelAllSnapPoint() {
    m_snap_list.clear();
    // With the list empty GetSnapDelta follows its keep-inside rule, so the view is brought up to
    // date at once.
    UpdateViewPort(v2(0, 0));
}

void SlidingDrawer::SetViewFocus(const v2& focus, Timer* timer) {
    ScrollViewBase::SetViewFocus(focus, timer);
}

void SlidingDrawer::SetViewFocus(Widget* w, SNAP_ALIGN_TYPE align, const v2& offset, Timer* timer) {
    if (!w) {
        // The timer passed in belongs to this call. Without a target no animation will take it, so
        // it is deleted here to avoid a leak.
        delete timer;
        return;
    }
    ScrollViewBase::SetViewFocus(AlignedPoint(w, align, offset), timer);
}

void SlidingDrawer::SetViewFocus(const IDParam& id, SNAP_ALIGN_TYPE align, const v2& offset,
                                 Timer* timer) {
    SetViewFocus(m_view ? m_view->FindChild(id, FIND_RECURSIVE) : nullptr, align, offset, timer);
}

v2 SlidingDrawer::GetViewFocus(int opt) {
    const v4 p = m_view ? m_view->GetPos(opt, nullptr, kZero) : kZero;
    // Focus is the view position with its sign reversed: a view at (-30, 0) has its focus at (30,
    // 0).
    return v2(-p.extract_x(), -p.extract_y());
}

void SlidingDrawer::SetMovableDirection(uint32_t direction) {
    // This is the caller's wish; the effective m_move_dir also depends on sizes and is worked out
    // from it.
    m_move_dir_ext = direction;
    UpdateMovableDirection();
}

void SlidingDrawer::UpdateViewBox() {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // y mirrored; the origin always inside
    if (m_view) {
        for (Widget* child : m_view->m_children) {
            if (child->IsDestroy()) continue;
            // Animation targets are used, so the box already covers the place where moving
            // children will end up.
            const v4 c = child->GetPosCenter(GET_ANIMTARGET, nullptr, kZero);
            const v4& s = child->GetSize(GET_ANIMTARGET);
            min_x = std::min(min_x, c.extract_x() - s.extract_x() / 2);
            max_x = std::max(max_x, c.extract_x() + s.extract_x() / 2);
            min_y = std::min(min_y, -c.extract_y() - s.extract_y() / 2);
            max_y = std::max(max_y, -c.extract_y() + s.extract_y() / 2);
        }
    }
    // Undoes the mirroring of y. A single child centred at (0, 50), 100 by 40, gives left -50, top
    // 70, right 50 and bottom 0, not 30, because the origin is included.
    SetViewBox(v4(min_x, -min_y, max_x, -max_y));
}

void SlidingDrawer::FitHitBox() {
    const float w = m_view_box_size.extract_x(), h = m_view_box_size.extract_y();
    const v4 view = m_view ? m_view->GetPosCenter(GET_CURRENT, nullptr, kZero) : kZero;
    m_hit_box_mode = HIT_BOX_MANUAL;
    // The manual hit box covers the content and not the whole drawer. Its offset is the box's
    // centre: half the width right of the left edge and half the height below the top, moved along
    // with the view.
    m_hit_box_size = v4(w, h, 1, 1);
    m_hit_box_offs = v4(view.extract_x() + m_view_box.extract_x() + w / 2,
                        view.extract_y() + m_view_box.extract_y() - h / 2, 0, 0);
}

void SlidingDrawer::OnViewLayoutUpdated(bool dirty) {
    if (dirty) {
        // The box has to be renewed first, because FitHitBox reads it.
        UpdateViewBox();
        FitHitBox();
    }
    ScrollViewBase::OnViewLayoutUpdated(dirty);
}

void SlidingDrawer::OnPartsLayoutUpdated(bool dirty) {
    if (dirty) FitHitBox();
    ScrollViewBase::OnPartsLayoutUpdated(dirty);
}

void SlidingDrawer::UpdateMovableDirection() {
    const float w = m_size.extract_x(), h = m_size.extract_y();
    uint32_t dir = MoveDir_None;
    // An axis is movable if the drawer is strictly larger than the content there and the caller
    // allows that direction. For a drawer 300 wide and content from -50 to 50, the range for x is
    // -100 to 100.
    if (w > m_view_box_size.extract_x() && (m_move_dir_ext & MOVABLE_DIRECTION_HORIZONTAL))
        dir |= MoveDir_X;
    if (h > m_view_box_size.extract_y() && (m_move_dir_ext & MOVABLE_DIRECTION_VERTICAL))
        dir |= MoveDir_Y;
    m_move_dir = dir;
    // The view positions at which the content's edges meet the drawer's edges.
    m_movable_range = v4(-w / 2 - m_view_box.extract_x(), h / 2 - m_view_box.extract_y(),
                         w / 2 - m_view_box.extract_z(), -h / 2 - m_view_box.extract_w());
}

void SlidingDrawer::CheckMovableRange() {
    // While the view still has children in preparation its box may be incomplete, and clamping to
    // it could move the view wrongly.
    if (!m_view || m_view->m_prepare_children != 0) return;
    const float min_x = m_movable_range.extract_x(), max_y = m_movable_range.extract_y();
    const float max_x = m_movable_range.extract_z(), min_y = m_movable_range.extract_w();
    // Content larger than the drawer on an axis: nothing to keep inside.
    if (min_x > max_x || max_y < min_y) return;
    const v4 p = ViewPos();
    const float x = p.extract_x(), y = p.extract_y();
    float nx = x, ny = y;
    if (x > max_x) nx = max_x;
    if (x < min_x) nx = min_x;
    if (y > max_y) ny = max_y;
    if (y < min_y) ny = min_y;
    if (nx == x && ny == y) return;
    // A running move would carry the view out of range again, so it is stopped before the clamped
    // position is set.
    m_view->KillAnim(ANIM_MOVE);
    m_view->SetPos(v4(nx, ny, 0, 0), nullptr, ANIM_MOVE);
    // UpdateViewPort reads the velocity right after this check; zero lets it settle at once.
    m_view_velocity = kZero;
}

void SlidingDrawer::UpdateAfterChildren() {
    ScrollViewBase::UpdateAfterChildren();
    const v4 p = ViewPos();
    // The velocity is a distance per pass, not per second. The test below needs the one from the
    // previous pass, so m_view_velocity is overwritten last.
    const v4 d = p - m_last_view_pos;
    m_last_view_pos = p;
    // Come to rest after a fast move: the settle it skipped runs in the next layout pass.
    if (d == kZero && Length4(m_view_velocity) >= VELOCITY_SKIP_SNAP && m_layouter)
        m_layouter->SetDirty(1);
    m_view_velocity = d;
}

void SlidingDrawer::UpdateViewPort(const v2& dir) {
    // While updates are blocked the base class handles the call alone, without clamping or the
    // velocity test.
    if (m_block_update_view_port_count != 0) {
        ScrollViewBase::UpdateViewPort(dir);
        return;
    }
    CheckMovableRange();
    const float vx = m_view_velocity.extract_x(), vy = m_view_velocity.extract_y();
    // A fast view is left unsettled here; UpdateAfterChildren marks the layout dirty once it
    // stops, which makes up for the skipped call.
    if (std::sqrt(vx * vx + vy * vy) < VELOCITY_SKIP_SNAP) ScrollViewBase::UpdateViewPort(dir);
}

int32_t SlidingDrawer::HandleTouchEvent(Event* e) {
    const int32_t result = ScrollViewBase::HandleTouchEvent(e);
    // A touch that left the layout dirty is clamped now, without waiting for the layout pass.
    if (m_layouter && m_layouter->IsDirty(0xFF)) CheckMovableRange();
    return result;
}

ScrollViewBase::SnapDelta SlidingDrawer::GetSnapDelta(const v4& pos, const v2& dir) {
    if (!m_snap_list.empty()) return ScrollViewBase::GetSnapDelta(pos, dir);
    // Without snap points the content rests anywhere inside the drawer.
    SnapDelta sd;
    const float w = m_size.extract_x(), h = m_size.extract_y();
    // Content larger than the drawer on either axis cannot be kept inside, so the default delta is
    // returned for both.
    if (m_view_box_size.extract_x() > w || m_view_box_size.extract_y() > h) return sd;
    const float px = pos.extract_x(), py = pos.extract_y();
    // Here a is negative when the content sticks out on the left and c is positive when it does on
    // the right. With a drawer 300 wide, content from -50 to 50 and the view at -120, a is -20;
    // subtracting it from the position gives -100, the same limit as in CheckMovableRange.
    const float a = m_view_box.extract_x() + w / 2 + px, c = m_view_box.extract_z() - w / 2 + px;
    // The signs are reversed for y, which points up: b is positive when the content sticks out at
    // the top and d negative at the bottom.
    const float b = m_view_box.extract_y() - h / 2 + py, d = m_view_box.extract_w() + h / 2 + py;
    sd.m_pos = v2(a < 0 ? a : c > 0 ? c : 0.0f, b > 0 ? b : d < 0 ? d : 0.0f);
    return sd;
}

Widget* FactorySlidingDrawer(Widget* parent) {
    return new (std::nothrow) SlidingDrawer(parent, nullptr);
}

}  // namespace quv::ui

// The per-frame update and post-update passes of a widget subtree, and its boxes.
#include <algorithm>
#include <cmath>

#include "widget/core/widget.h"

namespace quv::ui {

using math::v4;

void Widget::OnUpdate() {
    Update();
    for (auto it = m_children.begin(); it != m_children.end();) {
        Widget* c = *it++;
        UpdateAdjustChildSize(c);
        c->OnUpdate();
    }
    UpdateAfterChildren();
    for (DrawPart& part : m_draw_parts)
        if (part.draw_obj) part.draw_obj->UpdateState();
    // A paused widget's handler timers pause with its animations.
    if (!IsDestroy() && m_pause_anim == 0) UpdateTimer();
    UpdateResolutionTimer();
    UpdateAnim();
    UpdateObjAnim();
    UpdateAdjustSize();
    UpdateLayout();
    if (!IsDestroy()) {
        const uint32_t state = CheckState();
        if (state != m_state) ChangeState(state, -1);
    }
}

void Widget::OnUpdatePost() {
    UpdatePost();
    UpdateMatrix();
    m_update_flag &= ~UPDATE_DRAW_REGION;
    for (DrawPart& part : m_draw_parts)
        if (part.draw_obj) part.draw_obj->UpdatePost(m_world_matrix);
    for (Widget* c : m_children) c->OnUpdatePost();
}

v4 Widget::GetHitBoxSize(int32_t opt) {
    v4 s = GetSize(opt);
    switch (m_hit_box_mode) {
        case HIT_BOX_ADJUST_SIZE:
            return s;
        case HIT_BOX_ADJUST_SIZE_DIFF:
            return s + m_hit_box_size;
        case HIT_BOX_ADJUST_SIZE_SCALE:
            return s * m_hit_box_size;
        default:
            return m_hit_box_size;
    }
}

v4 Widget::GetHitBoxCenter() {
    if (m_hit_box_offs == v4(0, 0, 0, 0)) return GetWorldPos();
    m_hit_box_offs = m_hit_box_offs.insert_w(0.0f);
    return GetWorldPos() + m_world_matrix * m_hit_box_offs;
}

v4 Widget::CalcBound(const v4& size, const math::quaternion& quat) {
    math::matrix m = quat.unit().toMatrix(0.0001f);
    float sx = size.extract_x(), sy = size.extract_y(), sz = size.extract_z();
    v4 corners[4] = {v4(-sx, sy, sz, 0), v4(sx, sy, sz, 0), v4(sx, -sy, sz, 0),
                     v4(-sx, -sy, sz, 0)};
    int n = sz <= 1.0f ? 2 : 4;  // a flat box needs two corners
    float r[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        v4 c = m * corners[i];
        for (int k = 0; k < 4; ++k) r[k] = std::max(r[k], std::fabs(c.float_ptr()[k]));
    }
    return v4(r[0], r[1], r[2], r[3]);
}

v4 Widget::GetSizeBound(int32_t opt, Widget* ref) {
    v4 s = GetSize(opt);
    return CalcBound(s, GetQuat(opt, ref, math::quaternion()));
}

}  // namespace quv::ui

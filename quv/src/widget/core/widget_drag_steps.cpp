// The steps of a drag and a pinch, one per touch update: the drag plane or line, moving,
// resizing and pinching the widget, with quantisation, limits and the layout write-back.
#include <cmath>

#include "widget/core/environment.h"
#include "widget/core/environment_records.h"
#include "widget/core/widget.h"

namespace quv::ui {

using math::v4;

namespace {

constexpr float kQuatTolerance = 0.0001f;
constexpr uint32_t kNotifyDragPos = Widget::LAYOUT_FACTOR_POS | Widget::LAYOUT_NOTIFY_RUN_DRAG;
constexpr uint32_t kNotifyDragSize = Widget::LAYOUT_FACTOR_SIZE | Widget::LAYOUT_NOTIFY_RUN_DRAG;
constexpr uint32_t kNotifyDragRot = Widget::LAYOUT_FACTOR_ROT | Widget::LAYOUT_NOTIFY_RUN_DRAG;

math::v3 leftover(const v4& clamped, const v4& wanted) {
    v4 d = clamped - wanted;
    return math::v3(d.extract_x(), d.extract_y(), d.extract_z());
}

// Length over all four components; a zero vector counts as length 1.
float len4_or_one(const v4& v) {
    float sq = v.lensqr().f();
    return sq == 0.0f ? 1.0f : std::sqrt(sq);
}

// The axis of the largest (or smallest) of x, y, z; ties keep the earlier axis.
int extreme_axis(const v4& v, bool largest) {
    int best = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (largest ? v.at(axis) > v.at(best) : v.at(axis) < v.at(best)) best = axis;
    return best;
}

}  // namespace

uint32_t Widget::GetSceneDebugMode() {
    if (m_scene && m_scene != this) return m_scene->GetSceneDebugMode();
    return DEBUG_OFF;
}

v4 Widget::quantize_drag(const v4& v) const {
    if (!m_drag_quantize_x && !m_drag_quantize_y && !m_drag_quantize_z) return v;
    const uint8_t steps[3] = {m_drag_quantize_x, m_drag_quantize_y, m_drag_quantize_z};
    v4 out = v;
    for (int axis = 0; axis < 3; ++axis) {
        float q = steps[axis] ? static_cast<float>(steps[axis]) : 1.0f;
        out.set_at(axis, std::floor((v.at(axis) + q * 0.5f) / q) * q);
    }
    return out;
}

bool Widget::clamp_drag(v4& v) const {
    v4 lo, hi;
    GetDragMin(lo);
    GetDragMax(hi);
    bool clamped = false;
    for (int axis = 0; axis < 3; ++axis) {
        float c = std::fmax(std::fmin(v.at(axis), hi.at(axis)), lo.at(axis));
        if (c != v.at(axis)) clamped = true;
        v.set_at(axis, c);
    }
    return clamped;
}

void Widget::write_back_layout(ResolutionData* array, uint32_t num, const v4& v) {
    if (GetSceneDebugMode() != DEBUG_AUTH_LAYOUT || !array || !m_env) return;
    ResolutionData* r =
        get_resolution_data_local(array, num, static_cast<uint32_t>(m_resolution_id));
    if (!r) return;
    r->m_data[0] = v.extract_x();
    r->m_data[1] = v.extract_y();
    r->m_data[2] = v.extract_z();
}

void Widget::plane_parent_xy(const HitInfo& h, DragInfo* dinfo) {
    math::matrix r = GetQuat(GET_CURRENT, nullptr, math::quaternion()).toMatrix(kQuatTolerance);
    v4 v = r * (h.m_pos_local + GetAlignOffsetToCenter(GET_CURRENT)).xyz0();
    math::matrix p = m_parent->GetWorldMatrixOrigin();
    dinfo->m_point = p * v4(0, 0, v.extract_z(), 1);
    dinfo->m_normal = p * v4(0, 0, 1, 0);
}

int32_t Widget::AdjustDragPlane(uint32_t mode, GrabInfo* ginfo, TouchInfo* tinfo, DragInfo* dinfo) {
    if (!m_parent || !m_scene || !ginfo || !tinfo || !dinfo) return -1;
    const HitInfo& h = ginfo->m_hit1_info;
    switch (mode) {
        case DRAG_MOVE_PLANE_SCREEN_XY:
            dinfo->m_point = h.m_pos_world;
            dinfo->m_normal = tinfo->m_scr_normal;
            break;
        case DRAG_MOVE_PLANE_PARENT_XY:
            plane_parent_xy(h, dinfo);
            break;
        case DRAG_MOVE_PLANE_SCENE_XY:
            dinfo->m_point = v4(0, 0, h.m_pos_world.extract_z(), 1);
            dinfo->m_normal = v4(0, 0, 1, 0);
            break;
        default:
            break;
    }
    return 0;
}

int32_t Widget::AdjustDragLine(uint32_t mode, GrabInfo* ginfo, TouchInfo* tinfo, DragInfo* dinfo) {
    if (!m_parent || !m_scene || !ginfo || !tinfo || !dinfo) return -1;
    const HitInfo& h = ginfo->m_hit1_info;
    if (mode >= DRAG_MOVE_LINE_SCENE_X && mode <= DRAG_MOVE_LINE_SCENE_Z) {
        v4 dir(0, 0, 0, 0);
        dir.set_at(static_cast<int>(mode - DRAG_MOVE_LINE_SCENE_X), 1.0f);
        dinfo->m_normal = dir;
        dinfo->m_point = h.m_pos_world;
        return 0;
    }
    m_parent->UpdateMatrix();
    math::matrix r = m_parent->m_world_quat.toMatrix(kQuatTolerance);
    dinfo->m_normal = mode == DRAG_MOVE_LINE_PARENT_Y   ? r.y()
                      : mode == DRAG_MOVE_LINE_PARENT_Z ? r.z()
                                                        : r.x();
    dinfo->m_point = m_parent->GetWorldMatrixOrigin() * h.m_pos_parent;
    return 0;
}

int32_t Widget::AdjustPinchPlane(uint32_t, GrabInfo* ginfo, TouchInfo* tinfo, DragInfo* dinfo) {
    if (!m_parent || !m_scene || !ginfo || !tinfo || !dinfo) return -1;
    plane_parent_xy(ginfo->m_hit2_info, dinfo);
    return 0;
}

int32_t Widget::DoDragMove(GrabInfo* ginfo, TouchInfo* tinfo, float rate, math::v3* clamped) {
    if (!ginfo || !tinfo) return -1;
    if (m_drag_mode < DRAG_MOVE_PLANE_PARENT_XY || m_drag_mode > DRAG_MOVE_LINE_SCENE_Z) return -1;
    const DragInfo& d = ginfo->m_drag1_info;
    v4 l = ginfo->m_hit1_info.m_pos_local;
    v4 target;
    if (m_drag_mode <= DRAG_MOVE_PLANE_SCREEN_XY) {
        HitInfo hit;
        hit.clear();
        if (CalcHitLineToPlane(tinfo->m_pos_camera, tinfo->m_pos_world, d.m_point, d.m_normal,
                               &hit) < 0)
            return -1;
        target = hit.m_pos_world;
    } else {
        CalcDistLineToLine(d.m_point, d.m_normal, tinfo->m_pos_world,
                           tinfo->m_pos_world - tinfo->m_pos_camera, &target, nullptr);
    }
    UpdateMatrix();
    math::matrix r = m_world_quat.toMatrix(kQuatTolerance);
    // The centre that puts the grabbed point on the target.
    v4 centre = (target - r * l.xyz0()).xyz1();
    if (!m_scene || !m_parent) return -1;
    v4 c = m_scene->GetPosCenter(GET_CURRENT, m_parent, centre);
    v4 wanted = quantize_drag(c - m_local_matrix * GetAlignOffsetToCenter(GET_CURRENT).xyz0());
    v4 p = wanted;
    int32_t result = clamp_drag(p) ? 1 : 0;
    if (result && clamped) *clamped = leftover(p, wanted);
    if (rate == 1.0f) {
        SetPos_core(p, kNotifyDragPos);
    } else {
        v4 cur = GetPosCenter(GET_CURRENT, nullptr, v4(0, 0, 0, 0));
        SetPos_core(cur + (p - cur) * rate, kNotifyDragPos);
    }
    write_back_layout(m_pos_array, m_pos_array_num, p);
    return result;
}

int32_t Widget::DoDragResize(GrabInfo* ginfo, TouchInfo* tinfo) {
    if (!ginfo || !tinfo) return -1;
    DragInfo& d = ginfo->m_drag1_info;
    const HitInfo& h = ginfo->m_hit1_info;
    UpdateMatrix();
    v4 normal = m_world_matrix * h.m_norm_local;
    v4 point = m_world_matrix * h.m_pos_local;
    HitInfo hit;
    hit.clear();
    int32_t r = CalcHitLineToPlane(tinfo->m_pos_camera, tinfo->m_pos_world, point, normal, &hit);
    if (r < 0) return r;
    v4 g1 = hit.m_pos_local + GetAlignOffsetToCenter(GET_CURRENT);
    d.m_point = g1;
    v4 g0 = h.m_pos_local + h.m_align_widget;
    const uint8_t aligns[3] = {m_align_x, m_align_y, m_align_z};
    v4 s = d.m_normal;
    for (int axis = 0; axis < 3; ++axis) {
        // Both edges of a centred axis move; past the reference point the size shrinks.
        float f = aligns[axis] == ALIGN_CENTER ? 2.0f : 1.0f;
        if (g0.at(axis) * g1.at(axis) < 0.0f) f = -f;
        s.set_at(axis, d.m_normal.at(axis) + f * std::fabs(g1.at(axis)));
    }
    v4 old = h.m_size_widget;
    v4 size;
    switch (m_drag_mode) {
        case DRAG_RESIZE_X:
            size = v4(s.extract_x(), old.extract_y(), old.extract_z(), 0);
            break;
        case DRAG_RESIZE_Y:
            size = v4(old.extract_x(), s.extract_y(), old.extract_z(), 0);
            break;
        case DRAG_RESIZE_Z:
            size = v4(old.extract_x(), old.extract_y(), s.extract_z(), 0);
            break;
        case DRAG_RESIZE_XY:
            size = v4(s.extract_x(), s.extract_y(), old.extract_z(), 0);
            break;
        case DRAG_RESIZE_XYZ_KEEPASPECT: {
            float ratio = 0.0f;
            for (int axis = 0; axis < 3; ++axis) {
                float o = old.at(axis);
                float a = o <= 0.01f ? 0.0f : s.at(axis) / o;
                if (axis == 0 || a > ratio) ratio = a;
            }
            size = (old * ratio).xyz0();
            break;
        }
        default:
            size = s.xyz0();
            break;
    }
    size = quantize_drag(size);
    int32_t result = clamp_drag(size) ? 1 : 0;
    SetSize_core(size, kNotifyDragSize);
    write_back_layout(m_size_array, m_size_array_num, size);
    return result;
}

int32_t Widget::DoDragRotate(GrabInfo* ginfo, TouchInfo* tinfo) {
    return (ginfo && tinfo) ? 0 : -1;
}

int32_t Widget::DoPinchMove(GrabInfo* ginfo, TouchInfo*, math::v3* clamped) {
    if (!ginfo || !m_env) return -1;
    TouchInfo* t1 = m_env->GetTouchInfo(ginfo->m_touch1_id);
    TouchInfo* t2 = m_env->GetTouchInfo(ginfo->m_touch2_id);
    if (!t1 || !t2) return -1;
    const DragInfo& plane = ginfo->m_drag2_info;
    HitInfo hit;
    hit.clear();
    CalcHitLineToPlane(t1->m_pos_camera, t1->m_pos_world, plane.m_point, plane.m_normal, &hit);
    v4 p1 = hit.m_pos_parent;
    CalcHitLineToPlane(t1->m_pos_camera, t2->m_pos_world, plane.m_point, plane.m_normal, &hit);
    v4 p2 = hit.m_pos_parent;
    v4 v = p2 - p1;

    const bool rotate = (m_pinch_mode & (PINCH_ROTATE | PINCH_RESIZE_ROTATE)) != 0;
    const bool one_factor = rotate || (m_pinch_mode & PINCH_RESIZE_KEEPASPECT) != 0;
    v4 rot = ginfo->m_pinch_rot;
    if (rotate) {
        math::matrix m;
        v4 eye = ginfo->m_pinch_eye, dir = v;
        calc_lookat_mat(eye, dir, m);
        rot = ginfo->m_pinch_rot + (m.extractEulerAnglesYXZ().xyz0() - ginfo->m_pinch_vecrot);
    }
    v4 k;
    if (one_factor) {
        k = v4(len4_or_one(v) / len4_or_one(ginfo->m_pinch_vec));
    } else {
        k = v.kiv_quv_abs() / ginfo->m_pinch_vec.kiv_quv_abs().clamp(v4(1.0f), v4(100000.0f));
    }
    v4 s = ginfo->m_pinch_size * k;
    v4 lo, hi;
    GetPinchMin(lo);
    GetPinchMax(hi);
    v4 over = s / hi.max(v4(1.0f));
    int big = extreme_axis(over, true);
    if (over.at(big) > 1.0f) {
        float f = over.at(big);
        s /= f;
        k /= f;
    }
    v4 under = s.max(v4(1.0f)) / lo.max(v4(1.0f));
    int small = extreme_axis(under, false);
    if (under.at(small) < 1.0f) {
        float f = under.at(small);
        s /= f;
        k /= f;
    }
    SetSize_core(s.xyz0(), kNotifyDragSize);

    math::matrix r = math::matrix::RotationZ(rot.extract_z()) *
                     math::matrix::RotationX(rot.extract_x()) *
                     math::matrix::RotationY(rot.extract_y());
    v4 c1 = p1 - k * (r * ginfo->m_hit1_info.m_pos_local.xyz0());
    v4 c2 = p2 - k * (r * ginfo->m_hit2_info.m_pos_local.xyz0());
    v4 wanted = ((c1 + c2) * 0.5f).xyz1();
    v4 c = wanted;
    // Without drag limits (a rotate-only or manual drag) the position is left unclamped.
    int32_t result = (m_drag_minmax && clamp_drag(c)) ? 1 : 0;
    if (result && clamped) *clamped = leftover(c, wanted);
    SetPos_core(c, kNotifyDragPos);
    if (rotate) SetRot_core(rot, ROTATE_ORDER_YXZ, kNotifyDragRot);
    return result;
}

}  // namespace quv::ui

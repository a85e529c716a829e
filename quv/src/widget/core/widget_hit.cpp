// Hit detection of a widget against a touch line, and the line and plane geometry that the
// drag and pinch steps share with it.
#include <cmath>

#include "std/stdc/kiv_quv_stdio.h"
#include "widget/core/environment_records.h"
#include "widget/core/event.h"
#include "widget/core/widget.h"

namespace quv::ui {

using math::dot3;
using math::v4;

namespace {

constexpr float kQuatTolerance = 0.0001f;
// A face counts only between a fifth of the way to the touch point and five times as far.
constexpr float kFaceNearT = 0.2f;
constexpr float kFaceFarT = 5.0f;
constexpr float kAxisEpsilon = 0.0001f;

// The x, y, z part scaled to unit length (w kept); a zero vector stays zero.
v4 normalize3_or_zero(const v4& v) {
    float len = std::sqrt(dot3(v, v));
    if (len == 0.0f) return v4(0.0f, 0.0f, 0.0f, v.extract_w());
    return (v.xyz0() / len).insert_w(v.extract_w());
}

// The squared distance that CalcDistPointToLine gives, without a square root or a record:
// the cheap rejection of the box test.
float dist_sq_point_to_line(const v4& p, const v4& a, const v4& b) {
    if (!((b - p).lensqr().f() > 0.01f)) return 0.0f;
    v4 n = (a - p).cross(b - p).cross(b - a);
    float nn = dot3(n, n);
    if (nn == 0.0f) return 0.0f;
    float d = dot3(a - p, n);
    return d * d / nn;
}

// The hit box and its bounding sphere, the cheap rejection of every test.
struct BoundingSphere {
    v4 box, centre;
    float radius_sq;
};

BoundingSphere bounding_sphere(Widget* w) {
    w->UpdateMatrix();
    v4 centre = w->GetWorldPos() + w->m_world_matrix * w->m_hit_box_offs;
    v4 box = w->GetHitBoxSize(0);
    v4 half = box * 0.5f;
    return {box, centre, dot3(half, half)};
}

}  // namespace

// The widget's part of a hit record: where it is, how it is turned, its size and align.
static void fill_widget_part(Widget* w, HitInfo* h_info) {
    h_info->m_pos_widget = w->GetWorldPos();
    h_info->m_quat_widget = w->m_world_quat;
    h_info->m_size_widget = w->GetSize(0);
    h_info->m_align_widget = w->m_align_offs;
}

bool Widget::misses_quietly(uint32_t mode, const v4& touch_p, const v4& cam_p) {
    if (mode == HIT_DETECT_PASSTHROUGH || mode == HIT_DETECT_ALWAYSFAIL) return true;
    if (!m_activated || !(m_show_a_sum >= 0.95f)) return true;
    if (mode == HIT_DETECT_SPHERE) return false;  // its distance test fills the record
    if (mode != HIT_DETECT_BOX) return true;
    const BoundingSphere s = bounding_sphere(this);
    return dist_sq_point_to_line(s.centre, cam_p, touch_p) > s.radius_sq;
}

int32_t Widget::HitDetect_core(uint32_t mode, Event* e, uint32_t e_mask, const v4& touch_p,
                               const v4& cam_p, HitInfo* h_info) {
    if (mode == HIT_DETECT_PASSTHROUGH || mode == HIT_DETECT_ALWAYSFAIL) return 0;
    // The negated comparison also turns away a sum that is not a number.
    if (!m_activated || !(m_show_a_sum >= 0.95f)) return 0;
    uint32_t category = e ? (e->GetType() & e_mask) : 0;
    int32_t result = (category == EV_POINT || category == EV_TOUCH) ? 1 : 2;

    const BoundingSphere s = bounding_sphere(this);
    float dist_sq = 0.0f;
    if (mode == HIT_DETECT_SPHERE) {
        float dist = CalcDistPointToLine(s.centre, cam_p, touch_p, h_info);
        dist_sq = dist * dist;
    } else {
        dist_sq = dist_sq_point_to_line(s.centre, cam_p, touch_p);
    }
    if (dist_sq > s.radius_sq) {
        if (mode == HIT_DETECT_SPHERE && h_info) {
            h_info->m_is_hit = 0;
            h_info->m_widget = nullptr;
        }
        return 0;
    }
    if (mode == HIT_DETECT_SPHERE) {
        if (h_info) {
            h_info->m_is_hit = 1;
            h_info->m_widget = this;
        }
        return result;
    }
    if (mode != HIT_DETECT_BOX) return 0;
    if (CalcHitBoxToLine(s.box, cam_p, touch_p, h_info) <= 0) {
        if (h_info) {
            h_info->m_is_hit = 0;
            h_info->m_widget = nullptr;
        }
        return 0;
    }
    if (h_info) {
        h_info->m_is_hit = 1;
        h_info->m_widget = this;
    }
    return result;
}

int32_t Widget::CalcHitBoxToLine(const v4& box, const v4& cam_p, const v4& touch_p,
                                 HitInfo* h_info) {
    UpdateMatrix();
    math::matrix rt = m_world_quat.toMatrix(kQuatTolerance).transpose();
    v4 world_pos = GetWorldPos();
    // The line in the box frame: unturned, centred on the box.
    v4 q = (rt * (cam_p - world_pos).xyz0()).xyz0() - m_hit_box_offs.xyz0();
    v4 d = (rt * (touch_p - cam_p).xyz0()).xyz0();
    v4 h = box.xyz0() * 0.5f;
    float hx = h.extract_x(), hy = h.extract_y(), hz = h.extract_z();

    const v4 corners[8] = {v4(-hx, -hy, hz, 0), v4(hx, -hy, hz, 0),  v4(hx, hy, hz, 0),
                           v4(-hx, hy, hz, 0),  v4(-hx, hy, -hz, 0), v4(hx, hy, -hz, 0),
                           v4(hx, -hy, -hz, 0), v4(-hx, -hy, -hz, 0)};
    v4 c[8];
    for (int i = 0; i < 8; ++i) c[i] = d.cross(corners[i] - q);

    // The line crosses the box's shadow along an axis when its four corners there do not all
    // lie on one side of it: one strictly on each side (a corner on the line counts for
    // neither, so a line through two opposite corners still crosses, one that only grazes a
    // corner does not).
    // A line running exactly along the axis projects onto a point there, every product is 0
    // and the axis separates nothing: the other two axes decide.
    auto crosses = [&](int axis, int i0, int i1, int i2, int i3) {
        if (d.at(axis) != 0.0f && d.at((axis + 1) % 3) == 0.0f && d.at((axis + 2) % 3) == 0.0f)
            return true;
        bool below = false, above = false;
        for (int i : {i0, i1, i2, i3}) {
            below |= c[i].at(axis) < 0.0f;
            above |= c[i].at(axis) > 0.0f;
        }
        return below && above;
    };
    if (!crosses(2, 0, 1, 2, 3)) return 0;
    if (!crosses(1, 2, 3, 4, 5)) return 0;
    if (!crosses(0, 1, 2, 5, 6)) return 0;
    if (!h_info) return 1;

    // The faces turned towards the line's start, tried z, y, x.
    v4 f(q.extract_x() < 0.0f ? -hx : hx, q.extract_y() < 0.0f ? -hy : hy,
         q.extract_z() < 0.0f ? -hz : hz, 0.0f);
    static const int kAxes[3][3] = {{2, 0, 1}, {1, 0, 2}, {0, 2, 1}};
    for (const auto& axes : kAxes) {
        int axis = axes[0], u = axes[1], v = axes[2];
        float da = d.at(axis);
        if (std::fabs(da) < kAxisEpsilon) continue;
        float t = (f.at(axis) - q.at(axis)) / da;
        if (!(t > kFaceNearT && t < kFaceFarT)) continue;
        v4 p = q + d * t;
        if (!(std::fabs(p.at(u)) < std::fabs(f.at(u)) && std::fabs(p.at(v)) < std::fabs(f.at(v))))
            continue;
        h_info->m_pos_local = (p + m_hit_box_offs).xyz1();
        h_info->m_pos_world = m_world_matrix * h_info->m_pos_local;
        h_info->m_pos_parent = m_local_matrix * h_info->m_pos_local;
        v4 normal(0.0f, 0.0f, 0.0f, 0.0f);
        normal.set_at(axis, q.at(axis) < 0.0f ? -1.0f : 1.0f);
        h_info->m_norm_local = normal;
        fill_widget_part(this, h_info);
        h_info->m_is_hit = 1;
        return 1;
    }
    kiv_quv_printf("fail case!!\n");
    return -1;
}

float Widget::CalcDistPointToLine(const v4& point, const v4& cam_p, const v4& touch_p,
                                  HitInfo* h_info) {
    float dist = 0.0f;
    v4 n(1.0f, 1.0f, 1.0f, 1.0f);
    v4 to_b = touch_p - point;
    if (to_b.lensqr().f() > 0.01f) {
        v4 to_a = cam_p - point;
        n = normalize3_or_zero(to_a.cross(to_b).cross(touch_p - cam_p));
        dist = CalcDistPointToPlane(point, cam_p, n, 1);
    }
    if (h_info) {
        UpdateMatrix();
        math::matrix rt = m_world_quat.toMatrix(kQuatTolerance).transpose();
        h_info->m_pos_world = (point + n * dist).xyz1();
        h_info->m_pos_local = (rt * (h_info->m_pos_world - GetWorldPos()).xyz0()).xyz0();
        fill_widget_part(this, h_info);
    }
    return dist;
}

float Widget::CalcDistPointToPlane(const v4& point, const v4& plane_p, const v4& plane_n,
                                   int32_t normalized) {
    v4 n = normalized ? plane_n : normalize3_or_zero(plane_n);
    return dot3(plane_p - point, n);
}

int32_t Widget::CalcHitLineToPlane(const v4& cam_p, const v4& line_p, const v4& plane_p,
                                   const v4& plane_n, HitInfo* h_info) {
    v4 line = line_p - cam_p;
    float den = dot3(line, plane_n);
    if (std::fabs(den) < 0.01f || !h_info) return -1;
    float t = dot3(plane_p - cam_p, plane_n) / den;
    UpdateMatrix();
    math::matrix rt = m_world_quat.toMatrix(kQuatTolerance).transpose();
    h_info->m_pos_world = (cam_p + line * t).xyz1();
    h_info->m_pos_local = (rt * (h_info->m_pos_world - GetWorldPos()).xyz0()).xyz1();
    h_info->m_pos_parent = m_local_matrix * h_info->m_pos_local;
    fill_widget_part(this, h_info);
    return 1;
}

float Widget::CalcDistLineToLine(const v4& p1, const v4& v1, const v4& p2, const v4& v2, v4* pa1,
                                 v4* pa2) {
    v4 w = p1 - p2;
    float a = dot3(v1, v1), b = dot3(v1, v2), c = dot3(v2, v2);
    float d = dot3(v1, w), e = dot3(v2, w);
    float den = b * b - a * c;
    float s = 0.0f, t = 0.0f;
    if (std::fabs(den) >= 0.0001f) {
        s = (d * c - e * b) / den;
        t = (d * b - e * a) / den;
    }
    v4 q1 = p1 + v1 * s, q2 = p2 + v2 * t;
    if (pa1) *pa1 = q1;
    if (pa2) *pa2 = q2;
    return std::sqrt(dot3(q1 - q2, q1 - q2));
}

}  // namespace quv::ui

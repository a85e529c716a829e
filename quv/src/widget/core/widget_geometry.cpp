// The widget transform: matrices by the dirty bits, the core setters and getters of position,
// rotation, scale and size, and the align, origin and anchor offsets they compose.
#include <array>
#include <cstring>
#include <iterator>

#include "widget/core/widget.h"

namespace quv::ui {

namespace {

using math::v4;

const v4 kZero(0, 0, 0, 0);
const math::matrix kIdentity = math::matrix::Identity();
constexpr float kQuatTolerance = 0.0001f;

v4 FlipVector(uint32_t flip) {
    return v4(flip & Widget::AXIS_FLIP_X ? -1.0f : 1.0f, flip & Widget::AXIS_FLIP_Y ? -1.0f : 1.0f,
              flip & Widget::AXIS_FLIP_Z ? -1.0f : 1.0f, 1.0f);
}

math::matrix TranslationBy(const v4& t) {
    return math::matrix::Translation(t);
}

// Bit for bit the identity rotation (every zero positive): x, y, z +0 and w 1.
bool IsExactIdentity(const math::quaternion& q) {
    uint32_t bits[4];
    std::memcpy(bits, &q, sizeof bits);
    return (bits[0] | bits[1] | bits[2]) == 0 && bits[3] == 0x3f800000u;
}

// Bit for bit the identity's first three columns: a matrix that at most translates.
bool HasUnitAxes(const math::matrix& m) {
    return std::memcmp(&m, &kIdentity, 3 * sizeof(v4)) == 0;
}

// frame * local for two matrices with unit axes, bit for bit what the full product gives. Each
// of the first three columns of the product sums its unit column (the products of ones and
// positive zeros are exact) and frame.w times that column's zero; the last column is the
// product's own. True when the result keeps unit axes (frame.w has no infinity or NaN).
bool ComposeTranslations(const math::matrix& frame, const math::matrix& local, math::matrix& out) {
    const v4 lost = frame.w() * v4(0.0f);
    out = math::matrix(kIdentity.x() + lost, kIdentity.y() + lost, kIdentity.z() + lost,
                       frame * local.w());
    return lost == v4(0.0f);
}

math::quaternion FromEulerInOrder(const math::v3& angles, int option) {
    switch (option) {
        case Widget::ROTATE_ORDER_ZYX:
            return math::quaternion::FromEulerAnglesZYX(angles);
        case Widget::ROTATE_ORDER_XYZ:
            return math::quaternion::FromEulerAnglesXYZ(angles);
        default:
            return math::quaternion::FromEulerAnglesYXZ(angles);
    }
}

v4 ToEulerInOrder(const math::quaternion& q, int option) {
    math::matrix m = q.toMatrix(kQuatTolerance);
    math::v3 a;
    switch (option) {
        case Widget::ROTATE_ORDER_ZYX:
            a = m.extractEulerAnglesZYX();
            break;
        case Widget::ROTATE_ORDER_XYZ:
            a = m.extractEulerAnglesXYZ();
            break;
        default:
            a = m.extractEulerAnglesYXZ();
            break;
    }
    return v4(a.extract_x(), a.extract_y(), a.extract_z(), 0.0f);
}

// The orders a widget turns in, as indexes into the tables of unturned results below.
constexpr int kOrders[] = {Widget::ROTATE_ORDER_YXZ, Widget::ROTATE_ORDER_ZYX,
                           Widget::ROTATE_ORDER_XYZ};
int OrderIndex(int option) {
    return option == Widget::ROTATE_ORDER_ZYX ? 1 : option == Widget::ROTATE_ORDER_XYZ ? 2 : 0;
}

// Zero on every axis, of either sign: the signs of zero angles cancel in the products, so all
// eight give the quaternion of plain zeros.
bool IsUnturned(const v4& angles) {
    return angles.extract_x() == 0.0f && angles.extract_y() == 0.0f && angles.extract_z() == 0.0f;
}

// What `convert` gives for each order, in the order of kOrders.
template <class Convert>
auto PerOrder(Convert convert) {
    std::array<decltype(convert(kOrders[0])), std::size(kOrders)> made;
    for (size_t i = 0; i < made.size(); ++i) made[i] = convert(kOrders[i]);
    return made;
}

// An unturned widget's conversions give the same bits every time, so each order's result is
// worked out once, by the conversion itself.
math::quaternion FromEuler(const v4& v, int option) {
    if (IsUnturned(v)) {
        static const auto unturned =
            PerOrder([](int order) { return FromEulerInOrder(kZero.xyz(), order); });
        return unturned[OrderIndex(option)];
    }
    return FromEulerInOrder(v.xyz(), option);
}

v4 ToEuler(const math::quaternion& q, int option) {
    if (IsExactIdentity(q)) {
        static const auto unturned =
            PerOrder([](int order) { return ToEulerInOrder(math::quaternion(), order); });
        return unturned[OrderIndex(option)];
    }
    return ToEulerInOrder(q, option);
}

// One axis of the align and origin formulas: +s/2 on the minus side, -s/2 on the plus side.
float EdgeOffset(uint32_t code, float size, float kept) {
    switch (code) {
        case 0:
            return 0.0f;
        case 1:
            return size * 0.5f;
        case 2:
            return -size * 0.5f;
        default:
            return kept;
    }
}

v4 CodedOffset(const v4& size, const v4& offs, uint32_t ax, uint32_t ay, uint32_t az) {
    if (ax == 0 && ay == 0 && az == 0) return kZero;
    return v4(EdgeOffset(ax, size.extract_x(), offs.extract_x()),
              EdgeOffset(ay, size.extract_y(), offs.extract_y()),
              EdgeOffset(az, size.extract_z(), offs.extract_z()), offs.extract_w());
}

}  // namespace

void Widget::RebuildLocalMatrix() {
    m_local_quat = m_local_quat.unit();
    math::matrix r = m_local_quat.toMatrix(kQuatTolerance);
    v4 t = m_pos * FlipVector(m_axis_flip);
    m_local_matrix = math::matrix(r.x() * m_scale.extract_x(), r.y() * m_scale.extract_y(),
                                  r.z() * m_scale.extract_z(), t.insert_w(1.0f));
    m_local_unit_axes = HasUnitAxes(m_local_matrix);
    m_update_flag = (m_update_flag & ~UPDATE_MATRIX_LOCAL) | UPDATE_DRAW_REGION;
}

void Widget::RebuildWorldMatrix() {
    // The parent's world matrix is read in place where it is the frame itself.
    const math::matrix* frame = &kIdentity;
    bool frame_unit_axes = true;
    math::matrix shifted;
    math::quaternion pq;
    if (m_scene && m_scene != this && m_parent) {
        bool parent_origin = m_anchor_x == ANCHOR_PARENT_ORIGIN &&
                             m_anchor_y == ANCHOR_PARENT_ORIGIN &&
                             m_anchor_z == ANCHOR_PARENT_ORIGIN;
        bool centre = m_anchor_x == 0 && m_anchor_y == 0 && m_anchor_z == 0;
        if (parent_origin) {
            frame = &m_parent->GetWorldMatrix();
            frame_unit_axes = m_parent->m_world_unit_axes;
            if (m_parent->HasOrigin()) {
                shifted = m_parent->GetWorldMatrixOrigin();
                frame = &shifted;
                frame_unit_axes = false;
            }
        } else if (centre) {
            frame = &m_parent->GetWorldMatrix();
            frame_unit_axes = m_parent->m_world_unit_axes;
        } else {
            // The anchor offset follows the parent's size on every world update.
            m_anchor_offs = m_parent->calc_anchor_offset(
                m_parent->GetSize(GET_CURRENT), m_anchor_offs, m_anchor_x, m_anchor_y, m_anchor_z);
            shifted = m_parent->GetWorldMatrix() * TranslationBy(-m_anchor_offs);
            frame = &shifted;
            frame_unit_axes = false;
        }
        pq = m_parent->m_world_quat;
    }
    // Most widgets and their parents are neither turned nor scaled: only the translations
    // compose.
    if (frame_unit_axes && m_local_unit_axes) {
        m_world_unit_axes = ComposeTranslations(*frame, m_local_matrix, m_world_matrix);
    } else {
        m_world_matrix = *frame * m_local_matrix;
        m_world_unit_axes = false;
    }
    // Two rotations held exactly as (0, 0, 0, 1) multiply to exactly that again: the
    // common case of a widget and parents that are not turned.
    if (!IsExactIdentity(pq) || !IsExactIdentity(m_local_quat)) pq = pq * m_local_quat;
    m_world_quat = pq;
    m_update_flag =
        (m_update_flag & ~UPDATE_MATRIX_WORLD) | UPDATE_DRAW_REGION | UPDATE_MATRIX_INVERSE;
}

const math::matrix& Widget::GetWorldInvMatrix() {
    UpdateMatrix();
    // Most world updates are never followed by a hit test, so the inverse waits until asked.
    // Every origin change marks the world matrix, so the origin read here is the one it saw.
    if (m_update_flag & UPDATE_MATRIX_INVERSE) {
        m_inv_world_matrix = HasOrigin()
                                 ? (m_world_matrix * TranslationBy(-m_origin_offs)).inverse()
                                 : m_world_matrix.inverse();
        m_update_flag &= ~UPDATE_MATRIX_INVERSE;
    }
    return m_inv_world_matrix;
}

math::matrix Widget::GetWorldMatrixOrigin() {
    UpdateMatrix();
    if (!m_origin_x && !m_origin_y && !m_origin_z && m_origin_offs == kZero) return m_world_matrix;
    return m_world_matrix * TranslationBy(-m_origin_offs);
}

int32_t Widget::MoveCentre(const v4& p, uint32_t notify_layout) {
    m_pos = p;
    NotifyLayoutDirty(notify_layout);
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
    return 0;
}

int32_t Widget::SetRot_core(const v4& v, int32_t option, uint32_t notify_layout) {
    return SetQuat_core(FromEuler(v, option), notify_layout);
}

int32_t Widget::SetQuat_core(const math::quaternion& q, uint32_t notify_layout) {
    if (q.tov4() == kZero) return -1;
    math::quaternion n = q.unit();
    if (n.tov4() == m_local_quat.tov4()) return 0;
    bool aligned = IsAligned();
    v4 pos = aligned ? GetPos(GET_CURRENT, nullptr, kZero) : kZero;
    m_local_quat = n;
    if (aligned) {
        // The aligned point stays; the centre moves with the turned align offset.
        SetUpdateParam(UPDATE_MATRIX_LOCAL);
        SetPos_core(pos, LAYOUT_FACTOR_POS);
    }
    NotifyLayoutDirty(notify_layout);
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
    return 0;
}

int32_t Widget::SetScale_core(const v4& v, uint32_t notify_layout) {
    v4 s = v.insert_w(0.0f);
    if (s == m_scale) return 0;
    m_scale = s;
    NotifyLayoutDirty(notify_layout);
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
    return 0;
}

v4 Widget::SizeFor(const v4& v) const {
    return v4(m_adjust_x == ADJUST_PARENT ? m_size.extract_x() : v.extract_x(),
              m_adjust_y == ADJUST_PARENT ? m_size.extract_y() : v.extract_y(),
              m_adjust_z == ADJUST_PARENT ? m_size.extract_z() : v.extract_z(), v.extract_w());
}

int32_t Widget::SetSize_core(const v4& v, uint32_t notify_layout) {
    return SetSize_core_force(SizeFor(v), notify_layout);
}

int32_t Widget::SetSize_core_force(const v4& v, uint32_t notify_layout) {
    v4 s = v.insert_w(0.0f);
    if (s == m_size) return 0;
    bool aligned = IsAligned();
    v4 pos = aligned ? GetPos(GET_CURRENT, nullptr, kZero) : kZero;
    m_size = s;
    // A running offset animation is retargeted; the offset itself is left to it.
    if (aligned) {
        if (AnimQueue* q = FindAnim(ANIM_ALIGN)) {
            if (v4* target = q->GetTargetV4(AnimQueue::SLOT_MAIN))
                *target = calc_align_offset(m_size, *target, m_align_x, m_align_y, m_align_z);
        } else {
            m_align_offs = calc_align_offset(m_size, m_align_offs, m_align_x, m_align_y, m_align_z);
            SetPos_core(pos, LAYOUT_FACTOR_POS);
        }
    }
    if (HasOrigin()) {
        if (AnimQueue* q = FindAnim(ANIM_ORIGIN)) {
            if (v4* target = q->GetTargetV4(AnimQueue::SLOT_MAIN))
                *target = calc_origin_offset(m_size, *target, m_origin_x, m_origin_y, m_origin_z);
        } else {
            m_origin_offs =
                calc_origin_offset(m_size, m_origin_offs, m_origin_x, m_origin_y, m_origin_z);
        }
    }
    SetUpdateParam(UPDATE_MATRIX_WORLD);
    NotifyLayoutDirty(notify_layout);
    // Whatever the layout notification, a size change reaches an animator that asks for it.
    if ((m_notify_animator_mode & ANIMATOR_FACTOR_SIZE) && (m_notify_animator_mode & 0xFF00))
        MarkAnimatorDirty();
    UpdateSize();
    return 0;
}

v4 Widget::GetPosGeneral(int32_t opt, Widget* ref, const v4& off_pos) {
    if (opt != GET_CURRENT) {
        v4 a = GetAlignOffsetToRotatedCenter(opt);
        // The last queued target for both selectors.
        v4* t = AnimTarget(ANIM_MOVE, GET_ANIMTARGET);
        return (t ? *t : m_pos) - a;
    }
    UpdateMatrix();
    ref->UpdateMatrix();
    v4 l = off_pos - GetAlignOffsetToCenter(GET_CURRENT);
    v4 flipped = (l * FlipVector(m_axis_flip)).insert_w(1.0f);
    v4 p = ref->GetWorldInvMatrix() * (GetWorldMatrix() * flipped);
    return (p * FlipVector(ref->m_axis_flip)).insert_w(p.extract_w());
}

v4 Widget::GetPosCenterGeneral(int32_t opt, Widget* ref, const v4& off_pos) {
    if (ref) return GetPos(opt, ref, off_pos + GetAlignOffsetToRotatedCenter(opt));
    v4* t = AnimTarget(ANIM_MOVE, opt);
    if (!t) return m_pos;
    return *t + UpdateLocalMatrix() * GetAlignOffsetToCenter(GET_ANIMTARGET);
}

math::quaternion Widget::GetQuat(int32_t opt, Widget* ref, const math::quaternion&) {
    if (opt == GET_CURRENT && ref) {
        UpdateMatrix();
        ref->UpdateMatrix();
        return (ref->m_world_quat.inverse() * m_world_quat).unit();
    }
    return m_local_quat;
}

v4 Widget::GetRot(int32_t opt, Widget* ref, const v4&, int option) {
    if (opt == GET_CURRENT && ref) {
        UpdateMatrix();
        ref->UpdateMatrix();
        return ToEuler(ref->m_world_quat.inverse() * m_world_quat, option);
    }
    return ToEuler(m_local_quat, option);
}

v4 Widget::calc_align_offset(const v4& size, const v4& aoffs, uint32_t ax, uint32_t ay,
                             uint32_t az) {
    return CodedOffset(size, aoffs, ax, ay, az);
}

v4 Widget::calc_origin_offset(const v4& size, const v4& offs, uint32_t ax, uint32_t ay,
                              uint32_t az) {
    return CodedOffset(size, offs, ax, ay, az);
}

v4 Widget::calc_anchor_offset(const v4& size, const v4& offs, uint32_t ax, uint32_t ay,
                              uint32_t az) {
    if ((ax == 0 && ay == 0 && az == 0) ||
        (ax == ANCHOR_PARENT_ORIGIN && ay == ANCHOR_PARENT_ORIGIN && az == ANCHOR_PARENT_ORIGIN))
        return kZero;
    auto axis = [&](uint32_t code, float s, float own_origin, float kept) {
        return code == ANCHOR_PARENT_ORIGIN ? own_origin : EdgeOffset(code, s, kept);
    };
    return v4(axis(ax, size.extract_x(), m_origin_offs.extract_x(), offs.extract_x()),
              axis(ay, size.extract_y(), m_origin_offs.extract_y(), offs.extract_y()),
              axis(az, size.extract_z(), m_origin_offs.extract_z(), offs.extract_z()),
              offs.extract_w());
}

int32_t Widget::SetAlignOffset_core(const v4& offs, uint32_t notify_layout) {
    v4 p = GetPos(GET_CURRENT, nullptr, kZero);
    m_align_offs = offs;
    SetPos_core(p, 0);
    NotifyLayoutDirty(notify_layout);
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
    return 0;
}

int32_t Widget::SetOriginOffset_core(const v4& offs, uint32_t) {
    m_origin_offs = offs;
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
    return 0;
}

int32_t Widget::SetAnchorOffset_core(const v4& offs, uint32_t) {
    m_anchor_offs = offs;
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
    return 0;
}

int32_t Widget::QueueOffsetAnim(uint32_t type, Timer* t, const v4& from, const v4& to,
                                AnimPropertyV4* prop) {
    // Every animation queued before under the key is dropped.
    SetAnimListener(static_cast<int32_t>(type),
                    new AnimListenerV4(t, this, from, to, prop, nullptr, nullptr),
                    TIMER_QUEUE_CLEARALL);
    return 0;
}

int32_t Widget::SetAlign(uint32_t ax, uint32_t ay, uint32_t az, Timer* t) {
    m_align_x = ax & 0xF;
    m_align_y = ay & 0xF;
    m_align_z = az & 0xF;
    v4 o = calc_align_offset(m_size, m_align_offs, ax, ay, az);
    if (!t) {
        KillAnimType(ANIM_ALIGN);
        return SetAlignOffset_core(o, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_ALIGN);
    }
    return QueueOffsetAnim(ANIM_ALIGN, t, GetAlignOffsetToCenter(GET_CURRENT), o,
                           &AnimListener::s_prop_align);
}

int32_t Widget::SetOrigin(uint32_t ax, uint32_t ay, uint32_t az, Timer* t) {
    m_origin_x = ax & 0xF;
    m_origin_y = ay & 0xF;
    m_origin_z = az & 0xF;
    v4 o = calc_origin_offset(m_size, m_origin_offs, ax, ay, az);
    if (!t) {
        KillAnimType(ANIM_ORIGIN);
        m_origin_offs = o;
        SetUpdateParam(UPDATE_MATRIX_LOCAL);
        return 0;
    }
    return QueueOffsetAnim(ANIM_ORIGIN, t, GetOriginOffset(GET_CURRENT), o,
                           &AnimListener::s_prop_origin);
}

int32_t Widget::SetAnchor(uint32_t ax, uint32_t ay, uint32_t az, Timer* t) {
    if (!m_parent) {
        delete t;
        return -1;
    }
    m_anchor_x = ax & 0xF;
    m_anchor_y = ay & 0xF;
    m_anchor_z = az & 0xF;
    v4 o = m_parent->calc_anchor_offset(m_parent->GetSize(GET_CURRENT), m_anchor_offs, ax, ay, az);
    if (!t) {
        KillAnimType(ANIM_ANCHOR);
        m_anchor_offs = o;
        SetUpdateParam(UPDATE_MATRIX_LOCAL);
        return 0;
    }
    return QueueOffsetAnim(ANIM_ANCHOR, t, GetAnchorOffset(GET_CURRENT), o,
                           &AnimListener::s_prop_anchor);
}

int32_t Widget::SetAdjust(uint32_t ax, uint32_t ay, uint32_t az) {
    m_adjust_x = ax & 0xF;
    m_adjust_y = ay & 0xF;
    m_adjust_z = az & 0xF;
    UpdateAdjustSize();
    return 0;
}

void Widget::UpdateAdjustChildSize(Widget* child) {
    if (!child || (!child->m_adjust_x && !child->m_adjust_y && !child->m_adjust_z)) return;
    const v4& c = child->GetSize(GET_CURRENT);
    v4 s(child->m_adjust_x == ADJUST_PARENT ? m_size.extract_x() : c.extract_x(),
         child->m_adjust_y == ADJUST_PARENT ? m_size.extract_y() : c.extract_y(),
         child->m_adjust_z == ADJUST_PARENT ? m_size.extract_z() : c.extract_z(), 0.0f);
    child->SetSize_core_force(s, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_SIZE);
}

}  // namespace quv::ui

namespace quv::ui {

void calc_lookat(math::v4& eye, math::v4& up, math::quaternion& quat) {
    eye = eye.insert_w(0.0f);
    up = up.insert_w(0.0f);
    math::v3 e = eye.xyz(), u = up.xyz();
    if (e.len().f() == 0.0f) return;
    math::v3 z = e.unit();
    math::v3 xc = u.cross(z);
    if (xc.len().f() == 0.0f) return;  // up along the direction: no plane to turn in
    math::v3 x = xc.unit();
    math::v3 y = z.cross(x);
    math::matrix m(math::v4(x.extract_x(), x.extract_y(), x.extract_z(), 0),
                   math::v4(y.extract_x(), y.extract_y(), y.extract_z(), 0),
                   math::v4(z.extract_x(), z.extract_y(), z.extract_z(), 0), math::v4(0, 0, 0, 1));
    quat = math::quaternion(m);
}

int32_t Widget::SetPosCenter(const math::v4& v) {
    return SetPos(v - GetAlignOffsetToRotatedCenter(GET_CURRENT), nullptr, ANIM_MOVE, 0, 0.0f,
                  nullptr, nullptr);
}

int32_t Widget::LookAt(const math::v4& ref_pos, const math::v4& up_pos) {
    math::v4 eye = ref_pos - m_pos;
    math::v4 up = up_pos.extract_w() == -1.0f ? math::v4(0, 1, 0, 0) : up_pos - m_pos;
    calc_lookat(eye, up, m_local_quat);
    KillAnimType(ANIM_ROT);
    KillAnimType(ANIM_QUAT);
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
    return 0;
}

int32_t Widget::LookAt(Widget* ref, const math::v4& off, Widget* ref_up, const math::v4& off2) {
    if (!ref) return -1;
    math::v4 eye = ref->GetPos(GET_CURRENT, m_parent, off) - m_pos;
    math::v4 up =
        ref_up ? ref_up->GetPos(GET_CURRENT, m_parent, off2) - m_pos : math::v4(0, 1, 0, 0);
    calc_lookat(eye, up, m_local_quat);
    KillAnimType(ANIM_ROT);
    KillAnimType(ANIM_QUAT);
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
    return 0;
}

int32_t Widget::SetPosture(const math::v4& eye2, const math::v4& up2, Widget* ref) {
    math::v4 eye = eye2, up = up2;
    if (ref) {
        UpdateMatrix();
        math::matrix m = (m_world_quat.inverse() * ref->m_world_quat).toMatrix(0.0001f);
        eye = m * eye2;
        up = m * up2;
    }
    calc_lookat(eye, up, m_local_quat);
    KillAnimType(ANIM_ROT);
    KillAnimType(ANIM_QUAT);
    SetUpdateParam(UPDATE_MATRIX_LOCAL);
    return 0;
}

}  // namespace quv::ui

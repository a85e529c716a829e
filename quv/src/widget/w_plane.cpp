// The plane widget.
#include "widget/w_plane.h"

#include <cmath>
#include <new>

namespace quv::ui {

using math::v3;
using math::v4;

// Draws one rectangle through a PlaneObj that the widget owns and settles, per axis, which of the
// two gives the size. UpdateSize pushes the widget's size into the object on none and parent axes;
// UpdateAdjustSize pulls the object's extent into the widget on content axes. Update lays the
// object out before that refit, and OnDraw passes it the world matrix and the faded colour.
const char* const Plane::m_widget_type = "plane";

namespace {
// Sets the size without running the plane's own adjust pass again.
constexpr uint32_t kAdjustSizeNotify = 0xFF02;
bool FollowsWidget(uint32_t adjust) {
    return adjust == Widget::ADJUST_NONE || adjust == Widget::ADJUST_PARENT;
}
bool FollowsContent(uint32_t adjust) {
    return adjust == Widget::ADJUST_CONTENT || adjust == Widget::ADJUST_CONTENT_ASPECT;
}
}  // namespace

Plane::Plane(Widget* parent, CreateParam* param)
    : Widget(parent, param), m_planeobj(new graph::PlaneObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE)) {
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    // A virtual call in a constructor stays in this class, so a derived override of UpdateSize
    // does not run here.
    UpdateSize();
}

Plane::~Plane() {
    // Members are destroyed after this body, so m_planeobj still exists for the call.
    SetTexture(graph::SurfacePtr(), OBJ_PLANE, 0);
}

graph::DrawObj* Plane::GetDrawObj(int obj) {
    return obj == OBJ_PLANE ? m_planeobj.get() : nullptr;
}

uint32_t Plane::CheckState() {
    // Later states pass through. While preparing, ready is reported once the object has finished,
    // without writing m_state.
    if (m_state != STATE_INIT && m_state != STATE_PREPARE) return m_state;
    return m_planeobj->IsPrepare() ? m_state : static_cast<uint32_t>(STATE_READY);
}

void Plane::UpdateSize() {
    const v3 obj_size = m_planeobj->GetSize(), obj_pos = m_planeobj->GetPos();
    const uint32_t adjust[3] = {m_adjust_x, m_adjust_y, m_adjust_z};
    float size[3], pos[3];
    for (int axis = 0; axis < 3; ++axis) {
        const bool follow = FollowsWidget(adjust[axis]);
        size[axis] = follow ? m_size.at(axis) : obj_size.mVec[axis];
        pos[axis] = follow ? 0.0f : obj_pos.mVec[axis];
    }
    m_planeobj->SetSize(v3(size[0], size[1], size[2]));
    m_planeobj->SetPos(v3(pos[0], pos[1], pos[2]));
}

void Plane::UpdateAdjustSize() {
    if (m_adjust_x == ADJUST_NONE && m_adjust_y == ADJUST_NONE && m_adjust_z == ADJUST_NONE) return;
    const uint32_t adjust[3] = {m_adjust_x, m_adjust_y, m_adjust_z};
    const v3 trans = m_planeobj->GetTrans(), scale = m_planeobj->GetScale();
    v4 size = m_size;
    // The picture can sit off centre, so the size is twice the distance to its farther edge:
    // translation -10 and scale 100 give 2 * (10 + 50) = 120.
    for (int axis = 0; axis < 3; ++axis)
        if (FollowsContent(adjust[axis]))
            size.set_at(axis, 2.0f * (std::fabs(trans.mVec[axis]) + scale.mVec[axis] * 0.5f));
    if (!(size == m_size)) SetSize_core(size, kAdjustSizeNotify);
}

void Plane::Update() {
    // The draw object's layout comes first, so that the widget can follow its picture.
    m_planeobj->Update();
    if (m_planeobj->IsDirty()) UpdateAdjustSize();
}

void Plane::OnDraw(graph::DrawInfo& info) {
    v4 color = m_color;
    // The fades scale a copy, so m_color keeps its alpha: 0.8 with both fades at 0.5 draws at 0.2.
    color.set_at(3, color.at(3) * m_meta_a_sum * m_show_a_sum);
    m_planeobj->OnDraw(GetWorldMatrix(), color, info);
}

int Plane::SetTexture(const graph::SurfacePtr& surface, int obj, unsigned index) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    // Comes after the null check, so an unknown object number leaves the state alone; an empty
    // surface restarts preparing too.
    ChangeState(STATE_PREPARE, -1);
    o->SetTexture(surface, index);
    return 0;
}

int Plane::GetTexture(graph::SurfacePtr& surface, int obj, unsigned index) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->GetTexture(surface, index);
    return 0;
}

Widget* FactoryPlane(Widget* parent) {
    return new (std::nothrow) Plane(parent, nullptr);
}

}  // namespace quv::ui

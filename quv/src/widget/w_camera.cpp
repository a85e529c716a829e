// The camera of a scene.
#include "widget/w_camera.h"

#include <algorithm>
#include <cmath>

#include "graphics/arl/gxm/arl_instance.h"
#include "widget/screen.h"
#include "widget/w_scene.h"

namespace quv::ui {

using math::matrix;
using math::v4;

// Sets up the view of a scene and walks its widget tree to draw it. UpdateParams derives the
// projection from screen size and focus distance, and Setup builds the view matrix from the
// camera's posture and loads both. sort_and_draw comes after Setup, since the walk uses the
// inverse matrix made there. The walk hands out depth numbers through DrawInfo, and the clip
// rectangles it meets go through a shared stack and are queued as scissor commands at those
// depths.
const char* const Camera::m_widget_type = "camera";

namespace {
Scene* SceneOf(Widget* w) {
    Widget* s = w ? w->GetScene() : nullptr;
    return s && s->IsInherit(Scene::TypeName()) ? static_cast<Scene*>(s) : nullptr;
}
bool IsCamera(const Widget* w) {
    // Compares the type name itself, so a derived class that reports its own name does not count
    // as a camera.
    return w && w->GetTypeName() == Camera::TypeName();
}
constexpr float kMinShowAlpha = 0.02f;
// A depth of its own past every depth handed out so far.
void Bump(graph::DrawInfo& info) {
    // With the current depth at 3 and the peak at 7, both become 8.
    info.m_depth_peak += 1;
    info.m_depth_curr = info.m_depth_peak;
}
}  // namespace

RollListener::RollListener(Timer* t, Widget* camera, float from, float to)
    : AnimListenerF1(t, camera, from, to, nullptr, nullptr, nullptr) {
    m_type = Camera::ANIM_ROLL;
    m_semantic = SEMANTIC_FLOAT;
    m_flags = FLAG_NONE;
}

void RollListener::OnTick(void*, void*) {
    if (IsKilled() || !m_timer) return;
    auto* cam = static_cast<Camera*>(m_widget);
    // The start value is read again at the first tick, so an animation that had to wait begins at
    // the roll then in force and does not jump.
    if (m_timer->IsFirstTick()) m_anim_data[0] = cam->m_scr_roll;
    const float r = m_timer->GetValue();
    cam->SetRollScreen_core(m_anim_data[1] * r + m_anim_data[0] * (1.0f - r));
}

std::vector<ClipRect>& Camera::ClipRects() {
    // One stack serves all cameras, so each clip begin needs its matching end before another
    // camera draws.
    static std::vector<ClipRect> stack;
    return stack;
}

Camera::Camera(Widget* parent, CreateParam* param) : Widget(parent, param) {
    m_event_enable = 0;
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_PASSTHROUGH;
    m_hit_detect_b_mode = HIT_DETECT_PASSTHROUGH;
    m_enable_debugfocus = false;
    if (parent) {
        // The newest camera takes the place of the one the scene had.
        if (Scene* scene = SceneOf(this)) scene->SetCamera(this);
        UpdateParams();
    }
    SetAnchor(ANCHOR_CENTER, ANCHOR_CENTER, ANCHOR_CENTER);
    m_parent_protected = true;
}

Camera::~Camera() {
    if (Scene* scene = SceneOf(this))
        if (scene->GetCamera() == this) scene->SetCamera(nullptr);
}

void Camera::SetViewScreen(float w, float h, float d) {
    m_scr_w = w;
    m_scr_h = h;
    if (d > 0) m_focus_dist = d;
    UpdateParams();
}

void Camera::SetViewScreenAdjustDist(float w, float h) {
    m_scr_w = w;
    m_scr_h = h;
    m_focus_dist = 2.0f * w;
    SetPos(v4(0, 0, m_focus_dist, 0), nullptr, ANIM_MOVE);
    LookAt(GetScene(), v4(0, 0, 0, 0), nullptr, v4(0, 0, 0, 0));
    UpdateParams();
}

void Camera::UpdateParams() {
    // A camera made before its scene fits it keeps the 960 x 544 start until it has a
    // screen size and focus distance.
    if (!(m_scr_w > 0) || !(m_scr_h > 0) || !(m_focus_dist > 0)) return;
    // A plane at the focus distance fills the screen exactly. A width of 960 gives a distance of
    // 1920 in SetViewScreenAdjustDist, and with a height of 544 the tangent is 272 / 1920, about
    // 0.142.
    m_fov_tan = (m_scr_h * 0.5f) / m_focus_dist;
    const float a = std::atan(m_fov_tan);
    const float t = std::tan(a * 2.0f * 0.5f);
    const float top = m_near_z * t;
    const float right = (m_scr_w / m_scr_h) * top;
    m_proj_mat = matrix::Frustum(-right, right, -top, top, m_near_z, m_far_z);
    const float q = (m_scr_w * 128.0f) / (m_fov_tan * 128.0f * 2.0f);
    // For 960 x 544 at distance 1920, q is about 3388 and its base-2 logarithm about 11.73; times
    // 16 and cut towards zero, the result is -187.
    m_mipbase = static_cast<int>(-(std::log(q) / std::log(2.0f)) * 16.0f);
}

int Camera::Setup(Screen* scr) {
    if (IsDestroy() || !scr) return -1;
    const bool gpu = graph::arl::HasInstance();
    if (gpu) {
        graph::arl::ArlInstance& gl = graph::arl::Gl();
        graph::arl::cached_states& c = gl.m_cached;
        if (m_cam_draw_order == DRAW_ORDER_ZSORT) {
            kivGxmSetFrontDepthFunc(gl.GetRawContext(), c.m_front_depth_func);
            kivGxmSetBackDepthFunc(gl.GetRawContext(), c.m_back_depth_func);
            c.m_depth_test_enabled = true;
        } else {
            // With a depth test that passes everywhere, the order of drawing alone decides what
            // covers what.
            c.m_front_depth_func = graph::arl::DEPTH_ALWAYS;
            c.m_back_depth_func = graph::arl::DEPTH_ALWAYS;
            kivGxmSetFrontDepthFunc(gl.GetRawContext(), graph::arl::DEPTH_ALWAYS);
            kivGxmSetBackDepthFunc(gl.GetRawContext(), graph::arl::DEPTH_ALWAYS);
            c.m_depth_test_enabled = false;
        }
    }
    if (m_cam_draw_order == DRAW_ORDER_ZSORT) m_update_zlist = true;

    // The camera looks along its negative z.
    m_cam_mat = UpdateMatrix();
    // Two axes are negated together, which is a half turn and not a mirror image.
    m_cam_mat[0] = -m_cam_mat[0];
    m_cam_mat[2] = -m_cam_mat[2];
    // The roll has to go in before the inverse is taken, or the view matrix would miss it.
    if (m_scr_roll != 0.0f) m_cam_mat = matrix::RotationZ(m_scr_roll) * m_cam_mat;
    m_cam_mat_inv = m_cam_mat.inverse();
    // A zero viewport side gives the factor 1 and avoids a division by zero; 480 over 960 gives
    // 0.5.
    const float sx = scr->vp_w ? static_cast<float>(scr->sp_w) / static_cast<float>(scr->vp_w) : 1;
    const float sy = scr->vp_h ? static_cast<float>(scr->sp_h) / static_cast<float>(scr->vp_h) : 1;
    m_cam_mat_inv[0] = m_cam_mat_inv[0] * sx;
    m_cam_mat_inv[1] = m_cam_mat_inv[1] * sy;
    if (gpu) {
        graph::arl::ArlInstance& gl = graph::arl::Gl();
        gl.ProjectionMatrix().Load(m_proj_mat);
        gl.ViewMatrix().Load(m_cam_mat_inv);
        gl.ModelMatrix().LoadIdentity();
    }
    return 0;
}

void Camera::sort_and_draw(graph::Light* light) {
    graph::DrawInfo info;
    info.m_light = light;
    if (Widget* root = GetScene()) sort_objs(root, info, DRAW_ORDER_SIBLINGS_FIRST);
    m_update_zlist = false;
}

// Inline: the walk runs it twice for every widget of the frame.
inline void Camera::add_obj(Widget* root, graph::DrawInfo& info) {
    if (root->IsDestroy()) return;
    const v4 p = root->GetWorldPos();
    const v4& s = root->m_size;
    // Tests the widget's box against fixed bounds around the world origin, whatever the camera's
    // position. Only the widget itself is left out; sort_objs still visits its children.
    if (std::fabs(p.extract_x()) - s.extract_x() / 2 < kCullHalfWidth &&
        std::fabs(p.extract_y()) - s.extract_y() / 2 < kCullHalfHeight)
        root->OnDraw(info);
}

bool Camera::sort_objs(Widget* root, graph::DrawInfo& info, DrawOrder order) {
    auto visible = [root] { return root->m_show_a_sum >= kMinShowAlpha; };
    // Leaves before the children are walked, so a widget below the limit hides its whole subtree.
    if (!visible()) return false;
    bool clipped = false;
    bool bumped = false;
    if (root->m_clip) {
        clipped = true;
        // In this order the current depth is shared with siblings, so the clip start needs a new
        // one. The second step below puts the content after the scissor.
        if (order == DRAW_ORDER_SIBLINGS_FIRST) Bump(info);
        AddClipNode(root, info, node::MODE_CLIP_BEGIN);
        Bump(info);
        bumped = true;
    }
    if (order == DRAW_ORDER_SIBLINGS_FIRST && root->m_draw_order == DRAW_ORDER_CHILDREN_FIRST) {
        // The changed order is passed down, so it holds for the whole subtree.
        order = DRAW_ORDER_CHILDREN_FIRST;
        if (!bumped) Bump(info);
    }
    if (root->m_behind_children && visible()) {
        add_obj(root, info);
        if (order == DRAW_ORDER_CHILDREN_FIRST) Bump(info);
    }
    if (!root->m_children.empty() && visible() && sort_children(root, info, order)) clipped = true;
    if (!root->m_behind_children && visible()) {
        add_obj(root, info);
        if (order == DRAW_ORDER_CHILDREN_FIRST) Bump(info);
    }
    if (root->m_clip && visible()) {
        if (order == DRAW_ORDER_SIBLINGS_FIRST) Bump(info);
        AddClipNode(root, info, node::MODE_CLIP_END);
        Bump(info);
    }
    return clipped;
}

// Out of line: a widget without children then saves fewer registers on the way in.
[[gnu::noinline]] bool Camera::sort_children(Widget* root, graph::DrawInfo& info, DrawOrder order) {
    graph::DrawInfo sub = info;
    sub.m_depth_sibling = 0;
    if (order == DRAW_ORDER_SIBLINGS_FIRST) {
        // With the current depth at 4 and the peak at 6, the children start at 5 and the peak
        // stays 6. Siblings may share that depth and are told apart by m_depth_sibling.
        sub.m_depth_curr = info.m_depth_curr + 1;
        sub.m_depth_peak = std::max(sub.m_depth_curr, info.m_depth_peak);
    }
    bool clipped = false;
    for (Widget* child : root->m_children) {
        sub.m_depth_obj = 0;
        if (sort_objs(child, sub, order)) clipped = true;
        sub.m_depth_sibling += 1;
    }
    // Copied back in both orders, so the next step of the parent lies past every depth used below
    // it.
    info.m_depth_peak = sub.m_depth_peak;
    // Moves the parent past the scissor commands of its children, so that they do not cut what it
    // draws next.
    if (clipped) Bump(info);
    if (order == DRAW_ORDER_CHILDREN_FIRST) info.m_depth_curr = sub.m_depth_curr;
    return clipped;
}

void Camera::AddClipNode(Widget* w, graph::DrawInfo& info, node::Mode mode) {
    if (w->IsDestroy()) return;
    const v4 view = m_cam_mat_inv * w->GetWorldPos().xyz1();
    const node n{w, view.extract_z(), mode, info};
    if (mode == node::MODE_CLIP_BEGIN)
        PushClip(n);
    else if (mode == node::MODE_CLIP_END)
        PopClip(n);
}

namespace {
float Finite(float v) {
    return std::isnan(v) ? 0.0f : v;
}
}  // namespace

void Camera::PushClip(const node& n) {
    Scene* scene = SceneOf(this);
    Screen* scr = scene ? scene->GetScreen() : nullptr;
    if (!scr || !scr->vp_w || !scr->vp_h) return;
    const float vw = static_cast<float>(scr->vp_w), vh = static_cast<float>(scr->vp_h);
    const float SW = static_cast<float>(scr->sp_w), SH = static_cast<float>(scr->sp_h);
    const v4 p = n.obj->GetWorldPos();
    const float x = p.extract_x(), y = p.extract_y(), z = p.extract_z();
    const float w = n.obj->m_size.extract_x(), h = n.obj->m_size.extract_y();
    const float cz = GetWorldPos().extract_z();
    // Perspective scale: 1 for a widget at the focus distance and 2 at half of it. A widget level
    // with the camera gets 0 instead of a division by zero.
    const float k = cz != z ? m_focus_dist / (cz - z) : 0.0f;
    float left = (vw / 2 + (x - w / 2) * k) * (SW / vw);
    float right = (vw / 2 + (x + w / 2) * k) * (SW / vw);
    float bottom = (vh / 2 + (y - h / 2) * k) * (SH / vh);
    float top = (vh / 2 + (y + h / 2) * k) * (SH / vh);
    std::vector<ClipRect>& stack = ClipRects();
    // An inner clip is cut to the outer one, so nesting can only shrink the visible area.
    if (!stack.empty()) {
        const ClipRect& t = stack.back();
        left = std::max(left, float(t.x));
        right = std::min(right, float(t.x + t.w));
        bottom = std::max(bottom, float(t.y));
        top = std::min(top, float(t.y + t.h));
    }
    left = std::clamp(Finite(left), 0.0f, SW);
    // The left edge is clamped first because it is the lower bound here. If the clips do not
    // overlap, say left 700 and right 500, right becomes 700 and the width is 0.
    right = std::clamp(Finite(right), left, SW);
    bottom = std::clamp(Finite(bottom), 0.0f, SH);
    top = std::clamp(Finite(top), bottom, SH);
    const ClipRect r{static_cast<int32_t>(left), static_cast<int32_t>(bottom),
                     static_cast<int32_t>(right - left), static_cast<int32_t>(top - bottom)};
    // An empty rectangle is pushed as well, so that PopClip removes the entry that belongs to its
    // widget.
    stack.push_back(r);
    SetScissor(r, n.info);
}

void Camera::PopClip(const node& n) {
    std::vector<ClipRect>& stack = ClipRects();
    if (!stack.empty()) stack.pop_back();
    // Returns to the enclosing clip or, with none left, to the full screen rectangle.
    if (!stack.empty()) {
        SetScissor(stack.back(), n.info);
        return;
    }
    Scene* scene = SceneOf(this);
    if (Screen* scr = scene ? scene->GetScreen() : nullptr)
        SetScissor({scr->sp_x, scr->sp_y, scr->sp_w, scr->sp_h}, n.info);
}

void Camera::SetScissor(const ClipRect& rect, const graph::DrawInfo& info) {
    graph::RenderStage* stage = graph::g_renderstage;
    if (!stage) return;
    graph::SortKey key;
    // The depth fills the bits from 20 upwards, so depth 3 gives 0x300000. The scissor is queued
    // and takes its place among the draws by this key.
    key._data2 = static_cast<uint32_t>(info.m_depth_curr) * 0x100000u;
    stage->Add(key, &Camera::DrawScissor, DrawScissorArg{rect});
}

void Camera::DrawScissor(DrawScissorArg* arg) {
    // Runs when the stage plays its queue; the rectangle travels in the argument because the stack
    // has moved on by then.
    if (graph::arl::HasInstance())
        graph::arl::Gl().Scissor(arg->rect.x, arg->rect.y, arg->rect.w, arg->rect.h);
}

float Camera::ReduceRoll(float roll) {
    float n = std::floor(roll / kTwoPi);
    // Rounds towards zero for negative rolls, so the sign is kept: -7 becomes about -0.72, not
    // 5.57.
    if (n < 0) n += 1;
    return roll - n * kTwoPi;
}

void Camera::SetRollScreen_core(float roll) {
    if (roll >= kTwoPi || roll <= -kTwoPi) roll = ReduceRoll(roll);
    m_scr_roll = roll;
}

float Camera::GetRollScreen(int opt) {
    if (opt == GET_CURRENT) return m_scr_roll;
    AnimQueue* q = FindAnim(static_cast<int32_t>(ANIM_ROLL));
    AnimQueueBase* main = q ? q->m_queue[AnimQueue::SLOT_MAIN] : nullptr;
    if (!main) return m_scr_roll;
    // Searches from the newest entry back, so the target of the latest live roll animation wins;
    // without one, the current roll is the answer.
    for (auto it = main->m_list.rbegin(); it != main->m_list.rend(); ++it) {
        auto* al = static_cast<AnimListener*>(*it);
        if (al && !al->IsKilled() && al->m_type == ANIM_ROLL && al->GetTargetF())
            return ReduceRoll(*al->GetTargetF());
    }
    return m_scr_roll;
}

void Camera::SetRollScreen(float roll, Timer* t) {
    if (!t) {
        // A running animation is stopped first, or its next tick would overwrite the value set
        // here.
        KillAnimType(static_cast<int32_t>(ANIM_ROLL));
        SetRollScreen_core(roll);
        return;
    }
    const float c = GetRollScreen(1);
    float target = roll;
    // Takes the shorter way round, measured from where a running animation will end. From 0.2 to
    // 6.0 the direct way is 5.8, so the target becomes about -0.28, only 0.48 away.
    if (std::fabs(roll - c) > std::fabs(roll - kTwoPi - c))
        target = roll - kTwoPi;
    else if (std::fabs(roll - c) > std::fabs(roll + kTwoPi - c))
        target = roll + kTwoPi;
    SetAnimListener(static_cast<int32_t>(ANIM_ROLL), new RollListener(t, this, m_scr_roll, target),
                    1);
}

int Camera::SyncViewScreen(Camera* other) {
    if (!IsCamera(other)) return -1;
    m_scr_w = other->m_scr_w;
    m_scr_h = other->m_scr_h;
    // A camera without a focus distance yet leaves this one's distance as it is.
    if (other->m_focus_dist > 0) m_focus_dist = other->m_focus_dist;
    UpdateParams();
    return 0;
}

int Camera::SyncPosture(Camera* other) {
    if (!IsCamera(other)) return -1;
    // Copies the posture of this moment, not the end of a running animation; the null timers apply
    // it at once.
    SetPos(other->GetPos(GET_CURRENT, nullptr, v4(0, 0, 0, 0)), nullptr, ANIM_MOVE);
    SetRot(other->GetRot(GET_CURRENT, nullptr, v4(0, 0, 0, 0), 0), 0, nullptr, ANIM_ROT);
    SetRollScreen(other->m_scr_roll, nullptr);
    return 0;
}

}  // namespace quv::ui

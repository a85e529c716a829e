// The view of a scene: projection from screen size and focus distance, the view matrix with
// the screen roll, the per-frame walk that collects the widgets' draw calls in tree order, and
// scissor clipping of clipping subtrees.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/drawobj/drawobj.h"
#include "widget/core/anim_listener.h"
#include "widget/core/widget.h"

namespace quv::ui {

class Screen;

struct ClipRect {
    int32_t x, y, w, h;
};

// Turns a camera's screen roll from a start angle to a target angle.
class RollListener : public AnimListenerF1 {
public:
    RollListener(Timer* t, Widget* camera, float from, float to);
    void OnTick(void* data1, void* data2) override;
};

class Camera : public Widget {
public:
    enum : uint32_t { ANIM_ROLL = 0x1000C };
    enum : int32_t { DRAW_ORDER_ZSORT = 0, DRAW_ORDER_TABLE = 1 };
    // The float nearest 2 pi, the period of the screen roll.
    static constexpr float kTwoPi = 6.2831855f;
    // The world rectangle around the origin that visible widgets reach into.
    static constexpr float kCullHalfWidth = 576.0f;
    static constexpr float kCullHalfHeight = 326.40002f;

    struct node {
        enum Mode { MODE_DRAW = 0, MODE_CLIP_BEGIN = 1, MODE_CLIP_END = 2 };
        Widget* obj;
        float z;
        Mode mode;
        graph::DrawInfo info;
    };
    struct DrawScissorArg {
        ClipRect rect;
    };

    Camera(Widget* parent, CreateParam* param);
    ~Camera() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    // A non-positive `d` keeps the focus distance.
    void SetViewScreen(float w, float h, float d);
    // Focus distance 2 w; the camera moves to (0, 0, 2 w) looking at its scene's origin.
    void SetViewScreenAdjustDist(float w, float h);
    // Projection and mip base; nothing until the screen size and focus distance are positive.
    void UpdateParams();
    int Setup(Screen* scr);
    void sort_and_draw(graph::Light* light);

    void SetRollScreen(float roll, Timer* t);
    float GetRollScreen(int opt);
    void SetRollScreen_core(float roll);
    // Reduces an angle into (-2 pi, 2 pi) by whole turns.
    static float ReduceRoll(float roll);

    int SyncViewScreen(Camera* other);
    int SyncPosture(Camera* other);

    void AddClipNode(Widget* clip_ref_widget, graph::DrawInfo& info, node::Mode mode);
    void PushClip(const node& n);
    void PopClip(const node& n);
    void SetScissor(const ClipRect& rect, const graph::DrawInfo& info);
    static void DrawScissor(DrawScissorArg* arg);
    static const std::vector<ClipRect>& ClipStack() { return ClipRects(); }

    float GetScreenWidth() const { return m_scr_w; }
    float GetScreenHeight() const { return m_scr_h; }
    float GetFocusDist() const { return m_focus_dist; }
    float GetFovTan() const { return m_fov_tan; }
    int GetMipBase() const { return m_mipbase; }
    const math::matrix& GetProjMatrix() const { return m_proj_mat; }
    const math::matrix& GetCamMatrix() const { return m_cam_mat; }
    const math::matrix& GetViewMatrix() const { return m_cam_mat_inv; }
    void SetDrawOrder(int order) { m_cam_draw_order = order; }

    float m_scr_roll = 0.0f;
    float m_scr_w = 960.0f;
    float m_scr_h = 544.0f;
    float m_focus_dist = 0.0f;
    float m_fov_tan = 0.0f;
    float m_near_z = 100.0f;
    float m_far_z = 10000.0f;
    math::matrix m_cam_mat = math::matrix::Identity();
    math::matrix m_cam_mat_inv = math::matrix::Identity();
    math::matrix m_proj_mat = math::matrix::Identity();
    int m_cam_draw_order = DRAW_ORDER_TABLE;
    bool m_update_zlist = true;
    int m_mipbase = 10;
    int m_mipoffs = 0;

protected:
    static const char* const m_widget_type;

private:
    static std::vector<ClipRect>& ClipRects();
    // Collects `root` and its subtree; true when a clip region was opened at or below it.
    bool sort_objs(Widget* root, graph::DrawInfo& info, DrawOrder draw_order);
    void add_obj(Widget* root, graph::DrawInfo& info);
    // The children of `root` in order; true when one of them opened a clip region.
    bool sort_children(Widget* root, graph::DrawInfo& info, DrawOrder order);
};

}  // namespace quv::ui

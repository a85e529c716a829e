// The environment's per-slot and per-record data: touch, hit, drag, grab, focus, modal and
// resolution records.
#pragma once

#include <cstdint>

#include "math/hux/quaternion.h"
#include "math/vector.h"
#include "toplevel/idparam.h"

namespace quv::ui {

class Widget;

struct TouchInfo {
    TouchInfo() { clear(); }
    void clear() { *this = TouchInfo(Zero{}); }

    math::v4 m_pos_camera, m_pos_world, m_scr_center, m_scr_normal;
    float m_pos_scr_x, m_pos_scr_y, m_pos_scr_force;
    uint32_t m_event_type;

private:
    struct Zero {};
    explicit TouchInfo(Zero)
        : m_pos_camera(0, 0, 0, 0),
          m_pos_world(0, 0, 0, 0),
          m_scr_center(0, 0, 0, 0),
          m_scr_normal(0, 0, 0, 0),
          m_pos_scr_x(0),
          m_pos_scr_y(0),
          m_pos_scr_force(0),
          m_event_type(0) {}
};

struct HitInfo {
    HitInfo() { clear(); }
    // All zero but the quaternion, the identity.
    void clear() {
        zero();
        m_quat_widget = math::quaternion();
    }
    // All zero, the quaternion included.
    void zero();

    math::v4 m_pos_world, m_pos_local, m_pos_parent, m_norm_local, m_pos_widget;
    math::quaternion m_quat_widget;
    math::v4 m_size_widget, m_align_widget;
    uint32_t m_is_hit;
    uint32_t m_hit_id;  // the touch slot
    Widget* m_widget;
};

// A finger's drag record.
struct DragInfo {
    DragInfo() { reset(); }
    void reset() {
        m_normal = math::v4(0, 0, 1, 0);
        m_point = math::v4(0, 0, 0, 1);
        m_min = math::v4(0, 0, 0, 0);
        m_max = math::v4(10, 10, 10, 0);
    }
    math::v4 m_normal, m_point, m_min, m_max;
};

struct GrabInfo {
    GrabInfo() { reset(); }
    ~GrabInfo() { reset(); }
    void reset();

    uint32_t m_touch_binded;  // bit set of the touch slots bound to the grab
    int32_t m_touch1_id, m_touch2_id;
    TouchInfo m_touch1_info, m_touch2_info;
    HitInfo m_hit1_info, m_hit2_info;
    DragInfo m_drag1_info, m_drag2_info;
    math::v4 m_pinch_vec, m_pinch_eye, m_pinch_up, m_pinch_rot, m_pinch_vecrot, m_pinch_size;
    math::quaternion m_pinch_quat;
    Widget* m_grabbed_widget;
    uint32_t m_grab_num_curr;
};

struct FocusInfo {
    enum { MAX_HISTORIES = 5 };
    struct History {
        Widget* src;
        Widget* dst;
        uint32_t key_code;
    };

    void Show() { focus_visible = true; }
    // Clears the visible flag and fades the highlight plane out.
    void Hide();
    void AddFocusHistory(Widget* src, Widget* dst, uint32_t key_code);
    void RemoveFocusHistory(Widget* w);
    // The widget the move to `dst` came from, for a key in the opposite direction.
    Widget* FindFocusHistory(Widget* dst, uint32_t key_code);

    Widget* focus_view = nullptr;
    Widget* focused_widget = nullptr;
    Widget* focused_scene = nullptr;
    math::v4 focus_pos = math::v4(0, 0, 0, 0);
    math::v4 focus_size = math::v4(0, 0, 0, 0);
    bool focus_visible = false;
    History m_histories[MAX_HISTORIES] = {};
    uint32_t m_num_histories = 0;
};

enum ModalType : int32_t {
    MODAL_INVALID_OUTSIDE = 0,
    MODAL_VALID_OUTSIDE = 1,
    MODAL_TYPE_MAX = 2,
};

struct ModalInfo {
    Widget* m_widget;
    int32_t m_type;
    int32_t m_entry;
    uint32_t m_index_scene;
    uint32_t m_index_widget;
};

struct ResolutionInfo {
    uint32_t m_id, m_type;
    IDParam m_param_id, m_param_type;
    float m_roll;
    int32_t m_screen_w, m_screen_h, m_virtual_w, m_virtual_h;
    int32_t m_vp_x, m_vp_y, m_vp_w, m_vp_h, m_rolled_w, m_rolled_h;
};

struct ResolutionAct {
    uint32_t m_id;
    uint32_t m_act_roll;
    uint32_t m_act_morph;
};

struct RestructInfo {
    int32_t m_order;
    Widget* m_new_scene;
    Widget* m_tgt_scene;
};

}  // namespace quv::ui

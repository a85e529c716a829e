// Animations of a widget's draw objects (their properties and a plane's texture frames), and
// the widget's animator.
#include "graphics/drawobj/plane_obj.h"
#include "widget/core/widget.h"

namespace quv::ui {

int32_t Widget::SetObjAnim(int32_t obj_id, int32_t type, const math::v4& val, Timer* t,
                           int32_t option) {
    graph::DrawObj* obj = GetDrawObj(obj_id);
    if (!obj) return -1;
    AnimPropertyV4* prop = nullptr;
    switch (static_cast<uint32_t>(type) & 0xFFFFFF) {
        case ANIM_OBJ_MOVE:
            prop = &AnimListenerObj::s_prop_obj_move;
            break;
        case ANIM_OBJ_SIZE:
            prop = &AnimListenerObj::s_prop_obj_size;
            break;
        case ANIM_OBJ_COLOR:
            prop = &AnimListenerObj::s_prop_obj_color;
            break;
        case ANIM_OBJ_ROT:
            prop = &AnimListenerObj::s_prop_obj_rot;
            break;
        default:
            return -1;
    }
    // The start value is provisional: the listener reads the property on its first tick.
    auto* listener =
        new AnimListenerObj(t, this, obj, obj->GetPos().xyz1(), val, prop, nullptr, nullptr);
    SetAnimListener(obj_id + type, listener, option);
    return 0;
}

int32_t Widget::KillObjAnim(int32_t obj_id, int32_t type) {
    return KillAnim(obj_id + type);
}

int32_t Widget::SetTexAnim(int32_t obj_id, int32_t column_num, int32_t row_num, int32_t start_frame,
                           int32_t end_frame, Timer* t, int32_t option, float delay, AnimCB cb_fin,
                           void* userdata) {
    graph::DrawObj* obj = GetDrawObj(obj_id);
    if (!obj || !obj->IsInherit(graph::PlaneObj::DrawObjType())) return -1;
    const int32_t key = obj_id + static_cast<int32_t>(ANIM_OBJ_TEX_ANIM);
    if (t) {
        auto* listener = new TexAnimListenerObj(t, this, obj, column_num, row_num, start_frame,
                                                end_frame, cb_fin, userdata);
        SetAnimListener_withDelay(key, listener, delay, option);
        return 0;
    }
    // The frame listeners carry no animation type, so the running one is ended by its key.
    KillAnim(key);
    static_cast<graph::PlaneObj*>(obj)->SetTexRegion(
        TexAnimListenerObj::FrameRegion(end_frame, column_num, row_num));
    return 0;
}

void Widget::SetAnimator(Animator* animator) {
    if (animator == m_animator) return;
    delete m_animator;
    m_animator = animator;
    if (m_animator) m_animator->BindWidget(this);
}

}  // namespace quv::ui

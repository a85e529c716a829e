// The page layout debug tools of a scene: hide-all, and the layout mode in which the focused
// widget is framed by a blinking cube whose handle resizes it.
#include "widget/w_plane.h"
#include "widget/w_scene.h"

namespace quv::ui {

using math::v4;

namespace {
// Switches the debug modes, tracks one focused descendant and keeps the cube matched to it.
// Entering the layout mode creates the cube and its handle; focusing a widget saves its input
// settings and makes it draggable. On each size update the cube follows the widget, or, while the
// handle is being dragged, the widget is resized from the handle. There is one set of saved
// settings, so the old focus must be restored before a new one is saved.
const v4 kZero(0, 0, 0, 0);
const v4 kHandleSize(10, 10, 0, 0);
const v4 kCubeGrowth(4, 4, 4, 4);
constexpr uint32_t kPointAndTouch = 0xC0;
constexpr float kBlinkMs = 500.0f;
}  // namespace

// A second call overwrites the first, so the values belong to the latest widget saved.
void Scene::SaveFocusSettings(Widget* w) {
    if (!w) return;
    m_debug_grab_restore = w->m_grab_mode;
    m_debug_drag_restore = w->m_drag_mode;
    m_debug_hitfind_restore = w->m_hit_find_mode;
    m_debug_quant_x_restore = w->m_drag_quantize_x;
    m_debug_quant_y_restore = w->m_drag_quantize_y;
    m_debug_quant_z_restore = w->m_drag_quantize_z;
}

void Scene::RestoreFocusSettings(Widget* w) {
    if (!w) return;
    w->m_grab_mode = static_cast<uint8_t>(m_debug_grab_restore);
    w->SetDragMode(m_debug_drag_restore);
    w->m_hit_find_mode = static_cast<uint8_t>(m_debug_hitfind_restore);
    w->m_drag_quantize_x = static_cast<uint8_t>(m_debug_quant_x_restore);
    w->m_drag_quantize_y = static_cast<uint8_t>(m_debug_quant_y_restore);
    w->m_drag_quantize_z = static_cast<uint8_t>(m_debug_quant_z_restore);
}

void Scene::DestroyDebugCube() {
    // The handle is a child of the cube and goes with it.
    delete m_debug_cube;
    m_debug_cube = nullptr;
    m_debug_cube_child = nullptr;
}

void Scene::CreateDebugCube() {
    // Entering the mode again keeps the existing cube.
    if (m_debug_cube) return;
    Plane* cube = new Plane(this, nullptr);
    m_debug_cube = cube;
    if (m_debug_focus) cube->SetForward(m_debug_focus);
    cube->EnableEvent(kPointAndTouch);
    cube->m_enable_debugfocus = false;
    cube->Hide(nullptr, true);
    cube->m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    // The cube lets hits pass through, so that it does not block the widget it frames; only the
    // handle below takes them, with a box test.
    cube->m_hit_detect_mode = HIT_DETECT_PASSTHROUGH;
    cube->m_hit_detect_b_mode = HIT_DETECT_PASSTHROUGH;
    Plane* handle = new Plane(cube, nullptr);
    m_debug_cube_child = handle;
    handle->EnableEvent(kPointAndTouch);
    handle->m_enable_debugfocus = false;
    handle->SetSize(kHandleSize);
    handle->m_grab_mode = GRAB_AUTO_WITH_PRESS;
    handle->SetDragMode(DRAG_MOVE_PLANE_PARENT_XY);
    handle->m_hit_detect_mode = HIT_DETECT_BOX;
    handle->m_hit_detect_b_mode = HIT_DETECT_BOX;
}

void Scene::SetDebugMode(unsigned mode) {
    if (mode == m_debug_mode) return;
    m_debug_mode = mode;
    if (mode == DEBUG_AUTH_HIDEALL) {
        // The alpha is kept on entering hide-all and written back by the other modes: 0.8 becomes
        // 0 and later 0.8 again. Before the first hide-all the saved value is 1.
        m_debug_showalpha_restore = m_show_alpha;
        SetShowAlpha(0.0f, true);
    } else {
        SetShowAlpha(m_debug_showalpha_restore, true);
    }
    if (mode == DEBUG_OFF || mode == DEBUG_AUTH_HIDEALL) {
        DestroyDebugCube();
        // This has to happen here, because the mode has already changed and SetDebugFocus gives
        // settings back only in the layout mode.
        RestoreFocusSettings(m_debug_focus);
    } else if (mode == DEBUG_AUTH_LAYOUT) {
        CreateDebugCube();
    }
    SetDebugFocus(nullptr);
}

void Scene::SetDebugFocus(Widget* widget) {
    if (widget == m_debug_focus) return;
    // Only a widget somewhere below this scene can be focused; others leave the focus as it was.
    if (widget && !FindChild(widget, FIND_RECURSIVE)) return;
    Widget* old = m_debug_focus;
    m_debug_focus = widget;
    if (m_debug_mode != DEBUG_AUTH_LAYOUT) {
        // The widget is not altered outside the layout mode, but its settings are saved anyway, so
        // that a later restore writes its own values and not those of an earlier focus.
        SaveFocusSettings(widget);
        if (m_debug_focus_func && m_debug_mode != DEBUG_AUTH_PARAMVIEW)
            m_debug_focus_func(nullptr, old, nullptr);
        return;
    }
    // The old focus gets its settings back before the save below overwrites them.
    RestoreFocusSettings(old);
    if (widget) {
        SaveFocusSettings(widget);
        widget->m_grab_mode = GRAB_AUTO_WITH_PRESS;
        widget->SetDragMode(DRAG_MOVE_PLANE_PARENT_XY);
        widget->m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
        widget->m_drag_quantize_x = static_cast<uint8_t>(m_debug_quant_x);
        widget->m_drag_quantize_y = static_cast<uint8_t>(m_debug_quant_y);
        widget->m_drag_quantize_z = static_cast<uint8_t>(m_debug_quant_z);
    }
    if (m_debug_focus_func) m_debug_focus_func(widget, old, nullptr);
    if (!m_debug_cube || !widget) return;
    m_debug_cube->SetForward(widget);
    const int32_t blink = static_cast<int32_t>(ANIM_META_ALPHA | ANIM_OPTION_LOOP);
    // Both steps carry the loop option, so the alpha keeps moving between 0.6 and 0.3.
    for (float alpha : {0.6f, 0.3f})
        m_debug_cube->SetMetaAlpha(alpha, new Timer(kBlinkMs, Timer::FUNC_LINEAR, 0, -1, nullptr),
                                   blink);
    if (m_debug_cube_child) m_debug_cube_child->SetSize(kHandleSize);
}

void Scene::UpdateDebugCube() {
    if (!m_debug_cube) return;
    Widget* handle = m_debug_cube_child;
    if (!m_debug_focus) {
        m_debug_cube->Hide(nullptr, true);
        m_debug_cube->SetSize(kZero);
        if (handle) handle->SetSize(kZero);
        return;
    }
    Widget* focus = m_debug_focus;
    const v4 pos = focus->GetPos(GET_CURRENT, this, kZero);
    const v4 size = focus->GetSize(GET_CURRENT);
    const v4 rot = focus->GetRot(GET_CURRENT, this, kZero, 0);
    m_debug_cube->Show(nullptr, true);
    // A negative value means the handle is not being dragged, and the cube then follows the focus.
    if (!handle || handle->m_dragged < 0) {
        m_debug_cube->SetAlign(focus->m_align_x, focus->m_align_y, focus->m_align_z);
        // Rotation and position are set only when they differ, which avoids restarting work on an
        // unchanged cube.
        if (!(m_debug_cube->GetRot(GET_CURRENT, this, kZero, 0) == rot))
            m_debug_cube->SetRot(rot, 0);
        if (!(m_debug_cube->GetPos(GET_CURRENT, this, kZero) == pos)) m_debug_cube->SetPos(pos);
        m_debug_cube->SetSize(size + kCubeGrowth);
        // The handle sits at half the focus's size with y downward: a size of 100 by 40 puts it at
        // (50, -20), while the cube is 104 by 44.
        if (handle)
            handle->SetPos(v4(size.at(0) / 2, -(size.at(1) / 2), size.at(2) / 2, size.at(3) / 2));
        return;
    }
    const v4 hp = handle->GetPos(GET_CURRENT, nullptr, kZero);
    // Reverses the placement above. With a size of 100 by 40 and the handle dragged to (60, -25),
    // the doubled position is 120 by 50 and the change is 20 by 10. A handle that has not moved
    // gives zero.
    v4 change = v4(hp.at(0), -hp.at(1), hp.at(2), hp.at(3)) * 2.0f - size;
    const uint32_t aligned[3] = {focus->m_align_x, focus->m_align_y, focus->m_align_z};
    for (int axis = 0; axis < 3; ++axis)
        if (aligned[axis] != 0) change.set_at(axis, change.at(axis) / 2);
    if (change == kZero) return;
    focus->SetSize(size + change);
    // The size is read back from the focus, so the cube frames what the widget reports and not
    // what was asked for.
    m_debug_cube->SetSize(focus->GetSize(GET_CURRENT) + kCubeGrowth);
}

void Scene::UpdateAdjustSize() {
    // The cube goes first, so the base class handles its new size in the same pass.
    UpdateDebugCube();
    Widget::UpdateAdjustSize();
}

}  // namespace quv::ui

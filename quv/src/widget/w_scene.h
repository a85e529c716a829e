// The page root: joins an environment layer, owns the render stage its camera fills, carries
// the page light, maps resolution changes to camera roll and morphing, and turns a few key
// and system events into scene callbacks.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/drawobj/light_obj.h"
#include "graphics/drawobj/render_stage.h"
#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace quv::ui {

class Camera;
class Screen;

class Scene : public Widget {
public:
    enum : int32_t {
        CB_WIDGET = 0x10000000,
        CB_SCENE_ONCANCEL = 0x10000001,
        CB_SCENE_CONTEXTMENU = 0x10000002,
        CB_SCENE_ACTIVATE = 0x10000003,
        CB_SCENE_INACTIVATE = 0x10000004,
        CB_SCENE_SYSTEM = 0x10000005,
        CB_SCENE_END = 0x10000006,
    };
    enum : int32_t { OBJ_LIGHT = 0, OBJ_SCENE_END = 1 };
    enum : uint32_t {
        DEBUG_OFF = 0,
        DEBUG_AUTH_HIDEALL = 1,
        DEBUG_AUTH_LAYOUT = 2,
        DEBUG_AUTH_PARAMVIEW = 3,
    };
    enum : uint32_t { ROLL_DISABLE = 0, ROLL_ENABLE = 1, MORPH_DISABLE = 0, MORPH_ENABLE = 1 };
    using DebugFocusCB = void (*)(Widget* focus, Widget* old_focus, void* data);

    // `entry` is the environment layer, clamped to 0..0xFFFF.
    Scene(Environment* env, int entry, CreateParam* param);
    ~Scene() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    // Attaches to a layer of `env`, or detaches with null; a move leaves the old layer first.
    int SetEnvEntry_core(Environment* env, int entry);
    int GetEnvEntry() const { return m_entry_index; }
    // Returns the previous camera; a given camera is fitted to the screen's viewport.
    Camera* SetCamera(Camera* camera);
    Camera* GetCamera() const { return m_camera; }
    Screen* GetScreen() const { return m_screen; }
    void SetScreen(Screen* screen) { m_screen = screen; }
    // Draws the scene once: -1 when nothing was collected (no camera, or hidden).
    int DrawScene(bool hide);
    int ResetCameraRoll(float time);
    graph::RenderStage* GetRenderStage() const { return m_renderstage; }
    graph::LightObj& GetLightObj() { return m_light_obj; }
    graph::DrawObj* GetDrawObj(int obj) override {
        return obj == OBJ_LIGHT ? &m_light_obj : nullptr;
    }

    int SetResolutionActArray(const ResolutionAct* array, int num);
    int SetResolutionActMode(unsigned mode);
    int GetResolutionActArray(ResolutionAct** out, int num);
    bool IsResolutionActRoll(int id) const;
    bool IsResolutionActMorph(int32_t id) const override;
    int GetResolutionSize(int& w, int& h);

    // Page layout debug tools: hide-all, and the layout mode with its cube around the focus.
    void SetDebugMode(unsigned mode);
    unsigned GetDebugMode() const { return m_debug_mode; }
    void SetDebugFocus(Widget* widget);
    Widget* GetDebugFocus() const { return m_debug_focus; }
    Widget* GetDebugCube() const { return m_debug_cube; }
    Widget* GetDebugCubeHandle() const { return m_debug_cube_child; }
    void SetDebugFocusFunc(DebugFocusCB func) { m_debug_focus_func = func; }
    // Free for the creator: plugins mark their pages with their name's identifier value.
    unsigned GetNotation() const { return m_notation; }
    void SetNotation(unsigned notation) { m_notation = notation; }
    void UpdateDebugCube();
    void UpdateAdjustSize() override;
    uint32_t GetSceneDebugMode() override { return m_debug_mode; }
    bool GetCameraPosition(math::v4* out) override;
    bool GetCameraTouchInfo(float x, float y, TouchInfo* out) override;
    void SetSceneDebugFocus(Widget* w) override { SetDebugFocus(w); }
    void DropSceneDebugFocus(Widget* w) override {
        if (w && w == m_debug_focus) SetDebugFocus(nullptr);
    }

    int32_t SetScene_core(Widget* scene) override;
    int32_t HandleKeycodeEvent(Event* e) override;
    int32_t HandleSystemEvent(Event* e) override;
    void DestroyWidget() override;

protected:
    static const char* const m_widget_type;

    Screen* m_screen = nullptr;
    Camera* m_camera = nullptr;
    graph::LightObj m_light_obj;
    int m_entry_index = 10000;
    unsigned m_notation = 0;
    std::unique_ptr<ResolutionAct[]> m_reso_act_array;
    int m_reso_act_num = 0;
    graph::RenderStage* m_renderstage = nullptr;
    unsigned m_debug_mode = DEBUG_OFF;
    Widget* m_debug_focus = nullptr;
    Widget* m_debug_cube = nullptr;
    Widget* m_debug_cube_child = nullptr;
    unsigned m_debug_grab_restore = 0, m_debug_drag_restore = 0, m_debug_hitfind_restore = 0;
    unsigned m_debug_quant_x = 1, m_debug_quant_y = 1, m_debug_quant_z = 1;
    unsigned m_debug_quant_x_restore = 0, m_debug_quant_y_restore = 0, m_debug_quant_z_restore = 0;
    float m_debug_showalpha_restore = 1.0f;
    DebugFocusCB m_debug_focus_func = nullptr;

private:
    // The focus's own grab, drag, hit-find and quantize settings: saved, or given back.
    void SaveFocusSettings(Widget* w);
    void RestoreFocusSettings(Widget* w);
    void DestroyDebugCube();
    void CreateDebugCube();
    // The first row for `id`, or null.
    const ResolutionAct* FindAct(int id) const;
};

}  // namespace quv::ui

// The page root scene.
#include "widget/w_scene.h"

#include <algorithm>

#include "widget/screen.h"
#include "widget/w_camera.h"

namespace quv::ui {

// Ties a page to its environment layer and draws it through its own render stage. The constructor
// creates the stage and then registers with the environment, which brings in the current
// resolution and camera roll. In each draw the screen is made the target, the camera fills the
// stage through a global pointer, and the stage is handed over for rendering. A table of
// per-resolution rows decides whether the page rolls or morphs, and a resolution without a row
// does both. The scene does not own its camera, and deletes its screen only if that is marked for
// automatic deletion.
const char* const Scene::m_widget_type = "page";

namespace {
constexpr size_t kStageStorageBytes = 16 * 1024;
constexpr uint32_t kSceneEventCategories = 0xF7E0;  // every category but focus

// Used for both the stage priority and the layer index, so the two agree: -5 becomes 0 and 70000
// becomes 65535.
int ClampEntry(int entry) {
    return std::clamp(entry, 0, 0xFFFF);
}

// Asks the draw environment to render the stage (and the stages waiting for it) in this frame.
void RenderStage(graph::RenderStage* stage) {
    if (const auto& calls = graph::DrawCalls()) calls->Render(stage);
}
}  // namespace

Scene::Scene(Environment* env, int entry, CreateParam* param)
    : Widget(nullptr, param), m_light_obj(graph::DEFAULT_DRAW_STYLE) {
    if (!graph::DrawCalls()) graph::InitDrawCalls();
    // The stage must exist before the scene joins a layer, because a draw and a later layer change
    // both work on it.
    m_renderstage = graph::DrawCalls()->CreateStage(static_cast<uint32_t>(ClampEntry(entry)),
                                                    kStageStorageBytes);
    Widget::SetScene_core(this);
    SetAdjust(ADJUST_SCREEN, ADJUST_SCREEN, ADJUST_SCREEN);
    SetEnvEntry_core(env, entry);
    EnableEvent(kSceneEventCategories);
    m_state = 0;
    ChangeState(STATE_INIT, -1);
    m_grab_mode = GRAB_MANUAL;
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_PASSTHROUGH;
    m_hit_detect_b_mode = HIT_DETECT_PASSTHROUGH;
    m_enable_debugfocus = false;
    SetDebugMode(DEBUG_OFF);
}

Scene::~Scene() {
    // The draw environment may already be gone at shutdown, hence the second test.
    if (m_renderstage && graph::DrawCalls()) graph::DrawCalls()->RemoveStage(m_renderstage);
    m_renderstage = nullptr;
    if (m_screen && m_screen->IsAutoDelete()) delete m_screen;
    m_screen = nullptr;
    if (m_env) m_env->RemoveScene(m_entry_index, this);
    m_camera = nullptr;
}

void Scene::DestroyWidget() {
    // The layout mode is left while the widget tree still exists, so the debug cube is deleted and
    // the focused widget gets its own settings back before the children go.
    SetDebugMode(DEBUG_OFF);
    Widget::DestroyWidget();
}

int32_t Scene::SetScene_core(Widget*) {
    // The argument is ignored because a scene is its own scene, whatever its parent passes down.
    return Widget::SetScene_core(this);
}

int Scene::SetEnvEntry_core(Environment* env, int entry) {
    entry = ClampEntry(entry);
    // A repeated call does nothing, except that a scene with an environment but no parent goes on
    // and registers again.
    if (env == m_env && entry == m_entry_index && (!env || m_parent)) return 0;
    // Leave the old layer first, so that the scene is never listed on two.
    if (m_env) m_env->RemoveScene(m_entry_index, this);
    // An automatically deleted screen goes only when the environment changes; a move from layer 3
    // to 5 of the same one keeps it.
    if (m_env != env && m_screen && m_screen->IsAutoDelete()) {
        delete m_screen;
        m_screen = nullptr;
    }
    m_entry_index = entry;
    // The layer number is also the stage's priority, so both have to change together.
    if (m_renderstage) m_renderstage->_priority = static_cast<uint32_t>(entry);
    SetEnvironment(env);
    if (!env) return 0;
    env->RegisterScene(entry, this, nullptr);
    const uint32_t id = env->GetResolutionId();
    if (env->GetResolutionInfoCurr())
        ResetResolution(id, true, IsResolutionActMorph(static_cast<int32_t>(id)));
    ResetCameraRoll(0);
    return 0;
}

Camera* Scene::SetCamera(Camera* camera) {
    Camera* old = m_camera;
    // The old camera is handed back and not deleted; that is left to the caller.
    m_camera = camera;
    if (camera) {
        if (m_screen)
            camera->SetViewScreenAdjustDist(static_cast<float>(m_screen->vp_w),
                                            static_cast<float>(m_screen->vp_h));
        ResetCameraRoll(0);
    }
    return old;
}

bool Scene::GetCameraPosition(math::v4* out) {
    if (!m_camera) return false;
    if (out) *out = m_camera->GetWorldPos();
    return true;
}

bool Scene::GetCameraTouchInfo(float x, float y, TouchInfo* out) {
    if (!m_camera || !out) return false;
    // The touch sits on the camera's focus plane; the camera looks down its local +z.
    const math::matrix& cam = m_camera->UpdateMatrix();
    const float d = m_camera->GetFocusDist();
    out->m_pos_camera = cam.w();
    // The x axis is negated because the screen's x runs against the camera's local x. With x 10, y
    // 5 and distance 100 the local point is (-10, 5, 100), and the w of 1 makes the matrix apply
    // its translation.
    out->m_pos_world = cam * math::v4(-x, y, d, 1);
    out->m_scr_center = cam * math::v4(0, 0, d, 1);
    out->m_scr_normal =
        normalize3(out->m_scr_center - out->m_pos_camera)
            .insert_w(out->m_scr_center.extract_w() - out->m_pos_camera.extract_w());
    out->m_pos_scr_x = x;
    out->m_pos_scr_y = y;
    return true;
}

int Scene::DrawScene(bool hide) {
    if (!m_camera || hide) {
        // The stage is rendered even when nothing is collected, since other stages may be waiting
        // for it.
        RenderStage(m_renderstage);
        return -1;
    }
    // Only a push (result 0 or 1) is finished again: a failed target pushed nothing, and
    // finishing it would pop another screen's entry.
    bool pushed = false;
    if (m_screen) {
        const int32_t r = m_screen->OnTarget();
        pushed = r == 0 || r == 1;
        // Result 1 counts as a push but skips the clear.
        if (r == 0) m_screen->OnClear();
    }
    // A camera that fails to set up draws nothing, yet the stage is rendered, the target is
    // finished and the result is still 0.
    if (m_camera->Setup(m_screen) != 0) {
        RenderStage(m_renderstage);
    } else {
        // Drawing code finds its stage through this global, so it is set before the collection and
        // reset afterwards, which keeps later draws out of this stage.
        graph::g_renderstage = m_renderstage;
        const graph::LightPtr& light = m_light_obj.GetLight();
        m_camera->sort_and_draw(light ? light.get() : nullptr);
        RenderStage(m_renderstage);
        graph::g_renderstage = nullptr;
    }
    if (m_screen && pushed) m_screen->OnFinish();
    return 0;
}

int Scene::ResetCameraRoll(float time) {
    if (!m_env || !m_camera) return -1;
    const ResolutionInfo* info = m_env->GetResolutionInfoCurr();
    if (!info) return -1;
    const int id = static_cast<int>(m_env->GetResolutionId());
    const uint32_t mode = m_env->GetRollMode();
    // The checks that can leave early come before the timer is allocated, so none of them leaks
    // it.
    if (mode > 1) return 0;
    Timer* timer = time > 0 ? new Timer(time, Timer::FUNC_ANGULAR, 0, -1, nullptr) : nullptr;
    const bool roll = IsResolutionActRoll(id);
    float target = 0.0f;
    // In both modes a page that rolls ends up m_roll below one that does not. With m_roll 90, mode
    // 0 gives -90 or 0 and mode 1 gives 0 or 90.
    if (mode == 0)
        target = roll ? -info->m_roll : 0.0f;
    else
        target = roll ? 0.0f : info->m_roll;
    m_camera->SetRollScreen(target, timer);
    return 0;
}

const ResolutionAct* Scene::FindAct(int id) const {
    for (int i = 0; i < m_reso_act_num; ++i)
        if (static_cast<int>(m_reso_act_array[i].m_id) == id) return &m_reso_act_array[i];
    return nullptr;
}

int Scene::SetResolutionActArray(const ResolutionAct* array, int num) {
    // The old table is dropped before the arguments are checked, so a null array or a count of 0
    // clears it and returns -1. After that every resolution rolls and morphs again. The array must
    // not point into the old table.
    m_reso_act_array.reset();
    m_reso_act_num = 0;
    if (num <= 0 || !array) return -1;
    m_reso_act_array.reset(new ResolutionAct[static_cast<size_t>(num)]);
    std::copy(array, array + num, m_reso_act_array.get());
    m_reso_act_num = num;
    // The camera is turned at once only if the new table forbids rolling for the current
    // resolution; a negative id means there is none yet.
    if (m_resolution_id >= 0 && !IsResolutionActRoll(m_resolution_id)) ResetCameraRoll(0);
    return 0;
}

int Scene::SetResolutionActMode(unsigned mode) {
    if (!m_env) return -1;
    const ResolutionAct* preset = m_env->get_resolution_act_preset(mode);
    if (!preset) return -1;
    // The row count comes from the environment, so a preset must have a row for each resolution it
    // lists.
    return SetResolutionActArray(preset, m_env->GetResolutionInfoNum());
}

int Scene::GetResolutionActArray(ResolutionAct** out, int num) {
    if (num <= 0) return -1;
    // Copies into the caller's own buffer, at most as many rows as exist: asking for 5 of 3 fills
    // 3 and leaves the rest untouched, still with result 0.
    if (out && *out) std::copy_n(m_reso_act_array.get(), std::min(num, m_reso_act_num), *out);
    return 0;
}

bool Scene::IsResolutionActRoll(int id) const {
    const ResolutionAct* a = FindAct(id);
    return !a || a->m_act_roll != ROLL_DISABLE;
}

bool Scene::IsResolutionActMorph(int32_t id) const {
    const ResolutionAct* a = FindAct(id);
    return !a || a->m_act_morph != MORPH_DISABLE;
}

int Scene::GetResolutionSize(int& w, int& h) {
    if (!m_env || m_resolution_id < 0) return -1;
    const ResolutionInfo* info = m_env->GetResolutionInfo(static_cast<uint32_t>(m_resolution_id));
    if (!info) return -1;
    // Both outputs are left unchanged on the failures above. A page that rolls gets the rolled
    // width and height.
    const bool roll = IsResolutionActRoll(m_resolution_id);
    w = roll ? info->m_rolled_w : info->m_vp_w;
    h = roll ? info->m_rolled_h : info->m_vp_h;
    return 0;
}

int32_t Scene::HandleKeycodeEvent(Event* e) {
    Handler::HandleKeycodeEvent(e);
    if (e->GetType() == EV_KEYCODE_PRESS) {
        // Only the low 8 bits carry the key, so anything in the higher bits is masked off before
        // comparing.
        const uint32_t key = e->GetDetail() & 0xFF;
        if (key == EV_KEYCODE_ESCAPE)
            DoEvent(CB_SCENE_ONCANCEL, e);
        else if (key == EV_KEYCODE_MENU)
            DoEvent(CB_SCENE_CONTEXTMENU, e);
    }
    return 0;
}

int32_t Scene::HandleSystemEvent(Event* e) {
    switch (e->GetType()) {
        case EV_SYSTEM_RESOLUTION:
            // A resolution event with a value other than 0 or 1 raises no callback.
            if (e->GetValue(0) == 0)
                DoEvent(CB_SYSTEM_RESOLUTION_CHANGE_BEGIN, e);
            else if (e->GetValue(0) == 1)
                DoEvent(CB_SYSTEM_RESOLUTION_CHANGE_END, e);
            break;
        case EV_SYSTEM_LOCALE_CHANGED:
            DoEvent(CB_SYSTEM_LOCALE_CHANGED, e);
            break;
        case EV_SYSTEM_DATE_TIME_FMT_CHANGED:
            DoEvent(CB_SYSTEM_DATE_TIME_FMT_CHANGED, e);
            break;
        default:
            DoEvent(CB_SCENE_SYSTEM, e);
            break;
    }
    return 0;
}

}  // namespace quv::ui

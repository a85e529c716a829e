// The parameter panel: registration, the entries' step with their fields, the frame's window.
#include "versatileparam/visual_param.h"

#include "debug_gui/debug_gui_session.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "versatileparam/versatile_param.h"

namespace quv {

VisualParam::CallbackOnClickedId VisualParam::sm_callback_on_clicked_id = nullptr;
VisualParam::CallbackOnClickedTexture VisualParam::sm_callback_on_clicked_texture = nullptr;

VisualParam::VisualParam(VersatileParam* versatile_param, Plugin* plugin)
    : m_versatile_param(versatile_param), m_plugin(plugin), m_dirty(false) {}

VisualParam::~VisualParam() {
    for (ParamBase* entry : m_param_list) delete entry;
}

void VisualParam::AddParam(const char* title, bool* var, int32_t) {
    m_param_list.push_back(new BoolParam(this, title, var));
}

void VisualParam::AddParam(const char* title, int32_t* var, int32_t min_value, int32_t max_value,
                           int32_t) {
    m_param_list.push_back(new IntParam(this, title, var, min_value, max_value));
}

void VisualParam::AddParam(const char* title, float* var, float min_value, float max_value,
                           int32_t) {
    m_param_list.push_back(new FloatParam(this, title, var, min_value, max_value));
}

void VisualParam::AddParam(const char* title, math::v2* var, const math::v2& min_value,
                           const math::v2& max_value, int32_t) {
    m_param_list.push_back(new Vec2Param(this, title, var, min_value, max_value));
}

void VisualParam::AddParam(const char* title, math::v3* var, const math::v3& min_value,
                           const math::v3& max_value, int32_t) {
    m_param_list.push_back(new Vec3Param(this, title, var, min_value, max_value));
}

void VisualParam::AddParam(const char* title, math::v4* var, const math::v4& min_value,
                           const math::v4& max_value, int32_t) {
    m_param_list.push_back(new Vec4Param(this, title, var, min_value, max_value));
}

void VisualParam::AddParam(const char* title, IDParam* var) {
    m_param_list.push_back(new IdParamParam(this, title, var));
}

void VisualParam::AddTextureParam(const char* title, IDParam* var) {
    m_param_list.push_back(new TextureParam(this, title, var));
}

void VisualParam::AddParam(const char* title, ui::ResolutionData* var, int32_t size,
                           const int32_t* reso_id, const int32_t* reso_type,
                           const math::v3& min_value, const math::v3& max_value) {
    m_param_list.push_back(
        new ResolutionDataParam(this, title, var, size, reso_id, reso_type, min_value, max_value));
}

void VisualParam::SetIDName(IDParam* id) {
    AddParam("id", id);
    m_id = *id;
}

void VisualParam::Draw() {
    m_versatile_param->Get();
    // The overlay draws through the GPU layer; without it the entries still keep step.
    const bool overlay = graph::arl::HasInstance();
    if (overlay) {
        const quv::string title = m_id.m_id + " - " + m_versatile_param->GetParamName();
        graph::debug_gui::Begin(title.c_str(), math::v4(0, 0, 0, 1));
    }
    bool dirty = false;
    for (ParamBase* entry : m_param_list) {
        if (!dirty) dirty = entry->IsDirty();
        if (overlay) entry->Draw();
    }
    if (overlay) graph::debug_gui::End(false);
    if (dirty) m_dirty = true;
}

VisualParam::ResolutionDataParam::ResolutionDataParam(VisualParam* owner, const char* title,
                                                      ui::ResolutionData* top, int32_t size,
                                                      const int32_t* reso_id,
                                                      const int32_t* reso_type, const math::v3& min,
                                                      const math::v3& max)
    : ParamBase(owner, title),
      m_reso_data_top(top),
      m_size(size),
      m_reso_id(reso_id),
      m_reso_type(reso_type),
      m_min(min),
      m_max(max) {
    const ui::ResolutionData* entry = GetResolutionData();
    m_curr_value = entry != nullptr ? math::v3(entry->m_data[0], entry->m_data[1], entry->m_data[2])
                                    : math::v3(0.0f, 0.0f, 0.0f);
    m_prev_value = m_curr_value;
}

ui::ResolutionData* VisualParam::ResolutionDataParam::GetResolutionData() const {
    if (m_reso_data_top == nullptr) return nullptr;
    for (int32_t i = 0; i < m_size; ++i) {
        ui::ResolutionData& entry = m_reso_data_top[i];
        if ((m_reso_id != nullptr && entry.m_id == static_cast<uint32_t>(*m_reso_id)) ||
            (m_reso_type != nullptr && entry.m_id == static_cast<uint32_t>(*m_reso_type)))
            return &entry;
    }
    return nullptr;
}

bool VisualParam::ResolutionDataParam::IsDirty() {
    ui::ResolutionData* entry = GetResolutionData();
    if (entry == nullptr) return false;
    const math::v3 field(entry->m_data[0], entry->m_data[1], entry->m_data[2]);
    const bool edited = m_curr_value != m_prev_value;
    if (edited) {
        for (int k = 0; k < 3; ++k) entry->m_data[k] = m_curr_value.mVec[k];
    } else {
        m_curr_value = field;
    }
    m_prev_value = m_curr_value;
    return edited;
}

}  // namespace quv

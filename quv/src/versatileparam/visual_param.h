// The developer panel of one parameter set: editable entries bound to the set's fields, each
// kept in step with its field once a frame.
#pragma once

#include <cstdint>
#include <list>

#include "common/string_types.h"
#include "math/vector.h"
#include "toplevel/idparam.h"
#include "versatileparam/resolution_data.h"

namespace quv {

class Plugin;
class VersatileParam;

class VisualParam {
public:
    // Values of the trailing `visual_type` argument, accepted and not used.
    enum { TYPE_SLIDER = 0, TYPE_CHECKBOX = 1 };

    class ParamBase {
    public:
        ParamBase(VisualParam* owner, const char* title)
            : m_visual_param(owner), m_title(title != nullptr ? title : "") {}
        virtual ~ParamBase() = default;
        // Takes up a change of the field, or writes the panel's edit into it; true for an edit.
        virtual bool IsDirty() { return false; }
        virtual void Draw() {}

        VisualParam* m_visual_param;
        quv::string m_title;
    };

    // The overlay widget of an entry, by field type.
    static void DrawEntry(const char* title, bool& value);
    static void DrawEntry(const char* title, int32_t& value, int32_t min, int32_t max);
    static void DrawEntry(const char* title, float& value, float min, float max);
    static void DrawEntry(const char* title, math::v2& value, const math::v2& min,
                          const math::v2& max);
    static void DrawEntry(const char* title, math::v3& value, const math::v3& min,
                          const math::v3& max);
    static void DrawEntry(const char* title, math::v4& value, const math::v4& min,
                          const math::v4& max);
    static void DrawEntry(const char* title, const IDParam& value);

    // An entry whose overlay edits m_curr_value; m_prev_value tells an edit from a change made
    // elsewhere.
    template <typename T>
    class ParamWithDirtyFlag : public ParamBase {
    public:
        ParamWithDirtyFlag(VisualParam* owner, const char* title, T* var)
            : ParamBase(owner, title), m_var(var), m_prev_value(*var), m_curr_value(*var) {}
        bool IsDirty() override {
            const bool edited = !(m_curr_value == m_prev_value);
            if (edited) {
                *m_var = m_curr_value;
            } else {
                m_curr_value = *m_var;
            }
            m_prev_value = m_curr_value;
            return edited;
        }

        T* m_var;
        T m_prev_value;
        T m_curr_value;
    };

    template <typename T>
    class MinMaxParam : public ParamWithDirtyFlag<T> {
    public:
        MinMaxParam(VisualParam* owner, const char* title, T* var, const T& min, const T& max)
            : ParamWithDirtyFlag<T>(owner, title, var), m_min(min), m_max(max), m_org_value(*var) {}
        void Draw() override { DrawEntry(this->m_title.c_str(), this->m_curr_value, m_min, m_max); }

        T m_min;
        T m_max;
        T m_org_value;
    };

    class BoolParam : public ParamWithDirtyFlag<bool> {
    public:
        BoolParam(VisualParam* owner, const char* title, bool* var)
            : ParamWithDirtyFlag<bool>(owner, title, var), m_org_value(*var) {}
        void Draw() override { DrawEntry(m_title.c_str(), m_curr_value); }
        bool m_org_value;
    };
    using IntParam = MinMaxParam<int32_t>;
    using FloatParam = MinMaxParam<float>;
    using Vec2Param = MinMaxParam<math::v2>;
    using Vec3Param = MinMaxParam<math::v3>;
    using Vec4Param = MinMaxParam<math::v4>;

    class IdParamParam : public ParamBase {
    public:
        IdParamParam(VisualParam* owner, const char* title, IDParam* var)
            : ParamBase(owner, title), m_var(var), m_org_value(*var) {}
        void Draw() override { DrawEntry(m_title.c_str(), *m_var); }
        IDParam* m_var;
        IDParam m_org_value;
    };
    class TextureParam : public IdParamParam {
    public:
        using IdParamParam::IdParamParam;
    };

    // Edits the entry of a resolution array that matches the current resolution id or type.
    class ResolutionDataParam : public ParamBase {
    public:
        ResolutionDataParam(VisualParam* owner, const char* title, ui::ResolutionData* top,
                            int32_t size, const int32_t* reso_id, const int32_t* reso_type,
                            const math::v3& min, const math::v3& max);
        bool IsDirty() override;
        void Draw() override { DrawEntry(m_title.c_str(), m_curr_value, m_min, m_max); }
        // The entry whose id is *m_reso_id or *m_reso_type, or null.
        ui::ResolutionData* GetResolutionData() const;

        math::v3 m_prev_value;
        math::v3 m_curr_value;
        ui::ResolutionData* m_reso_data_top;
        int32_t m_size;
        const int32_t* m_reso_id;
        const int32_t* m_reso_type;
        math::v3 m_min;
        math::v3 m_max;
    };

    // Clicks on identifier and texture entries: opaque handles of the clicked entry, and the
    // class-wide callbacks for them. No entry reports clicks, so both stay null, and the two
    // setters for a clicked entry change nothing.
    using IdParamParamHandle = void*;
    using TextureParamHandle = void*;
    using CallbackOnClickedId = void (*)(IdParamParamHandle handle);
    using CallbackOnClickedTexture = void (*)(TextureParamHandle handle);
    static CallbackOnClickedId sm_callback_on_clicked_id;
    static CallbackOnClickedTexture sm_callback_on_clicked_texture;
    static void SetIdParamParam(IdParamParamHandle, const IDParam&) {}
    static void SetTextureParam(TextureParamHandle, const IDParam&) {}

    VisualParam(VersatileParam* versatile_param, Plugin* plugin);
    ~VisualParam();
    VisualParam(const VisualParam&) = delete;
    VisualParam& operator=(const VisualParam&) = delete;

    void AddParam(const char* title, bool* var, int32_t visual_type);
    void AddParam(const char* title, int32_t* var, int32_t min_value, int32_t max_value,
                  int32_t visual_type);
    void AddParam(const char* title, float* var, float min_value, float max_value,
                  int32_t visual_type);
    void AddParam(const char* title, math::v2* var, const math::v2& min_value,
                  const math::v2& max_value, int32_t visual_type);
    void AddParam(const char* title, math::v3* var, const math::v3& min_value,
                  const math::v3& max_value, int32_t visual_type);
    void AddParam(const char* title, math::v4* var, const math::v4& min_value,
                  const math::v4& max_value, int32_t visual_type);
    void AddParam(const char* title, IDParam* var);
    void AddTextureParam(const char* title, IDParam* var);
    void AddParam(const char* title, ui::ResolutionData* var, int32_t size, const int32_t* reso_id,
                  const int32_t* reso_type, const math::v3& min_value, const math::v3& max_value);

    // Adds an "id" entry bound to `id` and takes the identifier as the panel's title.
    void SetIDName(IDParam* id);
    void SetDirty(bool dirty) { m_dirty = dirty; }
    // One frame of the panel: refreshes the set's fields from its target, then, in the
    // overlay window titled by the identifier and the set's name, keeps the entries in step
    // with their fields, stopping at the first edit of the frame, and draws them.
    void Draw();

    VersatileParam* m_versatile_param;
    Plugin* m_plugin;
    IDParam m_id;
    bool m_dirty;
    std::list<ParamBase*> m_param_list;
};

}  // namespace quv

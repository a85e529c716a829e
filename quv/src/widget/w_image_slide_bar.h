// A stepped value control drawn from two repeating textures: the base shows the empty track
// and a bar from the left end the filled part; the finger picks the step under it, the left
// and right keys step it, and animated changes also slide the bar's texture region.
#pragma once

#include "widget/core/anim_listener.h"
#include "widget/w_parts_widget.h"

namespace quv::graph {
class PlaneObj;
}

namespace quv::ui {

namespace image_slidebar {

// Moves a plane's texture region from `src` to `dst` along its timer.
class TexRegionAnimListener : public AnimListener {
public:
    TexRegionAnimListener(Timer* t, Widget* w, graph::PlaneObj* obj, const math::v4& src,
                          const math::v4& dst)
        : AnimListener(t, w, nullptr, nullptr, nullptr), m_pObj(obj), m_src(src), m_dst(dst) {}
    void OnTick(void* data1, void* data2) override;

    graph::PlaneObj* m_pObj;
    math::v4 m_src;
    math::v4 m_dst;
};

}  // namespace image_slidebar

class ImageSlideBar : public PartsWidget {
public:
    enum : int32_t { OBJ_BASE = 0, OBJ_BAR = 1, OBJ_IMAGE_SLIDEBAR_END = 2 };
    enum : int32_t {
        CB_IMAGE_SLIDEBAR_CHANGED = 0x10000000,
        CB_IMAGE_SLIDEBAR_DRAG_BEGIN = 0x10000001,
        CB_IMAGE_SLIDEBAR_DRAG_END = 0x10000002,
        CB_IMAGE_SLIDEBAR_END = 0x10000003,
    };
    enum BaseMode : int32_t { BASE_MODE_ZERO_BASED = 0, BASE_MODE_ONE_BASED = 1 };
    enum TextureMode : int32_t { TEXTURE_MODE_WHOLE = 0, TEXTURE_MODE_STEP = 1 };
    enum : int32_t { PARTS_BASE = 0, PARTS_BAR = 1, PARTS_IMAGE_SLIDEBAR_END = 2 };
    static constexpr int32_t kInvalidArg = int32_t(0x80AF008E);

    ImageSlideBar(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    int32_t HandleKeycodeEvent(Event* e) override;
    void UpdateSize() override;

    virtual int32_t SetBaseMode(BaseMode mode);
    BaseMode GetBaseMode() const { return m_baseMode; }
    virtual int32_t SetTextureMode(TextureMode mode);
    TextureMode GetTextureMode() const { return m_textureMode; }
    virtual int32_t SetMaxValue(int32_t max);
    int32_t GetMaxValue() const { return m_max; }
    // Clamped into the base mode's range; raises nothing.
    virtual int32_t SetValue(int32_t val, bool bWithAnim);
    int32_t GetValue() const { return m_value; }
    virtual int32_t SetBarAnim(float animTime, int32_t animFunc);
    void GetBarAnim(float* animTime, int32_t* animFunc) const {
        *animTime = m_animTime;
        *animFunc = m_animFunc;
    }

protected:
    Widget* GetPartsWidget(int32_t obj, int32_t* pChildObj) override;
    virtual void AdjustParameter();
    virtual void UpdateBase();
    virtual void UpdateBar(bool bWithAnim);
    void OnTouch(Event* e) override;
    virtual void OnTouchUpdateValue();
    virtual void OnDragEnd(bool bAbort);
    // At once without a timer, else animated under ANIM_WIDGET_EXT; planes only.
    void SetTexRegion(int32_t obj, const math::v4& texRegion, Timer* pTimer, int32_t option);
    int32_t Smallest() const { return m_baseMode == BASE_MODE_ONE_BASED ? 1 : 0; }

    static const char* const m_widget_type;

    BaseMode m_baseMode = BASE_MODE_ONE_BASED;
    TextureMode m_textureMode = TEXTURE_MODE_WHOLE;
    int32_t m_max = 5;
    int32_t m_value = 1;
    float m_animTime = 150.0f;
    int32_t m_animFunc = 0;
    float m_normValue = 0.0f;
    int32_t m_hitId = -1;
};

Widget* FactoryImageSlideBar(Widget* parent);

}  // namespace quv::ui

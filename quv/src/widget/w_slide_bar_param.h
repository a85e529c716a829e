// The slide bars' widget sets ("slidebar_base": touch mode, slider size, the three labels'
// widgets, modes, places and margins, bar and slider textures; "image_slidebar_base": base and
// texture modes, bar texture) and the two slide bars' factory records.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "toplevel/factory_records.h"
#include "toplevel/idparam.h"
#include "versatileparam/widget_param.h"

namespace quv::ui {

class SlideBarParam : public WidgetParam {
public:
    // The four keys of each label, in label order.
    static const char* const c_labelKeys[3][4];

    SlideBarParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The widget set; then, on a slide bar only, its touch mode, slider size and labels.
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_touchMode = 0;
    math::v3 m_sliderSize{0, 0, 0};
    int32_t m_labelMode[3] = {0, 0, 0};
    int32_t m_labelPosMode[3] = {0, 0, 0};
    float m_labelMargin[3] = {5.0f, 5.0f, 5.0f};
    IDParam m_labelWidget[3];
};

class ImageSlideBarParam : public WidgetParam {
public:
    ImageSlideBarParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_baseMode = 1;
    int32_t m_textureMode = 0;
};

extern FactoryFuncTable g_factorySlideBar;
extern FactoryFuncTable g_factoryImageSlideBar;

}  // namespace quv::ui

// The image button's parameter sets: the widget set with the two image texture rows, the style
// with its two image-plane sets and layout types ("layout_type_x", "layout_type_y"), the handler
// set ("handler_image_button"), and the factory record.
#pragma once

#include <cstdint>

#include "toplevel/factory_records.h"
#include "versatileparam/planeobj_param.h"
#include "widget/w_button_param.h"

namespace quv::ui {

class ImageButtonParam : public ButtonParam {
public:
    ImageButtonParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class ImageButtonHandlerParam : public ButtonBaseHandlerParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class ImageButtonStyleParam : public ButtonStyleParam {
public:
    ImageButtonStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The button style; then, on an image button only, its layout types and the plugin's
    // textures of the two image sets.
    int32_t SetEach(Widget* widget) override;
    int32_t GetEach(Widget* widget) override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_image_obj;
    graph::PlaneObjParam m_image_back_obj;
    int32_t m_layout_type_x = 0;
    int32_t m_layout_type_y = 0;
};

extern FactoryFuncTable g_factoryImageButton;

}  // namespace quv::ui

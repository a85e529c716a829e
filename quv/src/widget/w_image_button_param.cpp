// The image button's parameter sets and factory record.
#include "widget/w_image_button_param.h"

#include <new>

#include "toplevel/plugin.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/factory.h"
#include "widget/w_button_param.h"
#include "widget/w_image_button.h"

namespace quv::ui {

// Supplies the image button's parameter sets and the table through which they and the widget are
// created. The style set carries the real work: its constructor registers two image sets, Create
// publishes the layout types, SetEach hands layout types and textures to the button, and GetEach
// reads the layout types back.
const char ImageButtonParam::m_param_name[] = "image_button_base";
const char ImageButtonHandlerParam::m_param_name[] = "handler_image_button";
const char ImageButtonStyleParam::m_param_name[] = "style_image_button";

ImageButtonParam::ImageButtonParam() {
    AddParamRow(m_textureList, "texture_image", ImageButton::OBJ_IMAGE);
    AddParamRow(m_textureList, "texture_image_back", ImageButton::OBJ_IMAGE_BACK);
}

ImageButtonStyleParam::ImageButtonStyleParam() {
    m_image_obj.Init();
    m_image_back_obj.Init();
    AddChild(&m_image_obj, "image_obj", ImageButton::OBJ_IMAGE);
    AddChild(&m_image_back_obj, "image_back_obj", ImageButton::OBJ_IMAGE_BACK);
}

int32_t ImageButtonStyleParam::Create(int mode) {
    if (int32_t result = ButtonStyleParam::Create(mode); result < 0) return result;
    if (m_visual != nullptr) {
        // The bounds 0 to 2 are those of LayoutType, from LAYOUT_OVERLAY to LAYOUT_BACK, and have
        // to follow the enum if it grows.
        m_visual->AddParam("layout_type_x", &m_layout_type_x, 0, 2, 0);
        m_visual->AddParam("layout_type_y", &m_layout_type_y, 0, 2, 0);
    }
    if (m_serial != nullptr) {
        m_serial->AddParam("layout_type_x", &m_layout_type_x, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("layout_type_y", &m_layout_type_y, ResourceParam::SEMANTIC_INT);
    }
    return 0;
}

int32_t ImageButtonStyleParam::SetEach(Widget* widget) {
    // Both image sets are adjusted before the base step runs.
    HideWithoutId(m_image_obj);
    HideWithoutId(m_image_back_obj);
    if (int32_t result = ButtonStyleParam::SetEach(widget); result < 0) return result;
    // A resource may give this style to any widget; the images are an image button's.
    if (!widget->IsInherit(ImageButton::TypeName())) return 0;
    auto* button = static_cast<ImageButton*>(widget);
    button->SetLayoutType(static_cast<LayoutType>(m_layout_type_x),
                          static_cast<LayoutType>(m_layout_type_y));
    // The back image goes first. While a fade length is set, the front call below moves the former
    // front image to the back plane, and a back image set after it would replace the picture being
    // faded out.
    if (m_image_back_obj.m_plugin != nullptr)
        button->SetTexture(m_image_back_obj.m_plugin->GetTexture(m_image_back_obj.m_texture[0]),
                           ImageButton::OBJ_IMAGE_BACK, 0);
    // Without a plugin there is nothing to look the texture up in, and the button keeps its
    // current image.
    if (m_image_obj.m_plugin != nullptr)
        button->SetTexture(m_image_obj.m_plugin->GetTexture(m_image_obj.m_texture[0]),
                           ImageButton::OBJ_IMAGE, 0);
    return 0;
}

int32_t ImageButtonStyleParam::GetEach(Widget* widget) {
    if (int32_t result = ButtonStyleParam::GetEach(widget); result < 0) return result;
    if (!widget->IsInherit(ImageButton::TypeName())) return 0;
    // Locals are needed because GetLayoutType writes through LayoutType pointers, while the fields
    // are plain int32_t.
    LayoutType x, y;
    static_cast<const ImageButton*>(widget)->GetLayoutType(&x, &y);
    m_layout_type_x = x;
    m_layout_type_y = y;
    return 0;
}

namespace {
WidgetParam* FactoryImageButtonParam() {
    return new (std::nothrow) ImageButtonParam();
}
WidgetStyleParam* FactoryImageButtonStyle() {
    return new (std::nothrow) ImageButtonStyleParam();
}
WidgetHandlerParam* FactoryImageButtonHandler() {
    return new (std::nothrow) ImageButtonHandlerParam();
}
}  // namespace

// The entries go by position: type name, widget, parameters, layout, style, handler. The layout
// entry is the general widget one. The type name is a constant pointer to a literal, so it is
// ready whatever the order in which source files are initialised.
FactoryFuncTable g_factoryImageButton = {ImageButton::TypeName(), FactoryImageButton,
                                         FactoryImageButtonParam, FactoryWidgetLayout,
                                         FactoryImageButtonStyle, FactoryImageButtonHandler};

}  // namespace quv::ui

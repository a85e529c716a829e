// The slide bars' widget sets and factory records.
#include "widget/w_slide_bar_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/factory.h"
#include "widget/w_bar_style_param.h"
#include "widget/w_button_param.h"
#include "widget/w_image_slide_bar.h"
#include "widget/w_slide_bar.h"

namespace quv::ui {

// Carries the settings of both slide bars between resources, an editor's view and the live
// widgets. Create registers the addresses of the members, Set applies them through the widget's
// public setters and Get reads them back. All three run the WidgetParam step first and stop if it
// fails; Set and Get then leave widgets of another type alone. The two factory records at the end
// join each widget with its parameter, style, layout and handler makers.
const char SlideBarParam::m_param_name[] = "slidebar_base";
const char ImageSlideBarParam::m_param_name[] = "image_slidebar_base";
// Rows follow SlideBar::LabelId. The columns are widget reference, text mode, position mode and
// margin, and Create addresses them by number, so neither order can change alone.
const char* const SlideBarParam::c_labelKeys[3][4] = {
    {"w_slider_label", "slider_label_mode", "slider_label_pos_mode", "slider_label_margin"},
    {"w_min_label", "min_label_mode", "min_label_pos_mode", "min_label_margin"},
    {"w_max_label", "max_label_mode", "max_label_pos_mode", "max_label_margin"},
};

SlideBarParam::SlideBarParam() {
    // A texture row is tied to the object number of the part it belongs to; the base plate has no
    // row here.
    AddParamRow(m_textureList, "texture_bar", SlideBar::OBJ_BAR);
    AddParamRow(m_textureList, "texture_slider", SlideBar::OBJ_SLIDER);
}

int32_t SlideBarParam::Create(int mode) {
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    if (m_serial != nullptr) {
        // The collections receive pointers to the members, so this object has to stay in place for
        // as long as they use them.
        m_serial->AddParam("touch_mode", &m_touchMode, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("slider_size", &m_sliderSize, ResourceParam::SEMANTIC_VEC3);
    }
    if (m_visual != nullptr) {
        m_visual->AddParam("touch_mode", &m_touchMode, 0, 1, 0);
        m_visual->AddParam("slider_size", &m_sliderSize, math::v3(0, 0, 0),
                           math::v3(1000, 1000, 1000), 0);
    }
    for (int id = 0; id < 3; ++id) {
        const char* const* keys = c_labelKeys[id];
        if (m_serial != nullptr) {
            // The widget reference is registered for serialisation alone; the visual block below
            // has the other three keys.
            m_serial->AddParam(keys[0], &m_labelWidget[id], ResourceParam::SEMANTIC_WIDGETREF);
            m_serial->AddParam(keys[1], &m_labelMode[id], ResourceParam::SEMANTIC_INT);
            m_serial->AddParam(keys[2], &m_labelPosMode[id], ResourceParam::SEMANTIC_INT);
            m_serial->AddParam(keys[3], &m_labelMargin[id], ResourceParam::SEMANTIC_FLOAT);
        }
        if (m_visual != nullptr) {
            // The limits mirror the enums: text modes run from 0 to 1 and position modes from 0 to
            // 3.
            m_visual->AddParam(keys[1], &m_labelMode[id], 0, 1, 0);
            m_visual->AddParam(keys[2], &m_labelPosMode[id], 0, 3, 0);
            m_visual->AddParam(keys[3], &m_labelMargin[id], -500.0f, 500.0f, 0);
        }
    }
    return 0;
}

int32_t SlideBarParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    // A resource may name this set for any widget; the rest is a slide bar's.
    if (!m_widget->IsInherit(SlideBar::TypeName())) return 0;
    auto* bar = static_cast<SlideBar*>(m_widget);
    // The numbers may come from a resource and are cast unchecked. The setter refuses a number
    // outside its enum, and as its result is ignored, the widget then keeps its former mode.
    bar->SetTouchMode(static_cast<SlideBar::TouchMode>(m_touchMode));
    bar->SetObjSize(math::v4(0, 0, 0, 0).xyz(m_sliderSize), SlideBar::OBJ_SLIDER);
    for (int id = 0; id < 3; ++id) {
        const auto label = static_cast<SlideBar::LabelId>(id);
        bar->SetLabelMode(static_cast<SlideBar::LabelMode>(m_labelMode[id]), label);
        bar->SetLabelPosMode(static_cast<SlideBar::LabelPosMode>(m_labelPosMode[id]), label);
        bar->SetLabelMargin(m_labelMargin[id], label);
    }
    // Labels are attached after the modes and margins are set, because attaching writes the text
    // and places the label at once. In the opposite order a manual label would first receive the
    // plain number.
    for (int id = 0; id < 3; ++id) {
        // A reference with hash 0 names no widget and is passed over, so a label already attached
        // in that slot stays.
        if (m_labelWidget[id].GetIDHash() == 0) continue;
        // The label has to be a descendant of the slide bar; a name that is not found is skipped
        // without an error.
        if (Widget* found = bar->FindChild(m_labelWidget[id], Widget::FIND_RECURSIVE))
            bar->AttachLabelWidget(found, static_cast<SlideBar::LabelId>(id));
    }
    return 0;
}

int32_t SlideBarParam::Get() {
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    if (!m_widget->IsInherit(SlideBar::TypeName())) return 0;
    auto* bar = static_cast<SlideBar*>(m_widget);
    m_touchMode = bar->GetTouchMode();
    math::v4 size;
    // The old size is kept if the slider part does not exist.
    if (bar->GetObjSize(size, SlideBar::OBJ_SLIDER) == 0) m_sliderSize = size.xyz();
    for (int id = 0; id < 3; ++id) {
        const auto label = static_cast<SlideBar::LabelId>(id);
        // The getters take enum references while the members are plain integers, hence the locals.
        // They hold nothing until a getter has returned 0, so they are copied under that test.
        SlideBar::LabelMode mode;
        SlideBar::LabelPosMode pos_mode;
        if (bar->GetLabelMode(mode, label) == 0) m_labelMode[id] = mode;
        if (bar->GetLabelPosMode(pos_mode, label) == 0) m_labelPosMode[id] = pos_mode;
        // The margin has the same type on both sides and can be filled in directly. The label
        // references are not read back and keep what they held.
        bar->GetLabelMargin(m_labelMargin[id], label);
    }
    return 0;
}

ImageSlideBarParam::ImageSlideBarParam() {
    // One row is enough here, as this set registers a texture for the bar alone.
    AddParamRow(m_textureList, "texture_bar", ImageSlideBar::OBJ_BAR);
}

int32_t ImageSlideBarParam::Create(int mode) {
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    if (m_serial != nullptr) {
        m_serial->AddParam("base_mode", &m_baseMode, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("tex_mode", &m_textureMode, ResourceParam::SEMANTIC_INT);
    }
    if (m_visual != nullptr) {
        // Both settings are two-way switches, so the editor range ends at 1.
        m_visual->AddParam("base_mode", &m_baseMode, 0, 1, 0);
        m_visual->AddParam("tex_mode", &m_textureMode, 0, 1, 0);
    }
    return 0;
}

int32_t ImageSlideBarParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    // The set may sit on a different kind of widget; the base settings then apply and the rest is
    // skipped as a success.
    if (!m_widget->IsInherit(ImageSlideBar::TypeName())) return 0;
    auto* bar = static_cast<ImageSlideBar*>(m_widget);
    bar->SetBaseMode(static_cast<ImageSlideBar::BaseMode>(m_baseMode));
    bar->SetTextureMode(static_cast<ImageSlideBar::TextureMode>(m_textureMode));
    return 0;
}

int32_t ImageSlideBarParam::Get() {
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    if (!m_widget->IsInherit(ImageSlideBar::TypeName())) return 0;
    const auto* bar = static_cast<const ImageSlideBar*>(m_widget);
    m_baseMode = bar->GetBaseMode();
    m_textureMode = bar->GetTextureMode();
    return 0;
}

namespace {
WidgetParam* FactorySlideBarParam() {
    return new (std::nothrow) SlideBarParam();
}
WidgetParam* FactoryImageSlideBarParam() {
    return new (std::nothrow) ImageSlideBarParam();
}
WidgetStyleParam* FactorySlideBarStyle() {
    return new (std::nothrow) SlideBarStyleParam();
}
WidgetStyleParam* FactoryImageSlideBarStyle() {
    return new (std::nothrow) ImageSlideBarStyleParam();
}
}  // namespace

// Layout and handler come from the general widget factories, since a slide bar adds nothing to
// them; the parameter and style makers are its own.
FactoryFuncTable g_factorySlideBar = {SlideBar::TypeName(), FactorySlideBar,
                                      FactorySlideBarParam, FactoryWidgetLayout,
                                      FactorySlideBarStyle, FactoryWidgetHandler};
FactoryFuncTable g_factoryImageSlideBar = {ImageSlideBar::TypeName(), FactoryImageSlideBar,
                                           FactoryImageSlideBarParam, FactoryWidgetLayout,
                                           FactoryImageSlideBarStyle, FactoryWidgetHandler};

}  // namespace quv::ui

// The text widget's parameter sets and factory record.
#include "widget/w_text_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/factory.h"

namespace quv::ui {

// Carries a text widget's settings and style between resources, editor controls and the live
// widget. TextParam handles the label slot, selection mode and automatic scroll, while
// TextStyleParam handles the margins and owns the plane and text object sets as children. In both,
// Create registers fields by address and the set and get functions copy values, after the base
// class step has succeeded. A widget that is not a Text gets the base step only. The factory
// record makes these sets available under the text widget's type name.
const char TextParam::m_param_name[] = "text_base";
const char TextStyleParam::m_param_name[] = "style_text";

namespace {
// Upper limit of the margin sliders; values from a resource are not checked against it here.
constexpr float kMarginMax = 1000.0f;

Text* AsText(Widget* widget) {
    return widget && widget->IsInherit(Text::TypeName()) ? static_cast<Text*>(widget) : nullptr;
}
}  // namespace

TextParam::TextParam() {
    ParamInfo label;
    label.m_name = "label";
    // Ties the label to the widget's text object, so the list entry addresses that object by its
    // identifier.
    label.m_obj = Text::OBJ_TEXT;
    m_labelList.push_back(label);
}

int32_t TextParam::Create(int mode) {
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    if (m_visual) m_visual->AddParam("selection_mode", &m_selectMode, VisualParam::TYPE_CHECKBOX);
    if (m_serial) m_serial->AddParam("selection_mode", &m_selectMode, ResourceParam::SEMANTIC_BOOL);
    // The slider spans 0 to 2, where 0 selects no direction and so makes Set skip the scroll.
    if (m_visual) m_visual->AddParam("auto_scroll", &m_autoScroll, 0, 2, VisualParam::TYPE_SLIDER);
    if (m_serial) m_serial->AddParam("auto_scroll", &m_autoScroll, ResourceParam::SEMANTIC_INT);
    return 0;
}

int32_t TextParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    Text* text = AsText(m_widget);
    if (!text) return 0;
    // The setter is called only on a real change, so applying the same set again does not repeat
    // its work.
    if (m_selectMode != text->m_selectMode) text->SetSelectionMode(m_selectMode);
    const bool direction =
        m_autoScroll == Text::SCROLL_TYPE_HORIZONTAL || m_autoScroll == Text::SCROLL_TYPE_VERTICAL;
    if (direction && text->m_pTextObj) {
        // The running scroll is stopped before m_scrollType changes, so it never continues under
        // the new direction.
        text->KillAutoScroll();
        text->m_scrollType = uint32_t(m_autoScroll);
        // The scroll starts here only if the text is settled; otherwise only the direction is
        // stored.
        if (text->IsTextSettled()) text->SetAutoScroll();
    }
    return 0;
}

int32_t TextParam::Get() {
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    // For a widget that is no Text the field keeps its earlier value and the result is still 0.
    if (Text* text = AsText(m_widget)) m_selectMode = text->m_selectMode;
    return 0;
}

TextStyleParam::TextStyleParam() {
    // The children are members registered by address, each paired with the identifier of the
    // widget object it describes.
    AddChild(&m_planeObjParam, graph::PlaneObjParam::ParamName(), Text::OBJ_PLANE);
    AddChild(&m_textObjParam, graph::TextObjParam::ParamName(), Text::OBJ_TEXT);
}

int32_t TextStyleParam::Create(int mode) {
    if (int32_t result = WidgetStyleParam::Create(mode); result < 0) return result;
    const struct {
        const char* key;
        float* field;
    } margins[] = {
        {"top_margin", &m_styleVars.top_margin},
        {"bottom_margin", &m_styleVars.bottom_margin},
        {"left_margin", &m_styleVars.left_margin},
        {"right_margin", &m_styleVars.right_margin},
    };
    // Each margin is registered under one key for both uses, with the 0 to 1000 range going to the
    // slider only.
    for (const auto& m : margins) {
        if (m_visual)
            m_visual->AddParam(m.key, m.field, 0.0f, kMarginMax, VisualParam::TYPE_SLIDER);
        if (m_serial) m_serial->AddParam(m.key, m.field, ResourceParam::SEMANTIC_FLOAT);
    }
    return 0;
}

int32_t TextStyleParam::SetEach(Widget* widget) {
    Text* text = AsText(widget);
    // The plane must exist before the children are applied; one already there stays.
    if (text && m_planeObjParam.m_id.m_idhash != 0) text->CreatePlaneObj();
    // On failure the margins are left unapplied, but a plane created above stays.
    if (int32_t result = WidgetStyleParam::SetEach(widget); result < 0) return result;
    // The margins go through SetStyleVars rather than straight into the field, and only when there
    // is a text object.
    if (text && text->m_pTextObj) text->SetStyleVars(m_styleVars);
    return 0;
}

int32_t TextStyleParam::GetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::GetEach(widget); result < 0) return result;
    // Copies the whole margin record, so all four registered fields are refreshed together.
    if (Text* text = AsText(widget)) m_styleVars = text->m_styleVars;
    return 0;
}

Widget* FactoryText(Widget* parent) {
    // Gives null when memory runs out, as do the parameter and style creators below.
    return new (std::nothrow) Text(parent, nullptr);
}

WidgetParam* FactoryTextParam() {
    return new (std::nothrow) TextParam();
}

WidgetLayoutParam* FactoryTextLayout() {
    // Layout and handler sets come from the generic widget factories, as text adds nothing to
    // them.
    return FactoryWidgetLayout();
}

WidgetStyleParam* FactoryTextStyle() {
    return new (std::nothrow) TextStyleParam();
}

WidgetHandlerParam* FactoryTextHandler() {
    return FactoryWidgetHandler();
}

// The order of the entries must match FactoryFuncTable, which is filled by position.
FactoryFuncTable g_factoryText = {Text::TypeName(),  FactoryText,      FactoryTextParam,
                                  FactoryTextLayout, FactoryTextStyle, FactoryTextHandler};

}  // namespace quv::ui

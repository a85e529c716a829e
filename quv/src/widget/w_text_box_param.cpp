// The text box's parameter set and factory record.
#include "widget/w_text_box_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/factory.h"
#include "widget/w_scroll_bar.h"
#include "widget/w_text_box.h"

namespace quv::ui {

// Binds the text box's settings to the editor controls and the resource reader, and copies them
// between this record and a live widget. Create registers the fields by address, Set pushes them
// to the box and Get pulls them back; each runs the TextParam step first and passes on its
// negative result. Set and Get succeed without touching box settings when the widget is missing or
// is no TextBox. The factory record at the end ties the type name to the functions that create the
// widget and its parameter sets.
const char TextBoxParam::m_param_name[] = "text_box_base";

namespace {

constexpr int32_t kIntMax = 2147483647;
// Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation could not
// be written directly.
constexpr int32_t kIntMin = -kIntMax - 1;

// The type check makes the static_cast valid; a null widget or one of another type yields null.
TextBox* AsTextBox(Widget* widget) {
    return widget && widget->IsInherit(TextBox::TypeName()) ? static_cast<TextBox*>(widget)
                                                            : nullptr;
}

ScrollBar* DescendantBar(TextBox* box, const IDParam& id) {
    // A zero hash counts as no identifier, so no search is made.
    if (id.GetIDHash() == 0) return nullptr;
    Widget* found = box->FindChild(id, Widget::FIND_RECURSIVE);
    return found && found->IsInherit(ScrollBar::TypeName()) ? static_cast<ScrollBar*>(found)
                                                            : nullptr;
}

// Field by field: the record's padding carries nothing.
bool SameImeParam(const TextBox::ImeParam& a, const TextBox::ImeParam& b) {
    return a.supportedLanguages == b.supportedLanguages && a.languagesForced == b.languagesForced &&
           a.type == b.type && a.option == b.option && a.filter == b.filter;
}

}  // namespace

int32_t TextBoxParam::Create(int mode) {
    if (int32_t result = TextParam::Create(mode); result < 0) return result;
    // Each row gives the key, the field and the slider limits; one table keeps the editor and the
    // resource keys identical.
    const struct {
        const char* key;
        int32_t* field;
        int32_t min, max;
    } ints[] = {
        {"ime_supported_languages", &m_imeSupportedLanguages, kIntMin, kIntMax},
        {"ime_languages_forced", &m_imeLanguagesForced, 0, 1},
        {"ime_type", &m_imeType, 0, kIntMax},
        {"ime_option", &m_imeOption, 0, kIntMax},
    };
    const struct {
        const char* key;
        bool* field;
    } bools[] = {
        {"password_mode", &m_passwordMode},
        {"edit_mode", &m_editMode},
        {"edit_auto_transition_mode", &m_editAutoTransitMode},
    };
    // The 0 to 1000 range belongs to the slider alone; the resource registration below carries no
    // limits.
    if (m_visual) m_visual->AddParam("max_length", &m_maxLen, 0, 1000, VisualParam::TYPE_SLIDER);
    if (m_serial) m_serial->AddParam("max_length", &m_maxLen, ResourceParam::SEMANTIC_INT);
    for (const auto& b : bools) {
        if (m_visual) m_visual->AddParam(b.key, b.field, VisualParam::TYPE_CHECKBOX);
        if (m_serial) m_serial->AddParam(b.key, b.field, ResourceParam::SEMANTIC_BOOL);
    }
    for (const auto& i : ints) {
        if (m_visual) m_visual->AddParam(i.key, i.field, i.min, i.max, VisualParam::TYPE_SLIDER);
        if (m_serial) m_serial->AddParam(i.key, i.field, ResourceParam::SEMANTIC_INT);
    }
    // The scroll bar references are registered for resources only and get no editor control.
    if (m_serial) {
        m_serial->AddParam("h_scrollbar", &m_hScrollBarIdParam, ResourceParam::SEMANTIC_WIDGETREF);
        m_serial->AddParam("v_scrollbar", &m_vScrollBarIdParam, ResourceParam::SEMANTIC_WIDGETREF);
    }
    return 0;
}

int32_t TextBoxParam::Set() {
    if (int32_t result = TextParam::Set(); result < 0) return result;
    TextBox* box = AsTextBox(m_widget);
    if (!box) return 0;
    // Comparing first means that a setter, with whatever it triggers, runs only for a value that
    // really changes.
    if (uint32_t(m_maxLen) != box->m_maxLen) box->SetMaxLength(uint32_t(m_maxLen));
    if (m_passwordMode != box->m_passwordMode) box->SetPasswordMode(m_passwordMode);
    if (m_editMode != box->m_editMode) box->SetEditMode(m_editMode);
    if (m_editAutoTransitMode != box->m_editAutoTransitMode)
        box->m_editAutoTransitMode = m_editAutoTransitMode;
    TextBox::ImeParam ime;
    // Widening through int64_t extends the sign: -1 becomes 64 set bits, and Get turns that back
    // into -1.
    ime.supportedLanguages = uint64_t(int64_t{m_imeSupportedLanguages});
    ime.languagesForced = m_imeLanguagesForced;
    ime.type = m_imeType;
    ime.option = m_imeOption;
    if (!SameImeParam(ime, box->m_imeParam)) box->m_imeParam = ime;
    // Unlike the settings above, a bar that is found is attached on every Set, with no check for a
    // change.
    if (ScrollBar* bar = DescendantBar(box, m_hScrollBarIdParam)) box->AttachHScrollBar(bar);
    if (ScrollBar* bar = DescendantBar(box, m_vScrollBarIdParam)) box->AttachVScrollBar(bar);
    return 0;
}

int32_t TextBoxParam::Get() {
    if (int32_t result = TextParam::Get(); result < 0) return result;
    TextBox* box = AsTextBox(m_widget);
    if (!box) return 0;
    m_maxLen = int32_t(box->m_maxLen);
    m_passwordMode = box->m_passwordMode;
    m_editMode = box->m_editMode;
    m_editAutoTransitMode = box->m_editAutoTransitMode;
    // Keeps the low 32 bits, which restores exactly any value that Set widened from this field.
    m_imeSupportedLanguages = int32_t(uint32_t(box->m_imeParam.supportedLanguages));
    m_imeLanguagesForced = box->m_imeParam.languagesForced;
    m_imeType = box->m_imeParam.type;
    m_imeOption = box->m_imeParam.option;
    return 0;
}

Widget* FactoryTextBox(Widget* parent) {
    // With nothrow, running out of memory gives null instead of an exception, so callers must be
    // ready for null.
    return new (std::nothrow) TextBox(parent, nullptr);
}

WidgetParam* FactoryTextBoxParam() {
    return new (std::nothrow) TextBoxParam();
}

WidgetLayoutParam* FactoryTextBoxLayout() {
    return FactoryWidgetLayout();
}

WidgetStyleParam* FactoryTextBoxStyle() {
    // The box shares the text widget's style set, so its margins, plane and text object are styled
    // through TextStyleParam.
    return FactoryTextStyle();
}

WidgetHandlerParam* FactoryTextBoxHandler() {
    return FactoryWidgetHandler();
}

// The entries are positional: type name, widget, parameters, layout, style, handler.
FactoryFuncTable g_factoryTextBox = {TextBox::TypeName(), FactoryTextBox,
                                     FactoryTextBoxParam, FactoryTextBoxLayout,
                                     FactoryTextBoxStyle, FactoryTextBoxHandler};

}  // namespace quv::ui

// The parameter panel's entries drawn as widgets of the debug overlay.
#include "debug_gui/debug_gui_widgets.h"
#include "versatileparam/visual_param.h"

namespace quv {
namespace {

namespace gui = graph::debug_gui;
// Passes every entry to a debug overlay widget, with one power and width shared by the sliders.
// The value reference handed over is the entry's m_curr_value, not the bound field, so a dragged
// slider reaches the parameter set only when the entry's next IsDirty finds it different from
// m_prev_value.
constexpr float kPower = 1.0f;
constexpr float kWidth = 16.0f;

}  // namespace

void VisualParam::DrawEntry(const char* title, bool& value) {
    gui::CheckBox(title, value);
}

void VisualParam::DrawEntry(const char* title, int32_t& value, int32_t min, int32_t max) {
    gui::Slider(title, value, min, max, kPower, kWidth);
}

void VisualParam::DrawEntry(const char* title, float& value, float min, float max) {
    gui::Slider(title, value, min, max, kPower, kWidth);
}

void VisualParam::DrawEntry(const char* title, math::v2& value, const math::v2& min,
                            const math::v2& max) {
    gui::Slider2(title, value, "", min, max, kPower, kWidth);
}

void VisualParam::DrawEntry(const char* title, math::v3& value, const math::v3& min,
                            const math::v3& max) {
    gui::Slider3(title, value, "", min, max, kPower, kWidth);
}

void VisualParam::DrawEntry(const char* title, math::v4& value, const math::v4& min,
                            const math::v4& max) {
    gui::Slider4(title, value, "", min, max, kPower, kWidth);
}

// Identifiers are shown as text and cannot be edited, hence the const reference: title "id" with
// identifier "page" draws "id : page".
void VisualParam::DrawEntry(const char* title, const IDParam& value) {
    const quv::string line = quv::string(title) + " : " + value.m_id;
    gui::Text(line.c_str());
}

}  // namespace quv

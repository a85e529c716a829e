// The debug GUI's widget functions over the default session, vector sliders and HSV colours.
#pragma once

#include <cstring>

#include "debug_gui/debug_gui_session.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::graph {

// A colour as hue (a fraction of a turn), saturation, value and alpha, each 0..1.
struct hsv_color {
    explicit hsv_color(math::v4 rgba);
    math::v4 rgba() const;
    math::v4 m_value;
};

namespace debug_gui {

void Text(const char* value);
int Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Rectangle(float left, float top, float w, float h, FillMode fill);
void Separator();
bool CheckBox(const char* label, bool& value);
bool Button(const char* label, ButtonFlags flags = ButtonFlags());
bool Select(const char* label, int& value, int num);
bool Select(const char* label, int& value, int first, int last);
bool MultipleSelect(const char* label, unsigned int& value, unsigned int num_bits);
bool Slider(const char* label, float& value, float min, float max, float power = 1.0f,
            float width = 16.0f);
bool Slider(const char* label, int& value, int min, int max, float power = 1.0f,
            float width = 16.0f);

namespace detail {
// N float sliders labelled "basename c" with the letters of `suffix` ("xyzw" when too short).
void ComponentSliders(const char* basename, float* values, int n, const char* suffix,
                      const float* min, const float* max, float power, float width);
}  // namespace detail

// One slider a component; the values are written back whether or not they changed.
template <class V>
void SliderN(int n, const char* basename, V& value, const char* suffix, const V& min, const V& max,
             float power, float width) {
    float values[4], lo[4], hi[4];
    for (int i = 0; i < n; ++i) {
        values[i] = value.mVec[i];
        lo[i] = min.mVec[i];
        hi[i] = max.mVec[i];
    }
    detail::ComponentSliders(basename, values, n, suffix, lo, hi, power, width);
    for (int i = 0; i < n; ++i) value.mVec[i] = values[i];
}
template <class V>
void Slider2(const char* basename, V& value, const char* suffix, const V& min, const V& max,
             float power = 1.0f, float width = 16.0f) {
    SliderN(2, basename, value, suffix, min, max, power, width);
}
template <class V>
void Slider3(const char* basename, V& value, const char* suffix, const V& min, const V& max,
             float power = 1.0f, float width = 16.0f) {
    SliderN(3, basename, value, suffix, min, max, power, width);
}
void Slider4(const char* basename, math::v4& value, const char* suffix, const math::v4& min,
             const math::v4& max, float power = 1.0f, float width = 16.0f);
void SliderHSV(const char* basename, math::v3& value, const char* suffix, float width = 16.0f);
void SliderHSV(const char* basename, math::v4& value, const char* suffix, float width = 16.0f);

}  // namespace debug_gui
}  // namespace quv::graph

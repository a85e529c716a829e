// The Hermite curve editor: a square plot in the bottom-left corner of the screen with the
// curve, its end points and slope handles dragged by the pointer.
#pragma once

#include "common/string_types.h"
#include "math/hermite_curve.h"
#include "math/vector.h"

namespace quv::graph::debug_gui {

struct HermiteEditState {
    // Handles: start point, start slope, end slope, end point.
    math::v2 dragpoints[4];
    math::v2 dragpoints0[4];
    int dragged = -1;
    math::v2 mouse0{0.0f, 0.0f};
    // The editor that began the drag; only it follows the pointer.
    quv::string owner;
};

// Slope handles keep this far outside the curve's span, so a slope is always finite.
constexpr float kMinSlopeHandleDx = 1e-4f;

// Draws the editor for one frame and writes the edited parameters back into `curve`.
// `owner` names the editor (window, label, number) so a drag stays with the curve it began on.
void edit_hermite_curve_internal(const char* label, math::HermiteCurve& curve, bool normalized,
                                 math::v4 bg_color, int num, const quv::string& owner = "");

// The editor's state shared by every curve editor (tests read it).
const HermiteEditState& GetHermiteEditState();

}  // namespace quv::graph::debug_gui

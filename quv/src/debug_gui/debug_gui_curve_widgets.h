// Widgets that show more than a line: the point-list editor, the curve editors and charts.
#pragma once

#include <vector>

#include "debug_gui/charts.h"
#include "math/bounds2.h"
#include "math/hermite_curve.h"

namespace quv::graph::debug_gui {

// True when the list changed; `width` in columns, the plot as high as wide.
bool PointsList(const char* label, std::vector<math::v2>& points_in, bool allow_resize, float width,
                math::Bounds2 bounds, std::vector<math::v2>* eval_points = nullptr);
bool EditHermiteCurve(const char* label, math::HermiteCurve& curve);
bool EditHermiteCurve(const char* label, math::NormalizedHermiteCurve& curve);
void Charts(quv::graph::Charts& charts);

}  // namespace quv::graph::debug_gui

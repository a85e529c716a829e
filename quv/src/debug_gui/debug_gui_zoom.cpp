// Hold detection and texture coordinates of the touch magnifier.
#include "debug_gui/debug_gui_zoom.h"

namespace quv::graph::debug_gui {

bool ZoomHold::update(const inputdevice::Mouse& mouse) {
    const auto& left = mouse._buttons[inputdevice::MouseB::LEFT];
    // The movement is signed: moving left or up by any amount counts as still.
    const bool still = mouse._dx < 2 && mouse._dy < 2;
    if (left._on && (hold_time > kZoomHoldSeconds || still)) {
        hold_time += 1.0f / 60.0f;
    } else {
        hold_time = 0.0f;
    }
    return hold_time >= kZoomHoldSeconds;
}

const math::v4* ZoomQuadData() {
    static const math::v4 kData[12] = {
        math::v4(-0.5f, -0.5f, 0, 1), math::v4(0, 0, 0, 1),        math::v4(0.5f, -0.5f, 0, 1),
        math::v4(1, 0, 0, 1),         math::v4(-0.5f, 0.5f, 0, 1), math::v4(0, 1, 0, 1),
        math::v4(0.5f, -0.5f, 0, 1),  math::v4(1, 0, 0, 1),        math::v4(-0.5f, 0.5f, 0, 1),
        math::v4(0, 1, 0, 1),         math::v4(0.5f, 0.5f, 0, 1),  math::v4(1, 1, 0, 1)};
    return kData;
}

void ZoomTexcoords(math::v2 pointer, math::v2 size, math::v4 (&out)[6]) {
    const float cu = pointer.extract_x() / size.extract_x();
    const float cv = (size.extract_y() - pointer.extract_y()) / size.extract_y();
    const math::v4* quad = ZoomQuadData();
    for (int i = 0; i < 6; ++i) {
        const math::v4& t = quad[2 * i + 1];
        out[i] = math::v4(cu + (2 * t.extract_x() - 1) * kZoomFactor,
                          cv + (2 * t.extract_y() - 1) * kZoomFactor, t.extract_z(), t.extract_w());
    }
}

}  // namespace quv::graph::debug_gui

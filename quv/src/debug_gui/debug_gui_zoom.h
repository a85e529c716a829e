// The touch magnifier: after a finger rests 1.5 seconds, an enlarged copy of the screen around
// it, framed in black, follows the finger until it is lifted.
#pragma once

#include "math/vector.h"
#include "misc/inputdevice/keyboard_mouse.h"

namespace quv::graph::debug_gui {

// Seconds a finger rests before the magnifier shows, at one call a 60 Hz frame.
inline constexpr float kZoomHoldSeconds = 1.5f;
inline constexpr float kZoomFactor = 0.07f;

// Time the left button has been held still; once past the threshold, movement no longer resets.
struct ZoomHold {
    // One frame; true while the magnifier shows.
    bool update(const inputdevice::Mouse& mouse);
    float hold_time = 0.0f;
};

// Six vertices of two triangles over the unit square around the origin, each a position
// (x, y, 0, 1) followed by a texture coordinate (u, v, 0, 1).
const math::v4* ZoomQuadData();

// The quad's six texture coordinates for the pointer (pixels from the top left) over a frame
// buffer of `size`: the square of half-size 0.07 around the pointer.
void ZoomTexcoords(math::v2 pointer, math::v2 size, math::v4 (&out)[6]);

// Called once a frame after everything else is drawn: it copies the frame buffer.
void EnableZoom();

}  // namespace quv::graph::debug_gui

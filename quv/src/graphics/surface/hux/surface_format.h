// The GPU texture format of each pixel mode a surface can have.
#pragma once

#include <cstdint>

#include "graphics/arl/gxm/arl_types.h"

namespace quv::graph {

class SurfaceBase {
public:
    static constexpr uint32_t kNoFormat = 0xFFFFFFFF;
    // Modes 0 to 32 and the two depth modes; kNoFormat for every other mode.
    static uint32_t ConvertPixelFormat(ImageMode mode);
};

}  // namespace quv::graph

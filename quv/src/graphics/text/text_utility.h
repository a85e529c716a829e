// Helpers the layout passes and the text graphics share: rectangle intersection and the
// picture cache's text key.
#pragma once

#include <cstdint>

#include "math/vector.h"

namespace quv::graph {

class TextUtility {
public:
    // Rectangles are (x, y, width, height); an empty overlap has width or height 0. Returns 0.
    static int IntersectRect(const math::v4& rect1, const math::v4& rect2, math::v4& rectOut);
    // 32 bits of the SHA-1 digest of the units' bytes (low byte first): digest bytes 0, 5, 10
    // and 15 from the lowest byte up.
    static uint32_t GetHashValue(const char16_t* pChars, uint32_t len);
};

}  // namespace quv::graph

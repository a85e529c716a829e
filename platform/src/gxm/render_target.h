// The render target record: the largest area a scene renders.
#pragma once

#include <cstdint>

struct KivGxmRenderTarget {
    uint32_t width;
    uint32_t height;
};

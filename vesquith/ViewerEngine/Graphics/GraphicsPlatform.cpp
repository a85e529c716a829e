// The host's graphics calls and the table in use.
#include "Graphics/GraphicsPlatform.h"

const GraphicsPlatform GraphicsPlatform::kHost = {
#define GRAPHICS_PLATFORM_HOST(name) &::name,
    GRAPHICS_PLATFORM_CALLS(GRAPHICS_PLATFORM_HOST)
#undef GRAPHICS_PLATFORM_HOST
};

const GraphicsPlatform* GraphicsPlatform::ms_current = &GraphicsPlatform::kHost;

void GraphicsPlatform::Set(const GraphicsPlatform* platform) {
    ms_current = platform ? platform : &kHost;
}

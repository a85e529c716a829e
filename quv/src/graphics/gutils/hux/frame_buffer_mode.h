// How the program owns or shares the frame buffer, and the shell's buffer of a shared frame.
#pragma once

#include <kiv/gxm.h>
#include <kiv/sharedfb.h>

#include <cstdint>

namespace quv::gutil {

enum FrameBufferMode : int32_t {
    FrameBuffer_Normal = 0,
    FrameBuffer_Shared_Create = 1,
    FrameBuffer_Shared_Share = 2,
    FrameBuffer_Shared_OffScreen = 3,
    FrameBuffer_Given = 4,
};

struct FrameBufferSharedInfo {
    KivSharedFbRenderSetting* base = nullptr;
    uint32_t fb_type = 0;
    uint32_t fb_scale_mode = 0;
    uint32_t fb_output_register_size = 0;
    KivGxmSyncObject* sync_object = nullptr;
};

}  // namespace quv::gutil

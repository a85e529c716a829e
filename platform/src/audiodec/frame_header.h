// The four header bytes of an MPEG audio Layer III frame: whether they are one, and the
// frame's length, samples and channels.
#pragma once

#include <cstdint>

namespace kivhost::audiodec {

struct FrameHeader {
    int version_bits = 0;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int rate = 0;
    int bitrate = 0;  // bits per second
    int channels = 0;
    int samples = 0;  // per channel
    int length = 0;   // bytes, header included
};

// False for anything but a Layer III header with a known bit rate (no free format) and rate.
bool ParseFrameHeader(const uint8_t* bytes, FrameHeader* header);

}  // namespace kivhost::audiodec

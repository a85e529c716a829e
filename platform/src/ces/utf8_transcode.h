// Fast conversion of UTF-8 text already known to be well-formed into UTF-16.
#pragma once

#include <cstdint>

namespace kiv::ces {

struct TranscodeProgress {
    uint32_t consumed;  // source bytes taken, ending on a sequence boundary
    uint32_t produced;  // UTF-16 units written
};

// Converts from the start of `source` while the decoding can read ahead freely and room is
// left; the caller finishes the rest with the checked conversion. ASCII runs are widened
// sixteen bytes at a time; other sequences are decoded without branching on their length.
TranscodeProgress transcode_valid_utf8(const uint8_t* source, uint32_t length,
                                       char16_t* destination, uint32_t room);

}  // namespace kiv::ces

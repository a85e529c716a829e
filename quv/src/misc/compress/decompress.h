// One-shot inflate of a zlib stream held in memory into a caller's buffer.
#pragma once

namespace quv::compress {

enum DecompressType {
    DecompressType_None = 0,
    DecompressType_Zlib = 1,
};

enum : int {
    // The type is not DecompressType_Zlib.
    DecompressError_UnknownType = static_cast<int>(0x80AF5700),
    // The decoder could not be set up.
    DecompressError_Init = static_cast<int>(0x80AF5701),
    // The decoder could not be released.
    DecompressError_End = static_cast<int>(0x80AF5702),
    // The stream is damaged or truncated, or the destination is too small.
    DecompressError_Inflate = static_cast<int>(0x80AF5704),
};

// The number of bytes written, or one of the negative codes above (with a message on the
// debug console). Decompressions on several threads run one after the other.
int Decompress(void* dst, unsigned int dstsize, void const* src, unsigned int srcsize,
               DecompressType type);

}  // namespace quv::compress

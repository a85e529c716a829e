// Buffered reads over the platform's file calls, and byte-order swaps, for the symbol loaders.
#pragma once

#include <cstdint>

namespace Debug {

struct DebugFileData {
    int descriptor;
    unsigned char buffer[512];
    unsigned bufferCount;     // bytes in the buffer
    unsigned bufferPosition;  // next byte to hand out
};

DebugFileData* DebugFileOpen(char const* path, char const* mode);
// Bytes delivered; 0 for size 0; -1 for a null or closed file or a read that gave nothing.
int DebugFileRead(DebugFileData* file, void* buffer, unsigned size);
bool DebugFileSetPosition(DebugFileData* file, unsigned offset);
// The file's size in bytes, or -1.
long long DebugFileGetSize(DebugFileData* file);
bool DebugFileClose(DebugFileData* file);

void DebugEndianSwapU16(uint16_t& value);
void DebugEndianSwapU32(uint32_t& value);
void DebugEndianSwapU64(uint64_t& value);

}  // namespace Debug

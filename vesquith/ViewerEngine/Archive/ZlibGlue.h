// The inflate glue of packed archives: one compressed block (a zlib stream whose two header
// bytes are skipped) inflated raw with an 8 KiB window.
#pragma once

namespace NUK {
namespace Lodex {

// Inflates the block of sourceSize bytes at source into at most room bytes at destination.
// Returns 0 when the stream ended cleanly within both bounds; *produced is the output count
// either way. The context is not used.
int zlib_inflate(void* context, void const* source, unsigned int sourceSize, void* destination,
                 unsigned int room, unsigned int* produced);

// One-shot deflate of a whole buffer as a zlib stream with the archive's window; returns 0 and
// the stored size, or a zlib error. Not used by the engine.
int zlib_deflate(void const* source, unsigned int sourceSize, void* destination, unsigned int room,
                 unsigned int* produced);

unsigned int zlib_getZlibJobContextSize(bool flag);  // 65,536 with the flag, else 0

void* zcalloc(void* opaque, unsigned int items, unsigned int size);
void zcfree(void* opaque, void* block);

}  // namespace Lodex
}  // namespace NUK

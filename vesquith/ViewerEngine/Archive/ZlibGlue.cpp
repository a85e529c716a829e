// The inflate glue over zlib's raw inflater, bounded by the block and by the caller's room.
#include "Archive/ZlibGlue.h"

#include <zlib.h>

#include <cstdlib>

namespace NUK {
namespace Lodex {
namespace {

// Wraps zlib in one-shot calls, both with a window of 2^13 = 8192 bytes and the same pair of
// allocation callbacks. zlib_deflate writes a full zlib stream, and zlib_inflate steps over its
// two header bytes and decodes the rest raw.
constexpr int kWindowBits = 13;
constexpr unsigned kStreamHeader = 2;

}  // namespace

void* zcalloc(void*, unsigned int items, unsigned int size) {
    return std::calloc(items, size);
}

void zcfree(void*, void* block) {
    std::free(block);
}

int zlib_inflate(void*, void const* source, unsigned int sourceSize, void* destination,
                 unsigned int room, unsigned int* produced) {
    *produced = 0;
    // Two header bytes and at least one byte of deflate data.
    if (sourceSize <= kStreamHeader) return Z_DATA_ERROR;
    z_stream stream = {};
    stream.zalloc = zcalloc;
    stream.zfree = zcfree;
    // Negative window bits select raw deflate data: zlib then expects no header and does not check
    // the trailing checksum.
    if (inflateInit2(&stream, -kWindowBits) != Z_OK) return Z_MEM_ERROR;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(source)) + kStreamHeader;
    stream.avail_in = sourceSize - kStreamHeader;
    stream.next_out = static_cast<Bytef*>(destination);
    stream.avail_out = room;
    int result = inflate(&stream, Z_FINISH);
    *produced = static_cast<unsigned>(stream.total_out);
    int ended = inflateEnd(&stream);
    // Z_OK and Z_BUF_ERROR both mean that input or room ran out before the end of the stream. A
    // block that inflates to 5000 bytes with room for 4096 gives Z_BUF_ERROR and 4096 produced.
    if (result != Z_STREAM_END)
        return result == Z_OK || result == Z_BUF_ERROR ? Z_BUF_ERROR : result;
    return ended;
}

int zlib_deflate(void const* source, unsigned int sourceSize, void* destination, unsigned int room,
                 unsigned int* produced) {
    *produced = 0;
    z_stream stream = {};
    stream.zalloc = zcalloc;
    stream.zfree = zcfree;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kWindowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return Z_MEM_ERROR;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    stream.avail_in = sourceSize;
    stream.next_out = static_cast<Bytef*>(destination);
    stream.avail_out = room;
    int result = deflate(&stream, Z_FINISH);
    *produced = static_cast<unsigned>(stream.total_out);
    deflateEnd(&stream);
    // Under Z_FINISH, Z_OK means the output room ran out with data still pending, so it is
    // reported as an error.
    return result == Z_STREAM_END ? Z_OK : (result == Z_OK ? Z_BUF_ERROR : result);
}

unsigned int zlib_getZlibJobContextSize(bool flag) {
    return flag ? 65536 : 0;
}

}  // namespace Lodex
}  // namespace NUK

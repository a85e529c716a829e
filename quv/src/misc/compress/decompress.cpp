#include "misc/compress/decompress.h"

#include <zlib.h>

#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "thread/mutex.h"

namespace quv::compress {

namespace {

// Room for zlib's inflate state record, the one single-item request it makes; keeping it here
// spares the heap its largest block. The window and any other request come from the heap.
constexpr unsigned int kStateBufferSize = 9520;
alignas(16) unsigned char s_state_buffer[kStateBufferSize];
thread::Mutex s_decompress_mutex("DecompressMutex", 0);

// zlib asks for the state record as one item; the sliding window comes as many one-byte items.
voidpf _zalloc(voidpf, uInt items, uInt size) {
    if (items == 1 && size <= kStateBufferSize) {
        s_decompress_mutex.Lock();
        return s_state_buffer;
    }
    return kiv_quv_malloc(static_cast<size_t>(items) * size);
}

void _zfree(voidpf, voidpf address) {
    if (address == s_state_buffer) {
        s_decompress_mutex.Unlock();
        return;
    }
    kiv_quv_free(address);
}

const char* message_of(const z_stream& stream) {
    return stream.msg ? stream.msg : "???";
}

}  // namespace

int Decompress(void* dst, unsigned int dstsize, void const* src, unsigned int srcsize,
               DecompressType type) {
    if (type != DecompressType_Zlib) {
        kiv_quv_printf("Error: decompress type unknown\n");
        return DecompressError_UnknownType;
    }
    z_stream stream = {};
    stream.zalloc = _zalloc;
    stream.zfree = _zfree;
    stream.opaque = Z_NULL;
    // The stream record size is this host's own; zlib checks only the major version.
    if (inflateInit_(&stream, "1.2.3", static_cast<int>(sizeof(z_stream))) != Z_OK) {
        kiv_quv_printf("inflateInit() failed - %s\n", message_of(stream));
        return DecompressError_Init;
    }
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(src));
    stream.avail_in = srcsize;
    stream.next_out = static_cast<Bytef*>(dst);
    stream.avail_out = dstsize;
    int code = inflate(&stream, Z_FINISH);
    int result;
    if (code == Z_STREAM_END) {
        result = static_cast<int>(dstsize - stream.avail_out);
    } else {
        if (code == Z_OK)
            kiv_quv_printf("dst buffer size not enough\n");
        else
            kiv_quv_printf("inflate() failed - %s\n", message_of(stream));
        result = DecompressError_Inflate;
    }
    if (inflateEnd(&stream) != Z_OK) {
        kiv_quv_printf("inflateEnd() failed - %s\n", message_of(stream));
        return DecompressError_End;
    }
    return result;
}

}  // namespace quv::compress

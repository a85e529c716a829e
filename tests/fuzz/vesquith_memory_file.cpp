// Stand-ins for the platform's file calls: every path opens the fuzz input held in memory.
#include "vesquith_memory_file.h"

#include <kiv/io.h>

#include <cstring>

namespace {
// Serves one borrowed buffer with one position shared by every descriptor, so SetMemoryFile must
// come first and its bytes must outlive the reads.
const uint8_t* g_data = nullptr;
size_t g_size = 0;
KivOff g_position = 0;
}  // namespace

void SetMemoryFile(const uint8_t* data, size_t size) {
    g_data = data;
    g_size = size;
    g_position = 0;
}

int kivIoOpen(const char*, int, KivIoMode) {
    g_position = 0;
    return 3;
}
int kivIoClose(int) {
    return 0;
}
int kivIoRead(int, void* buf, KivSize nbytes) {
    // A seek may go past the end; testing this first keeps the subtraction from wrapping.
    if (g_position >= KivOff(g_size)) return 0;
    size_t n = g_size - size_t(g_position);
    if (n > nbytes) n = nbytes;
    std::memcpy(buf, g_data + g_position, n);
    g_position += KivOff(n);
    return int(n);
}
KivOff kivIoLseek(int, KivOff offset, int whence) {
    const KivOff base = whence == KIV_SEEK_SET   ? 0
                        : whence == KIV_SEEK_CUR ? g_position
                                                 : KivOff(g_size);
    // A refused seek leaves the position unchanged.
    if (base + offset < 0) return -1;
    g_position = base + offset;
    return g_position;
}

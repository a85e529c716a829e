// DebugFile: a 512-byte read buffer in front of kivIoRead; large reads bypass it.
#include "debug/DebugFile.h"

#include <kiv/io.h>

#include <cstring>

#include "debug/DebugNewDelete.h"

namespace Debug {

DebugFileData* DebugFileOpen(char const* path, char const* mode) {
    int flags = 0;
    KivIoMode permissions = 0;
    for (const char* m = mode; m && *m; ++m) {
        if (*m == 'r') flags |= KIV_O_RDONLY;
        if (*m == 'w') flags |= KIV_O_WRONLY | KIV_O_CREAT | KIV_O_TRUNC, permissions = 0666;
        if (*m == 'a') flags |= KIV_O_APPEND;
    }
    const int descriptor = kivIoOpen(path, flags, permissions);
    if (descriptor < 0) return nullptr;
    auto* file = static_cast<DebugFileData*>(DebugNewDelete::Allocate(sizeof(DebugFileData)));
    if (!file) {
        kivIoClose(descriptor);
        return nullptr;
    }
    file->descriptor = descriptor;
    file->bufferCount = file->bufferPosition = 0;
    return file;
}

int DebugFileRead(DebugFileData* file, void* buffer, unsigned size) {
    if (!file || file->descriptor < 0) return -1;
    auto* out = static_cast<unsigned char*>(buffer);
    unsigned delivered = 0;
    while (delivered < size) {
        if (file->bufferPosition < file->bufferCount) {
            unsigned n = file->bufferCount - file->bufferPosition;
            if (n > size - delivered) n = size - delivered;
            std::memcpy(out + delivered, file->buffer + file->bufferPosition, n);
            file->bufferPosition += n;
            delivered += n;
            continue;
        }
        const unsigned wanted = size - delivered;
        if (wanted >= sizeof file->buffer) {
            const int n = kivIoRead(file->descriptor, out + delivered, wanted);
            if (n < 1) return -1;
            delivered += unsigned(n);
        } else {
            const int n = kivIoRead(file->descriptor, file->buffer, sizeof file->buffer);
            if (n < 1) return -1;
            file->bufferCount = unsigned(n);
            file->bufferPosition = 0;
        }
    }
    return int(delivered);
}

bool DebugFileSetPosition(DebugFileData* file, unsigned offset) {
    if (!file || file->descriptor < 0) return false;
    file->bufferCount = file->bufferPosition = 0;
    return kivIoLseek(file->descriptor, KivOff(offset), KIV_SEEK_SET) >= 0;
}

long long DebugFileGetSize(DebugFileData* file) {
    if (!file || file->descriptor < 0) return -1;
    const KivOff here = kivIoLseek(file->descriptor, 0, KIV_SEEK_CUR);
    const KivOff size = kivIoLseek(file->descriptor, 0, KIV_SEEK_END);
    if (here < 0 || size < 0 || kivIoLseek(file->descriptor, here, KIV_SEEK_SET) < 0) return -1;
    return size;
}

bool DebugFileClose(DebugFileData* file) {
    if (!file) return false;
    const bool closed = file->descriptor >= 0 && kivIoClose(file->descriptor) == 0;
    DebugNewDelete::Free(file);
    return closed;
}

void DebugEndianSwapU16(uint16_t& value) {
    value = __builtin_bswap16(value);
}
void DebugEndianSwapU32(uint32_t& value) {
    value = __builtin_bswap32(value);
}
void DebugEndianSwapU64(uint64_t& value) {
    value = __builtin_bswap64(value);
}

}  // namespace Debug

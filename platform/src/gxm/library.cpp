// Start-up and shut-down of the library, and the record of memory mapped for the GPU.
#include <kiv/gxm.h>
#include <kiv/gxm_internal.h>

#include <map>
#include <mutex>

#include "core/run_settings.h"
#include "gxm/gl_device.h"
#include "gxm/memory_map.h"
#include "gxm/write_tracker.h"

namespace {

std::mutex g_map_mutex;
std::map<const void*, KivSize> g_mapped;

}  // namespace

namespace kivhost::gxm {

// Finds the last block that starts at or below the address. If the address lies inside it, the
// whole range must fit in that one block; strict mode matters just for addresses outside it.
bool GpuMayAccess(const void* data, size_t size) {
    static const bool strict = kivhost::settings::StrictGpuMemory();
    const uintptr_t begin = reinterpret_cast<uintptr_t>(data);
    std::lock_guard<std::mutex> lock(g_map_mutex);
    auto it = g_mapped.upper_bound(data);
    if (it != g_mapped.begin()) {
        --it;
        const uintptr_t block = reinterpret_cast<uintptr_t>(it->first);
        // Comparing with the bytes left avoids overflow in begin + size. With a block of 0x100
        // bytes at 0x1000, an access at 0x10F0 may take 0x10 bytes but not 0x11.
        if (begin < block + it->second) return size <= block + it->second - begin;
    }
    return !strict;
}

}  // namespace kivhost::gxm

extern "C" {

int kivGxmInitialize(uint32_t parameterBufferSize) {
    return kivGxmInitializeInternal(parameterBufferSize, KIV_GXM_PARAMETER_BUFFER_LOCATION_LPDDR);
}

int kivGxmInitializeInternal(uint32_t parameterBufferSize, uint32_t location) {
    if (kivhost::gxm::DeviceOpen()) return KIV_GXM_ERROR_ALREADY_INITIALIZED;
    if (!kivhost::gxm::OpenDevice() || !kivhost::gxm::MakeCurrent()) {
        return KIV_GXM_ERROR_DRIVER;
    }
    return 0;
}

int kivGxmTerminate(void) {
    if (!kivhost::gxm::DeviceOpen()) return KIV_GXM_ERROR_UNINITIALIZED;
    kivhost::gxm::CloseDevice();
    return 0;
}

int kivGxmMapMemory(void* base, KivSize size, uint32_t attributes) {
    if (!base) return KIV_GXM_ERROR_INVALID_POINTER;
    if (size == 0 || (attributes & ~uint32_t(KIV_GXM_MEMORY_ATTRIB_RW)) != 0) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    {
        std::lock_guard<std::mutex> lock(g_map_mutex);
        // Mapping the same base again replaces its recorded size.
        g_mapped[base] = size;
    }
    // Called after the block above has released g_map_mutex, so the lock is not held during
    // tracking.
    kivhost::gxm::TrackWrites(base, size);
    return 0;
}

int kivGxmUnmapMemory(void* base) {
    {
        std::lock_guard<std::mutex> lock(g_map_mutex);
        // The base must be the exact address that was mapped. A pointer into the middle of a block
        // erases nothing, and tracking is left as it was.
        if (!g_mapped.erase(base)) return KIV_GXM_ERROR_INVALID_VALUE;
    }
    kivhost::gxm::UntrackWrites(base);
    return 0;
}

}  // extern "C"

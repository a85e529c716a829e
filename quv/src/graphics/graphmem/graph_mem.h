// Graphics memory: blocks from the operating system mapped for the GPU, and the system- and
// video-memory heaps built over two of them.
#pragma once

#include <kiv/kernel.h>

#include "common/shared_ptr.h"
#include "misc/allocator/heap_allocator.h"

namespace quv::GraphMem {

enum DeviceType : uint32_t { DeviceType_SystemMemory = 0, DeviceType_VideoMemory = 1 };

enum ModeType : uint32_t {
    ModeType_Normal = 0,
    // Inside a host that owns the GPU: system memory only, as common-dialog blocks.
    ModeType_CommonDialog = 1,
};

constexpr uint32_t kSystemBlockType = 0x0C208060;
constexpr uint32_t kVideoBlockType = 0x09408060;
constexpr uint32_t kCommonDialogBlockType = 0x0E20D060;

class GraphHeapAllocator : public quv::memory::HeapAllocator {
public:
    GraphHeapAllocator(void* addr, size_t size, const char* name)
        : HeapAllocator(addr, size, name, nullptr) {}
};

using GraphHeapAllocatorStrongPtr = quv::common::SharedPtr<GraphHeapAllocator>;
using GraphHeapAllocatorPtr = quv::common::WeakPtr<GraphHeapAllocator>;

// A new block of at least `size` bytes (256 KiB steps for video memory, 4 KiB otherwise),
// mapped for GPU reads and writes; null for size 0, a refused block or video memory in
// common-dialog mode.
void* AllocOSMemory(DeviceType device, unsigned int size, const char* name = nullptr,
                    KivKernelAllocMemBlockOpt* opt = nullptr);
// Unmaps and frees the block whose base is `addr`; unknown addresses and null are ignored.
void FreeOSMemory(DeviceType device, void* addr);
void Init(unsigned int system_size, unsigned int video_size, ModeType mode = ModeType_Normal);
void Exit();
GraphHeapAllocatorPtr SystemMemoryHeap();
GraphHeapAllocatorPtr VideoMemoryHeap();

}  // namespace quv::GraphMem

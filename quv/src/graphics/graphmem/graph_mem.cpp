// Graphics memory: the block list under its mutex and the two heaps.
#include "graphics/graphmem/graph_mem.h"

#include <kiv/gxm.h>

#include <list>
#include <string>

#include "thread/mutex.h"

namespace quv::GraphMem {
namespace {

// Memory blocks come from the kernel, are mapped for the GPU and are recorded in one list, so that
// an address alone is enough to release them. Init takes two blocks this way and sets a heap
// allocator over each, and Exit undoes this. The mutex guards the list during allocation and
// release.
struct OSMemoryInfo {
    void* addr;
    std::string name;
    KivUID id;
};

struct State {
    quv::thread::Mutex mutex{"KivQuvGraphMem"};
    std::list<OSMemoryInfo> blocks;
    void* system_heap_addr = nullptr;
    GraphHeapAllocatorStrongPtr system_heap;
    void* video_heap_addr = nullptr;
    GraphHeapAllocatorStrongPtr video_heap;
    ModeType mode = ModeType_Normal;
};

State& state() {
    static State* s = new State;  // outlives every static object that frees graphics memory
    return *s;
}

void MakeHeap(void*& addr, GraphHeapAllocatorStrongPtr& heap, DeviceType device, unsigned size,
              const char* name) {
    addr = AllocOSMemory(device, size, name, nullptr);
    // A refused block leaves the heap empty, and Init reports nothing, so users must test the heap
    // pointer. The heap manages the size asked for, not the rounded size of the block.
    if (addr) heap = GraphHeapAllocatorStrongPtr(new GraphHeapAllocator(addr, size, name));
}

void DropHeap(void*& addr, GraphHeapAllocatorStrongPtr& heap, DeviceType device) {
    // The allocator works inside the block, so it is released before the memory under it.
    heap.reset();
    if (addr) FreeOSMemory(device, addr);
    addr = nullptr;
}

}  // namespace

void* AllocOSMemory(DeviceType device, unsigned int size, const char* name,
                    KivKernelAllocMemBlockOpt* opt) {
    // A size of 0 passed to Init therefore means no heap for that device.
    if (size == 0) return nullptr;
    State& s = state();
    quv::thread::ScopedLock<quv::thread::Mutex> lock(s.mutex);
    static const uint32_t kTypes[2] = {kSystemBlockType, kVideoBlockType};
    // This must precede the lookup, as the table has just two entries.
    if (device > DeviceType_VideoMemory) return nullptr;
    uint32_t type = kTypes[device];
    const uint64_t align = type == kVideoBlockType ? 0x40000u : 0x1000u;
    // Rounds up in 64 bits: 0x1001 bytes of system memory become 0x2000, and one byte of video
    // memory takes 0x40000. A size of 0xFFFFFFFF rounds to 0x100000000, which 32 bits would wrap
    // to 0; the next line refuses it.
    const uint64_t aligned = (uint64_t(size) + align - 1) / align * align;
    if (aligned > 0xFFFFFFFFu) return nullptr;
    if (s.mode == ModeType_CommonDialog) {
        // Video memory is refused in this mode, so Init leaves the video heap empty.
        if (device != DeviceType_SystemMemory) return nullptr;
        type = kCommonDialogBlockType;
    }
    const KivUID id = kivKernelAllocMemBlock(name, type, KivSize(aligned), opt);
    void* addr = nullptr;
    if (id >= 0) kivKernelGetMemBlockBase(id, &addr);
    // A refused block is neither mapped nor recorded: its record could never be removed.
    if (id < 0 || !addr) {
        if (id >= 0) kivKernelFreeMemBlock(id);
        return nullptr;
    }
    kivGxmMapMemory(addr, KivSize(aligned), KIV_GXM_MEMORY_ATTRIB_RW);
    // A std::string cannot be built from null, hence the empty name. The id is kept because the
    // kernel frees by id, not by address.
    s.blocks.push_back({addr, name ? name : "", id});
    return addr;
}

// The device is ignored. The address must be the exact start of a recorded block; null or an
// unknown address does nothing.
void FreeOSMemory(DeviceType, void* addr) {
    State& s = state();
    quv::thread::ScopedLock<quv::thread::Mutex> lock(s.mutex);
    if (!addr) return;
    for (auto it = s.blocks.begin(); it != s.blocks.end(); ++it) {
        if (it->addr != addr) continue;
        // The GPU mapping is removed while the block still exists.
        kivGxmUnmapMemory(addr);
        kivKernelFreeMemBlock(it->id);
        s.blocks.erase(it);
        return;
    }
}

void Init(unsigned int system_size, unsigned int video_size, ModeType mode) {
    State& s = state();
    // The mode is set first because AllocOSMemory reads it while the heaps are made.
    s.mode = mode;
    MakeHeap(s.system_heap_addr, s.system_heap, DeviceType_SystemMemory, system_size,
             "KivQuvGraphMemSystem");
    MakeHeap(s.video_heap_addr, s.video_heap, DeviceType_VideoMemory, video_size,
             "KivQuvGraphMemVideo");
}

// Only the two heap blocks are released; blocks taken directly through AllocOSMemory stay listed
// until their owners free them.
void Exit() {
    State& s = state();
    DropHeap(s.system_heap_addr, s.system_heap, DeviceType_SystemMemory);
    DropHeap(s.video_heap_addr, s.video_heap, DeviceType_VideoMemory);
    s.mode = ModeType_Normal;
}

// The result is empty before Init, after Exit, or when the block was refused.
GraphHeapAllocatorPtr SystemMemoryHeap() {
    return GraphHeapAllocatorPtr(state().system_heap);
}
GraphHeapAllocatorPtr VideoMemoryHeap() {
    return GraphHeapAllocatorPtr(state().video_heap);
}

}  // namespace quv::GraphMem

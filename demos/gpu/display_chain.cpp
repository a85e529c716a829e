/*
 * Cycles through mapped display buffers, each paired with a colour surface and a sync object.
 * FlipDisplayChain queues the back buffer for display and moves on to the next, and cb_display
 * puts the queued address on screen. InitDisplayChain must come first and TermDisplayChain last.
 * The remaining functions help with mapped memory, host memory and blending.
 */
#include "display_chain.h"

#include <kiv/display.h>

#include <cstdlib>

namespace {

constexpr KivSize kDisplayBufferSize = 0x300000;

// What a flip hands the display callback: the buffer to show.
struct FlipRecord {
    void* address;
};

void cb_display(const void* data) {
    const auto* record = static_cast<const FlipRecord*>(data);
    kivDisplaySetFrameBuf(record->address, kDisplayStride, KIV_DISPLAY_PIXELFORMAT_A8B8G8R8,
                          KIV_DISPLAY_SETBUF_NEXTFRAME);
    // The new address is set for the next frame, so the callback holds on until the blank starts.
    kivDisplayWaitVblankStart();
}

}  // namespace

void* AllocMapped(const char* name, KivUID* block, uint32_t type, KivSize size, KivSize unit,
                  uint32_t attributes) {
    // Rounds up to whole units: 5000 with a unit of 4096 becomes 8192.
    size = (size + unit - 1) / unit * unit;
    *block = kivKernelAllocMemBlock(name, type, size, nullptr);
    void* base = nullptr;
    if (*block < 0 || kivKernelGetMemBlockBase(*block, &base) < 0 || !base) return nullptr;
    // If mapping fails the block stays allocated and *block keeps its id, so FreeMapped with the
    // null result still releases it.
    if (kivGxmMapMemory(base, size, attributes) < 0) return nullptr;
    return base;
}

void FreeMapped(KivUID block, void* base) {
    // Unmapping comes before freeing, so the mapping does not outlive its memory; a null base or
    // negative id skips its step.
    if (base) kivGxmUnmapMemory(base);
    if (block >= 0) kivKernelFreeMemBlock(block);
}

void InitDisplayChain(DisplayChain* chain, const char* name) {
    for (int i = 0; i < kDisplayBufferCount; ++i) {
        chain->data[i] = AllocMapped(name, &chain->block[i], KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW,
                                     kDisplayBufferSize, KIV_KERNEL_MEMBLOCK_CDRAM_UNIT,
                                     KIV_GXM_MEMORY_ATTRIB_RW);
        kivGxmColorSurfaceInit(&chain->surface[i], KIV_GXM_COLOR_FORMAT_A8B8G8R8,
                               KIV_GXM_COLOR_SURFACE_LINEAR, KIV_GXM_COLOR_SURFACE_SCALE_NONE,
                               KIV_GXM_OUTPUT_REGISTER_SIZE_32BIT, kDisplayWidth, kDisplayHeight,
                               kDisplayStride, chain->data[i]);
        kivGxmSyncObjectCreate(&chain->sync[i]);
    }
    kivGxmDisplayQueueCreate(2, cb_display, sizeof(FlipRecord), &chain->queue);
    chain->front = chain->back = 0;
}

void TermDisplayChain(DisplayChain* chain) {
    // Pending flips still refer to the buffers and sync objects, so the queue is drained before
    // those are destroyed.
    kivGxmDisplayQueueFinish(chain->queue);
    kivGxmDisplayQueueDestroy(chain->queue);
    for (int i = 0; i < kDisplayBufferCount; ++i) {
        kivGxmSyncObjectDestroy(chain->sync[i]);
        FreeMapped(chain->block[i], chain->data[i]);
    }
}

void FlipDisplayChain(DisplayChain* chain) {
    const int back = chain->back;
    kivGxmPadHeartbeat(&chain->surface[back], chain->sync[back]);
    const FlipRecord record{chain->data[back]};
    // Must be queued before front and back move on, as it names the sync objects of both the old
    // and the new buffer. On the first flip both indices are 0.
    kivGxmDisplayQueueAddEntry(chain->queue, chain->sync[chain->front], chain->sync[back], &record);
    chain->front = back;
    chain->back = (back + 1) % kDisplayBufferCount;
}

void* patcher_host_alloc(uint32_t size) {
    return std::malloc(size);
}
void patcher_host_free(void* memory) {
    std::free(memory);
}

KivGxmBlendInfo AlphaBlend() {
    KivGxmBlendInfo blend{};
    blend.colorMask = KIV_GXM_COLOR_MASK_ALL;
    blend.colorFunc = KIV_GXM_BLEND_FUNC_ADD;
    blend.alphaFunc = KIV_GXM_BLEND_FUNC_ADD;
    blend.colorSrc = KIV_GXM_BLEND_FACTOR_SRC_ALPHA;
    blend.colorDst = KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    // Alpha is weighted by itself too: 0.5 over 1.0 gives 0.25 + 0.5 = 0.75.
    blend.alphaSrc = KIV_GXM_BLEND_FACTOR_SRC_ALPHA;
    blend.alphaDst = KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    return blend;
}

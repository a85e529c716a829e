// What both demos set up alike on the GPU library: GPU-mapped memory blocks, the three
// 960 x 544 display buffers with their sync objects and display queue, the patcher's host
// memory callbacks and source-alpha blending.
#pragma once

#include <kiv/gxm.h>
#include <kiv/kernel.h>

constexpr int kDisplayWidth = 960;
constexpr int kDisplayHeight = 544;
constexpr uint32_t kDisplayStride = 1024;
constexpr int kDisplayBufferCount = 3;

// A block of `size` bytes rounded up to `unit`, mapped for the GPU; null on any failure
// (the block id, if one was made, is kept for the release).
void* AllocMapped(const char* name, KivUID* block, uint32_t type, KivSize size, KivSize unit,
                  uint32_t attributes);
void FreeMapped(KivUID block, void* base);

struct DisplayChain {
    KivUID block[kDisplayBufferCount];
    void* data[kDisplayBufferCount];
    KivGxmSyncObject* sync[kDisplayBufferCount];
    KivGxmColorSurface surface[kDisplayBufferCount];
    KivGxmDisplayQueue* queue;
    int front;
    int back;
};

// Buffers named `name`, and a queue of at most two pending flips.
void InitDisplayChain(DisplayChain* chain, const char* name);
// Waits until every queued flip was shown, then releases everything.
void TermDisplayChain(DisplayChain* chain);
// Counts the back buffer's flip, queues it and moves on to the next buffer.
void FlipDisplayChain(DisplayChain* chain);

void* patcher_host_alloc(uint32_t size);
void patcher_host_free(void* memory);

// Colour and alpha: source x source alpha + destination x (1 - source alpha).
KivGxmBlendInfo AlphaBlend();

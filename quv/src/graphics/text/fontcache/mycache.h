// The glyph cache the rasteriser plugs into the font library: direct-mapped slots, one per
// hash value, each holding one key and four data blocks.
#pragma once

#include <cstdint>

#include "graphics/pgf_font/kivfont_cache.h"

struct myCache_t_initRec {
    void* (*allocFunc)(int32_t size);
    void (*freeFunc)(void* block);
    void* (*memcpyFunc)(void* dst, const void* src, int32_t size);
};

struct myCache_t_Slot {
    uint32_t touchedTime;  // 0 = empty
    KivFontCacheKey key;
    int32_t data0Size;
    void* data0;
    int32_t data1Size;
    void* data1;
    int32_t data2Size;
    void* data2;
    int32_t data3Size;
    void* data3;
};

struct myCache_t_Rec {
    KivFont_t_cacheSystemInterface interface;  // first: the record's address is the interface's
    myCache_t_initRec initRec;
    uint32_t currentTime;
    int32_t numCacheSlots;
    int32_t locked;
    myCache_t_Slot* pSlots;
    myCache_t_Slot* pLastTouchedSlot;
};

myCache_t_Rec* myCache_new(const myCache_t_initRec* pInitRec, int32_t numCacheSlots);
KivFont_t_cacheSystemInterface* myCache_getCacheInterfaceHandle(myCache_t_Rec* cache);
// 0, or -1 while a glyph read holds the lock (unless bCompulsion); spares the last touched slot.
int32_t myCache_expireAll(myCache_t_Rec* cache, int32_t bCompulsion);
void myCache_delete(myCache_t_Rec* cache);

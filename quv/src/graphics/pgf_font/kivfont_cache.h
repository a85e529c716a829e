// The glyph cache interface the font library reads through: a caller-supplied record of
// callbacks over keyed slots of four data blocks.
#pragma once

#include <cstdint>

struct KivFontCacheKey {
    int32_t keyValue0;  // font key word
    int32_t keyValue1;  // charSizeH64
    int32_t keyValue2;  // character code
    int32_t keyValue3;  // 0 glyph, 1 shadow
};

// Every callback gets cacheInstance first; results are 0 for success, -1 for failure.
struct KivFont_t_cacheSystemInterface {
    void* cacheInstance;
    int32_t (*lockFunc)(void* instance);
    int32_t (*unlockFunc)(void* instance);
    void* (*findFunc)(void* instance, uint32_t hashValue, const KivFontCacheKey* key, int32_t* hit);
    int32_t (*writeKeyValueToCacheFunc)(void* instance, void* slot, const KivFontCacheKey* key);
    int32_t (*write0ToCacheFunc)(void* instance, void* slot, const void* data, int32_t dataSize);
    int32_t (*write1ToCacheFunc)(void* instance, void* slot, const void* data, int32_t dataSize);
    int32_t (*write2ToCacheFunc)(void* instance, void* slot, const void* data, int32_t dataSize);
    int32_t (*write3ToCacheFunc)(void* instance, void* slot, const void* data, int32_t dataSize);
    int32_t (*read0FromCacheFunc)(void* instance, void* slot, void* dst);
    int32_t (*read1FromCacheFunc)(void* instance, void* slot, void* dst);
    int32_t (*read2FromCacheFunc)(void* instance, void* slot, void* dst);
    int32_t (*read3FromCacheFunc)(void* instance, void* slot, void* dst);
};

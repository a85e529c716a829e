// The text system: one glyph and one emoji rasteriser, one text surface cache, the text queue
// and the text thread, set up and down by the graphics start-up and restarted after a locale or
// font change.
#pragma once

#include <cstdint>

#include "resource/resource/library/locale.h"

namespace quv::graph {

class TextQueue;

namespace textutil {

struct InitParam {
    void* text_pool_addr = nullptr;  // memory of the text surface pool
    int32_t text_pool_size = 0;
    int32_t text_thread_priority = 110;
    uint32_t text_thread_stack_size = 16384;
    uint32_t pgf_heap_size = 0x80000;
};

struct FontData {
    void* pgf_japanese_addr = nullptr;
    uint32_t pgf_japanese_size = 0;
    void* pgf_latin_addr = nullptr;
    uint32_t pgf_latin_size = 0;
    void* pgf_hangul_addr = nullptr;
    uint32_t pgf_hangul_size = 0;
    void* pgf_chinese_addr = nullptr;
    uint32_t pgf_chinese_size = 0;
    const char* pgf_japanese_path = nullptr;
    const char* pgf_latin_path = nullptr;
    const char* pgf_hangul_path = nullptr;
    const char* pgf_chinese_path = nullptr;
};

// 0, or TextResult_NoMemory when any object cannot be made (then nothing is left).
int Init(const InitParam& param);
int Term();
// The queue, starting the text thread first; null before Init and after Term.
TextQueue* GetQueue();
// Stop the thread, clear the glyph rasteriser's style and empty the surface cache, then hand
// the change to the glyph rasteriser; the next GetQueue starts the thread again.
int SetLocale(Locale locale);
int SetFontData(const FontData& data);

}  // namespace textutil
}  // namespace quv::graph

// Setting the text system up and down, and restarting its thread.
#include "graphics/text/text_util.h"

#include <cstdio>
#include <new>

#include "graphics/text/emoji_rasterizer.h"
#include "graphics/text/font_rasterizer_pgf.h"
#include "graphics/text/text_queue.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_surface_cache.h"
#include "graphics/text/text_thread.h"

namespace quv::graph::textutil {

namespace {

// Init, GetQueue and StopAndForget work on index 0 only, while StopThread and Term loop over the
// whole array. A larger count needs those three changed as well.
constexpr int kThreads = 1;  // the design allows several text threads; there is one

TextQueue* s_pQueue = nullptr;
TextSurfaceCache* s_pSurfCache = nullptr;
FontRasterizer* s_pFontRas[kThreads] = {};
FontRasterizer* s_pEmojiRas[kThreads] = {};
TextThread* s_pThread[kThreads] = {};
bool s_threadStarted = false;
// Kept after Init so that a thread made anew after a locale or font change gets the same priority
// and stack size.
int32_t s_threadPriority = 110;
uint32_t s_threadStackSize = 16384;

int StopThread() {
    if (!s_threadStarted) return 0;
    for (int n = 0; n < kThreads; ++n) {
        if (!s_pThread[n]) continue;
        s_pThread[n]->Cancel();
        // The cancel comes before this wake-up, so a thread woken here already finds itself
        // canceled, and Join comes last because it waits for the thread to end.
        if (s_pQueue) s_pQueue->NotifyAll();
        s_pThread[n]->Join();
        delete s_pThread[n];
        s_pThread[n] = nullptr;
    }
    s_threadStarted = false;
    return 0;
}

// The thread is stopped and the pictures of the old fonts are gone.
void StopAndForget() {
    // The thread borrows the rasteriser and the surface cache, so it has to end before either is
    // cleared under it.
    StopThread();
    if (s_pFontRas[0]) s_pFontRas[0]->ClearStyle();
    if (s_pSurfCache) s_pSurfCache->DeleteAllSurfaces();
}

}  // namespace

int Init(const InitParam& param) {
    if (s_pQueue) Term();  // a second start restarts: the first one's objects are not kept
    s_threadPriority = param.text_thread_priority;
    s_threadStackSize = param.text_thread_stack_size;
    FontRasterizerPgfInitParam rasParam;
    rasParam.heapSize = param.pgf_heap_size;
    FontRasterizerPgf::Init(rasParam);
    s_pQueue = new (std::nothrow) TextQueue;
    if (s_pQueue)
        s_pSurfCache = new (std::nothrow)
            TextSurfaceCache(param.text_pool_addr, param.text_pool_size, "KivQuvTextSurfaceCache");
    // Each object is made only when the one before it exists, so the last pointer alone tells
    // whether all of them were made. On failure Term deletes the part that was made.
    if (s_pSurfCache) s_pFontRas[0] = new (std::nothrow) FontRasterizerPgf("");
    if (s_pFontRas[0])
        s_pEmojiRas[0] =
            new (std::nothrow) EmojiRasterizer("", "vs0:data/font/emoji/imagefont.bin", false);
    if (s_pEmojiRas[0]) return 0;
    Term();
    return TextResult_NoMemory;
}

int Term() {
    // The thread goes first because it uses all the objects below, which are then deleted in the
    // reverse of the order Init made them.
    StopThread();
    for (int n = 0; n < kThreads; ++n) {
        delete s_pEmojiRas[n];
        s_pEmojiRas[n] = nullptr;
        delete s_pFontRas[n];
        s_pFontRas[n] = nullptr;
    }
    delete s_pSurfCache;
    s_pSurfCache = nullptr;
    delete s_pQueue;
    s_pQueue = nullptr;
    return FontRasterizerPgf::Term();
}

TextQueue* GetQueue() {
    if (s_threadStarted) return s_pQueue;
    // Raised before the thread exists because StopThread returns at once without it: a failed
    // start needs StopThread to delete the thread object and lower the flag again.
    s_threadStarted = true;
    int result = TextResult_NoMemory;
    if (s_pQueue && s_pSurfCache && s_pFontRas[0] && s_pEmojiRas[0]) {
        char name[32];
        std::snprintf(name, sizeof(name), "KivQuvTextThread%d", 0);
        s_pThread[0] =
            new (std::nothrow) TextThread(s_threadPriority, s_threadStackSize, name, nullptr,
                                          s_pQueue, s_pFontRas[0], s_pEmojiRas[0], s_pSurfCache);
        if (s_pThread[0]) result = s_pThread[0]->Start();
    }
    if (result < 0) StopThread();  // the next call tries again
    return s_pQueue;
}

int SetLocale(Locale locale) {
    // The old thread and its surfaces go before the rasteriser learns of the change, so no layout
    // is drawn half with the old setting.
    StopAndForget();
    return FontRasterizerPgf::SetLocale(locale);
}

int SetFontData(const FontData& data) {
    StopAndForget();
    FontRasterizerPgfFontData d;
    d.pJapaneseAddr = data.pgf_japanese_addr;
    d.japaneseSize = data.pgf_japanese_size;
    d.pLatinAddr = data.pgf_latin_addr;
    d.latinSize = data.pgf_latin_size;
    d.pHangulAddr = data.pgf_hangul_addr;
    d.hangulSize = data.pgf_hangul_size;
    d.pChineseAddr = data.pgf_chinese_addr;
    d.chineseSize = data.pgf_chinese_size;
    d.pJapanesePath = data.pgf_japanese_path;
    d.pLatinPath = data.pgf_latin_path;
    d.pHangulPath = data.pgf_hangul_path;
    d.pChinesePath = data.pgf_chinese_path;
    return FontRasterizerPgf::SetFontData(d);
}

}  // namespace quv::graph::textutil

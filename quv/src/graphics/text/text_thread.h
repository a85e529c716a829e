// The text thread: takes layouts from the text queue in order and brings them up to date with
// the text system's rasterisers and surface cache, which it borrows.
#pragma once

#include "thread/thread.h"

namespace quv::graph {

class FontRasterizer;
class TextQueue;
class TextSurfaceCache;

class TextThread : public thread::Thread {
public:
    TextThread(int32_t priority, uint32_t stack_size, const char* name,
               thread::Thread::Option* option, TextQueue* pQueue, FontRasterizer* pFontRas,
               FontRasterizer* pEmojiRas, TextSurfaceCache* pSurfCache);
    ~TextThread() override = default;

protected:
    int32_t Run() override;

private:
    TextQueue* m_pQueue;
    FontRasterizer* m_pFontRas;
    FontRasterizer* m_pEmojiRas;
    TextSurfaceCache* m_pSurfCache;
};

}  // namespace quv::graph

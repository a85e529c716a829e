// The text thread's loop.
#include "graphics/text/text_thread.h"

#include "graphics/text/text_layout.h"
#include "graphics/text/text_queue.h"

namespace quv::graph {

TextThread::TextThread(int32_t priority, uint32_t stack_size, const char* name,
                       thread::Thread::Option* option, TextQueue* pQueue, FontRasterizer* pFontRas,
                       FontRasterizer* pEmojiRas, TextSurfaceCache* pSurfCache)
    : Thread(priority, stack_size, name, option),
      m_pQueue(pQueue),
      m_pFontRas(pFontRas),
      m_pEmojiRas(pEmojiRas),
      m_pSurfCache(pSurfCache) {}

int32_t TextThread::Run() {
    if (!m_pQueue) return 0;
    m_pQueue->ClearStop();
    while (!IsCanceled()) {
        common::SharedPtr<TextLayout> layout;
        // The layout records its own outcome in its state bits.
        if (m_pQueue->PollLayout(layout) >= 0)
            layout->Update(m_pFontRas, m_pEmojiRas, m_pSurfCache);
        // The last reference may go here: the owner may have let go already.
    }
    return IsCanceled();
}

}  // namespace quv::graph

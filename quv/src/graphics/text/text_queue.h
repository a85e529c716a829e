// The queue of text layouts waiting for the text thread, first in, first out; a queued layout
// is held by the queue, and its state bits tell where in its life it is.
#pragma once

#include <list>

#include "common/shared_ptr.h"
#include "graphics/text/text_layout.h"
#include "thread/cond.h"
#include "thread/mutex.h"

namespace quv::graph {

class TextQueue {
public:
    TextQueue() = default;
    virtual ~TextQueue() = default;
    TextQueue(const TextQueue&) = delete;
    TextQueue& operator=(const TextQueue&) = delete;

    // Queues a layout with Invalid bits that the text thread does not have yet; 0.
    int AddLayout(const common::SharedPtr<TextLayout>& pLayout);
    // Takes a queued layout out, or aborts one the text thread has taken; 0.
    int RemoveLayout(const common::SharedPtr<TextLayout>& pLayout);
    // The oldest layout and the number left, or TextResult_Error when the queue stayed empty
    // after one wait (or a stop was asked for).
    int PollLayout(common::SharedPtr<TextLayout>& pLayoutOut);
    // Wakes every waiter to see a stop request. The request is remembered until ClearStop, so
    // a poller that was between its stop check and its wait does not sleep through it.
    int NotifyAll();
    // Called by a text thread when it starts.
    void ClearStop();
    size_t GetCount();

private:
    thread::Mutex m_mutex{"KivQuvTextQueueMutex"};
    thread::Cond m_cond{m_mutex, "KivQuvTextQueueCond"};
    std::list<common::SharedPtr<TextLayout>> m_layoutQueue;
    bool m_stopRequested = false;
};

}  // namespace quv::graph

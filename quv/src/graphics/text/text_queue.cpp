// Adding, withdrawing and taking text layouts, and waking the text thread.
#include "graphics/text/text_queue.h"

#include "graphics/text/text_result.h"

namespace quv::graph {

namespace {

using Lock = thread::ScopedLock<thread::Mutex>;

// Either bit means the layout is due for the text thread or already with it. AddLayout then queues
// nothing, and RemoveLayout, if Queuing is gone, can only set Abort.
constexpr int kTaken = TextLayoutState_Updating | TextLayoutState_Waiting;
constexpr int kQueued = TextLayoutState_Queuing | TextLayoutState_Waiting;

}  // namespace

int TextQueue::AddLayout(const common::SharedPtr<TextLayout>& pLayout) {
    if (!pLayout) return 0;
    int state = 0;
    pLayout->GetState(state);
    // Nothing to do, or the text thread already has it.
    if (!(state & TextLayoutState_Invalid) || (state & kTaken)) return 0;
    Lock lock(m_mutex);
    pLayout->SetState(kQueued);
    m_layoutQueue.push_back(pLayout);
    m_cond.Notify();
    return 0;
}

int TextQueue::RemoveLayout(const common::SharedPtr<TextLayout>& pLayout) {
    if (!pLayout) return 0;
    Lock lock(m_mutex);
    int state = 0;
    pLayout->GetState(state);
    // State is read under the lock, so PollLayout cannot pop the layout between this test and the
    // erase.
    if (state & TextLayoutState_Queuing) {
        for (auto it = m_layoutQueue.begin(); it != m_layoutQueue.end(); ++it) {
            if (it->get() != pLayout.get()) continue;
            m_layoutQueue.erase(it);
            break;
        }
        pLayout->ClearState(kQueued);
    } else if (state & kTaken) {
        pLayout->SetState(TextLayoutState_Abort);
    }
    return 0;
}

int TextQueue::PollLayout(common::SharedPtr<TextLayout>& pLayoutOut) {
    Lock lock(m_mutex);
    // Waits once, without a loop, so a wake with nothing queued ends in TextResult_Error. That
    // value is negative, which lets the text thread's loop tell it from a count and poll again.
    if (m_layoutQueue.empty() && !m_stopRequested) m_cond.Wait(0);
    if (m_layoutQueue.empty()) return TextResult_Error;
    if (pLayoutOut.get() != m_layoutQueue.front().get()) pLayoutOut = m_layoutQueue.front();
    m_layoutQueue.pop_front();
    pLayoutOut->ClearState(TextLayoutState_Queuing);  // Waiting stays until the update begins
    // Counted after the pop: with three layouts queued the caller gets 2, and taking the last one
    // gives 0, which is still a success.
    return static_cast<int>(m_layoutQueue.size());
}

int TextQueue::NotifyAll() {
    Lock lock(m_mutex);
    m_stopRequested = true;
    m_cond.NotifyAll();
    return 0;
}

// With the flag left set, PollLayout would return at once on an empty queue and a restarted text
// thread would spin.
void TextQueue::ClearStop() {
    Lock lock(m_mutex);
    m_stopRequested = false;
}

size_t TextQueue::GetCount() {
    Lock lock(m_mutex);
    return m_layoutQueue.size();
}

}  // namespace quv::graph

// Waiting for the text thread to bring a layout up to date.
#pragma once

#include <chrono>
#include <thread>

#include "graphics/text/text_layout.h"

namespace texttest {

// True once the layout is neither invalid, queued nor being updated (within ten seconds, for loaded
// machines).
inline bool Settled(const quv::graph::TextLayout& layout) {
    constexpr int kBusy = quv::graph::TextLayoutState_Invalid |
                          quv::graph::TextLayoutState_Updating |
                          quv::graph::TextLayoutState_Queuing | quv::graph::TextLayoutState_Waiting;
    for (int i = 0; i < 2000; ++i) {
        int state = 0;
        layout.GetState(state);
        if (!(state & kBusy)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace texttest

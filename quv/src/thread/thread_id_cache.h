// Remembers which thread is the main thread.
#pragma once

#include <kiv/kernel.h>

namespace quv::thread {

using ThreadID = KivUID;

class ThreadIDCache {
public:
    enum Type { Type_Main = 0, Type_MAX = 1 };

    // Records the calling thread as the thread of `type`.
    static void SetCurrentType(Type type);
    // 0 until recorded.
    static ThreadID Get(Type type);
    // True when the calling thread is the recorded one.
    static bool Check(Type type);
};

}  // namespace quv::thread

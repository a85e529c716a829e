// The process-wide per-frame callbacks: called on the main thread once per frame, in
// registration order, by the default timer listener list's tick. Usable from any thread.
#pragma once

#include "common/call_list.h"

namespace quv::common {

class MainThreadCallList {
public:
    // The default timer listener list must exist (the framework creates it).
    static void Register(CallList::Function func, void* userdata);
    static void Unregister(CallList::Function func, void* userdata);

private:
    class Lock;
};

}  // namespace quv::common

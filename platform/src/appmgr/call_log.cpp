/*
 * Prints each noted call at once and appends it to one mutex-guarded string, which readers receive
 * as a copy.
 */
#include "appmgr/call_log.h"

#include <cstdio>
#include <mutex>

namespace kivhost::appmgr {
namespace {

struct CallLog {
    std::mutex mutex;
    std::string lines;
};

CallLog& Log() {
    // Never deleted, so calls made while static objects are destroyed at exit still find it.
    static CallLog* log = new CallLog;
    return *log;
}

}  // namespace

void RecordCall(const std::string& call) {
    std::fprintf(stderr, "appmgr: %s\n", call.c_str());
    std::lock_guard lock(Log().mutex);
    Log().lines += call + "\n";
}

std::string RecordedCalls() {
    std::lock_guard lock(Log().mutex);
    return Log().lines;
}

void ClearRecordedCalls() {
    std::lock_guard lock(Log().mutex);
    Log().lines.clear();
}

}  // namespace kivhost::appmgr

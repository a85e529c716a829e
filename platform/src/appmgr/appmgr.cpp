// The application manager calls.
#include <kiv/appmgr.h>

#include <cstdio>
#include <cstring>

#include "appmgr/call_log.h"
#include "appmgr/events.h"
#include "appmgr/launcher.h"
#include "session/session.h"

namespace {

// Builds the log text for calls with one integer argument: value 7 under "kivAppMgrDestroyApp"
// gives "kivAppMgrDestroyApp(7)". Text beyond 95 characters is cut.
std::string Format(const char* call, long long value) {
    char text[96];
    std::snprintf(text, sizeof text, "%s(%lld)", call, value);
    return text;
}

}  // namespace

using namespace kivhost;

static_assert(sizeof(KivAppMgrEvent) == 64, "an application event record is 64 bytes");

extern "C" {

KivInt32 kivAppMgrReceiveEventNum(KivInt32* count) {
    if (!count) return KIV_APPMGR_ERROR_INVALID;
    session::EnsureStarted();
    *count = appmgr::WaitingEvents();
    return 0;
}

KivInt32 kivAppMgrReceiveEvent(KivAppMgrEvent* event) {
    if (!event) return KIV_APPMGR_ERROR_INVALID;
    session::EnsureStarted();
    int32_t code = 0;
    // With an empty queue the caller's record stays untouched.
    if (!appmgr::TakeEvent(code)) return KIV_APPMGR_ERROR_NO_EVENT;
    // Only the code is filled in below; clearing first keeps the caller's old bytes out of the
    // other fields.
    std::memset(event, 0, sizeof *event);
    event->event = code;
    return 0;
}

KivInt32 kivAppMgrLaunchAppByName(KivInt32 flags, const char* name, const void* param) {
    if (!name || !*name) return KIV_APPMGR_ERROR_INVALID;
    session::EnsureStarted();
    KivInt32 result = appmgr::Launch(name, flags);
    char text[160];
    // Recorded after the launch so that the line can carry its result. The name is cut to 64
    // bytes, which keeps the longest line at 117 characters.
    std::snprintf(text, sizeof text, "kivAppMgrLaunchAppByName(0x%x, \"%.64s\") = 0x%08x",
                  static_cast<unsigned>(flags), name, static_cast<unsigned>(result));
    appmgr::RecordCall(text);
    return result;
}

KivInt32 kivAppMgrDestroyApp(KivInt32 appId) {
    appmgr::RecordCall(Format("kivAppMgrDestroyApp", appId));
    return 0;
}

KivInt32 kivAppMgrSendVexmoMode(KivInt32 mode) {
    appmgr::RecordCall(Format("kivAppMgrSendVexmoMode", mode));
    return 0;
}

KivInt32 kivAppMgrInfoBarClose(KivInt32 animate) {
    appmgr::RecordCall(Format("kivAppMgrInfoBarClose", animate));
    return 0;
}
}

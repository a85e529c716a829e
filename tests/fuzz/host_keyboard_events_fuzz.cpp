// Fuzz target of the keyboard's events on their way to an application: any bytes as the
// service's 72-byte event records, queued in the keyboard service, fetched by the client
// library's keyboard client over the platform's method calls and handed to a handler, with and
// without a character filter. Every string the handler gets ends within its record.
#include <kiv/ime_service.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ipmi/ime_trell.h"

namespace {

constexpr size_t kRecordSize = 72;
constexpr size_t kMaxUnits = 31;  // 30 characters and the terminator the client puts

void CheckString(const char16_t* text) {
    if (!text) __builtin_trap();
    size_t units = 0;
    while (text[units] != 0)
        if (++units > kMaxUnits) __builtin_trap();
}

void Handle(void*, const KivImeTrellEvent* event) {
    switch (event->id) {
        case KIV_IME_EVENT_PREEDIT:
            CheckString(event->param.preedit.str);
            break;
        case KIV_IME_EVENT_CONFIRMED:
        case KIV_IME_EVENT_CONFIRMED_DONE:
            CheckString(event->param.confirmed);
            break;
        default:
            break;
    }
}

int KeepLetters(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int g_work = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (kivImeServiceStart() != 0) __builtin_trap();
    InitializeImeTrell();
    return 0;
}

// The first byte chooses the filter (bit 0); the rest is cut into records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    KivImeTrellParam param{};
    param.size = sizeof param;
    param.supportedLanguages = 0x3;
    param.handler = Handle;
    param.work = &g_work;
    param.filter = data[0] & 1 ? KeepLetters : nullptr;
    if (kivImeTrellOpen(&param) != 0) __builtin_trap();
    kivImeTrellUpdate();  // the service opens the keyboard and tells it is shown
    for (size_t at = 1; at + kRecordSize <= size && at < 1 + 40 * kRecordSize; at += kRecordSize)
        kivImeServiceQueueRecord(data + at, kRecordSize);
    for (int turn = 0; turn < 8; ++turn) kivImeTrellUpdate();
    kivImeTrellClose();
    return 0;
}

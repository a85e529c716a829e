// The application side of the on-screen keyboard: opens the keyboard once for the process,
// polls the keyboard service for events once per frame and hands each to the handler, and
// forwards caret and parameter changes. All calls are made from one thread.
#pragma once

#include <cstdint>

// Result codes of the keyboard client.
#define KIV_IME_ERROR_ALREADY_OPEN ((int32_t)0x80100700)
#define KIV_IME_ERROR_NOT_OPEN ((int32_t)0x80100701)
#define KIV_IME_ERROR_NO_WORK ((int32_t)0x80100702)
#define KIV_IME_ERROR_BAD_SIZE ((int32_t)0x80100703)
#define KIV_IME_ERROR_BAD_PARAM ((int32_t)0x80100704)
#define KIV_IME_ERROR_CLIENT_TOO_LARGE ((int32_t)0x80100705)
#define KIV_IME_ERROR_CONFIG_NO_SERVICE ((int32_t)0x80100746)
#define KIV_IME_ERROR_CONFIG_BAD_VALUE ((int32_t)0x80100747)

// Event ids of the keyboard service.
#define KIV_IME_EVENT_OPEN 0
#define KIV_IME_EVENT_UPDATE_RECT 10
#define KIV_IME_EVENT_PREEDIT 256
#define KIV_IME_EVENT_CONFIRMED 257
#define KIV_IME_EVENT_CONFIRMED_DONE 258

struct KivImeRect {
    uint16_t x, y, width, height;
};

struct KivImePreedit {
    const char16_t* str;  // zero-terminated
    uint32_t caretIndex;
};

union KivImeTrellEventParam {
    KivImeRect rect;
    KivImePreedit preedit;
    const char16_t* confirmed;  // zero-terminated
};

struct KivImeTrellEvent {
    uint32_t id;
    KivImeTrellEventParam param;
};

typedef void (*KivImeTrellEventHandler)(void* arg, const KivImeTrellEvent* event);
// Non-zero keeps the character.
typedef int (*KivImeCharFilter)(char16_t ch);

// `size` must be sizeof(KivImeTrellParam) (the record holds pointers, so it is larger than
// 48 bytes on a 64-bit host).
struct KivImeTrellParam {
    uint32_t size;
    uint32_t reserved0;
    uint64_t supportedLanguages;
    uint32_t languagesForced;         // 0 or 1
    int32_t type;                     // 0 or 1
    int32_t option;                   // must be 0
    void* arg;                        // handed back to the handler
    KivImeTrellEventHandler handler;  // required
    KivImeCharFilter filter;          // optional
    void* work;                       // required; kept, not otherwise used
    uint32_t reserved1;
};

// Zeroes the keyboard context.
void InitializeImeTrell();
// Nothing to do when the process is suspended.
void OnProcessSuspend();

extern "C" {
int32_t kivImeTrellOpen(const KivImeTrellParam* param);
int32_t kivImeTrellUpdate(void);
int32_t kivImeTrellSetParam(const KivImeTrellParam* param);
int32_t kivImeTrellSetCaretIndexInPreedit(int32_t index);
int32_t kivImeTrellSetCaretGeometry(void);
int32_t kivImeTrellClose(void);
// Keyboard configuration, on a connection of their own; each may wait up to a second for
// the service.
int32_t kivImeConfigSet(unsigned long long key, unsigned int index, int value);
int32_t kivImeConfigGet(unsigned long long key, unsigned int index, int* value);
}

// What the keyboard client and the keyboard service exchange over the IPC library.
#pragma once

#include <cstdint>

namespace IPMI::ime {

constexpr char kServiceName[] = "IME";

enum Method : unsigned {
    kMethodOpen = 1,
    kMethodClose = 2,
    kMethodSetParam = 3,
    kMethodFetchEvents = 5,
    kMethodSetCaretIndex = 6,
    kMethodEventCount = 7,
    kMethodConfig = 8,
};

// The connect data: which kind of connection.
constexpr uint32_t kConnectKeyboard = 1;
constexpr uint32_t kConnectConfig = 2;

constexpr unsigned kMaxEventsPerFetch = 10;
constexpr unsigned kMaxTextChars = 30;

// Methods 1 and 3.
struct OpenRequest {
    uint64_t supportedLanguages;
    uint32_t languagesForced;
    int32_t type;
    int32_t option;
    uint32_t reserved;
};
static_assert(sizeof(OpenRequest) == 24);

// Method 8.
struct ConfigRequest {
    uint32_t operation;  // 0 set, 1 get
    uint32_t reserved;
    uint64_t key;
    uint32_t index;
    int32_t value;  // 0 for get
};
static_assert(sizeof(ConfigRequest) == 24);
constexpr uint32_t kConfigSet = 0;
constexpr uint32_t kConfigGet = 1;

// One event as the service delivers it.
struct EventRecord {
    uint32_t id;
    union {
        uint16_t rect[4];   // ids 0 and 10
        char16_t text[32];  // ids 256, 257, 258: at most 30 characters
    };
    uint32_t caretIndex;  // id 256
};
static_assert(sizeof(EventRecord) == 72);

}  // namespace IPMI::ime

// Names of the archive result codes.
#include "Archive/ArchiveResult.h"

// Maps a result code to the spelling of its constant through one switch. Each name is a string
// literal, so the caller may keep the pointer and must not free it. A constant added to the enum
// needs its own case here, or it falls to the default like an unknown code such as -11.
char const* ArchiveResult::GetString(int code) {
    switch (code) {
        case kAllOk:
            return "kAllOk";
        case kInvalid:
            return "kInvalid";
        case kNotFound:
            return "kNotFound";
        case kTooMany:
            return "kTooMany";
        case kOutOfMemory:
            return "kOutOfMemory";
        case kCorrupted:
            return "kCorrupted";
        case kNotSupported:
            return "kNotSupported";
        case kInvalidParameter:
            return "kInvalidParameter";
        case kCancelled:
            return "kCancelled";
        case kNotAccessible:
            return "kNotAccessible";
        case kUnknown:
            return "kUnknown";
        case kIoOpen:
            return "kIoOpen";
        case kIoRead:
            return "kIoRead";
        case kIoSeek:
            return "kIoSeek";
        case kInvalidMp4:
            return "kInvalidMp4";
        case kInvalidMnb:
            return "kInvalidMnb";
        case kInvalidMnbType:
            return "kInvalidMnbType";
        default:
            return "";
    }
}

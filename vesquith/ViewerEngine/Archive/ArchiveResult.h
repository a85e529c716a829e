// ArchiveResult: the result codes of the archive manager and its archive handles.
#pragma once

class ArchiveResult {
public:
    enum ErrorConstants {
        kAllOk = 0,
        kInvalid = -1,
        kNotFound = -2,
        kTooMany = -3,
        kOutOfMemory = -4,
        kCorrupted = -5,
        kNotSupported = -6,
        kInvalidParameter = -7,
        kCancelled = -8,
        kNotAccessible = -9,
        kUnknown = -10,
        kIoOpen = -20,
        kIoRead = -21,
        kIoSeek = -22,
        kInvalidMp4 = -30,
        kInvalidMnb = -31,
        kInvalidMnbType = -32,
    };

    // The constant's name, or "" for any other code.
    static char const* GetString(int code);
    static bool IsError(int code) { return code != kAllOk; }
    static bool IsValid(int code) { return code == kAllOk; }
    static bool IsIoError(int code) { return code >= kIoSeek && code <= kIoOpen; }
};

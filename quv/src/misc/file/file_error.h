// Result codes of the framework's files, negative as signed 32-bit values.
#pragma once

#include <cstdint>

namespace quv::file_error {

inline constexpr int32_t kNoStatusLine = static_cast<int32_t>(0x80AF5001);
inline constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80AF5002);
inline constexpr int32_t kNoMemory = static_cast<int32_t>(0x80AF5003);
inline constexpr int32_t kNotSupported = static_cast<int32_t>(0x80AF5004);
inline constexpr int32_t kFlagNotSupported = static_cast<int32_t>(0x80AF5005);
// Platform file errors, translated one to one.
inline constexpr int32_t kBadDescriptor = static_cast<int32_t>(0x80AF5021);
inline constexpr int32_t kNotFound = static_cast<int32_t>(0x80AF5022);
inline constexpr int32_t kTooManyFiles = static_cast<int32_t>(0x80AF5023);
inline constexpr int32_t kNoDevice = static_cast<int32_t>(0x80AF5024);
inline constexpr int32_t kPermission = static_cast<int32_t>(0x80AF5025);
inline constexpr int32_t kExists = static_cast<int32_t>(0x80AF5026);
inline constexpr int32_t kNoSpace = static_cast<int32_t>(0x80AF5027);
inline constexpr int32_t kAlreadyOpened = static_cast<int32_t>(0x80AF5028);
inline constexpr int32_t kNotOpened = static_cast<int32_t>(0x80AF5029);
inline constexpr int32_t kBusy = static_cast<int32_t>(0x80AF5041);
inline constexpr int32_t kNotPending = static_cast<int32_t>(0x80AF5042);
inline constexpr int32_t kNoContentLength = static_cast<int32_t>(0x80AF5051);

// A code carried in a 64-bit result: zero-extended (a large positive value) or
// sign-extended (negative); either way the low half is the code.
inline constexpr int64_t ZeroExtended(int32_t code) {
    return static_cast<int64_t>(static_cast<uint32_t>(code));
}
inline constexpr int64_t SignExtended(int32_t code) {
    return code;
}

}  // namespace quv::file_error

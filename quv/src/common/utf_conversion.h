// Whole-text conversion between the framework's UTF-8 strings and its UTF-16 strings, through
// the platform's Unicode conversion calls.
#pragma once

#include "common/string_types.h"

namespace quv::common {

// The number of UTF-16 units written; 0 when nothing was converted (empty or malformed text,
// which leaves `out` empty); -1 for a null argument, leaving `out` unchanged.
int Utf8ToUtf16(char const* utf8, quv::wstring* out);
int Utf8ToUtf16(quv::string const& utf8, quv::wstring* out);
// The number of UTF-8 bytes written, with the same rules.
int Utf16ToUtf8(char16_t const* utf16, quv::string* out);
int Utf16ToUtf8(quv::wstring const& utf16, quv::string* out);

}  // namespace quv::common

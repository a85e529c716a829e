// Run settings of the host layer: KIV_* environment variables, the run root and the host's own
// text files (the input script, the application table, the settings file), which are read
// whole within stated sizes, so that a huge file or line is refused with a message that names
// the file and the line instead of filling the program's memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kivhost {

// The value of the environment variable, or `fallback` when unset or empty.
std::string Setting(const char* name, const char* fallback = "");

// Integer value of a setting; `fallback` when unset, not a number or beyond `long long`.
long long SettingInt(const char* name, long long fallback);

// The folder that holds the device folders (KIV_ROOT); the working folder when unset.
const std::string& RunRoot();

constexpr size_t kTextFileMostBytes = size_t(1) << 20;
constexpr size_t kTextLineMostBytes = size_t(64) << 10;

// The file's text. False with `error` ("PATH: what is wrong", with the line's number where a
// line is at fault) when the file cannot be opened, is a folder or no regular file (a FIFO is
// never waited on), holds more than kTextFileMostBytes or a line longer than kTextLineMostBytes.
// `*missing` (when given) tells that the file is not there at all.
bool ReadTextFile(const std::string& path, std::string* text, std::string* error,
                  bool* missing = nullptr);

// The text as a message shows it: control bytes, DEL, a byte-order mark and bytes that are no
// UTF-8 as \xNN, a backslash as \\; other text as it is. Beyond `most` bytes of the text, "..."
// stands for the rest.
std::string ReadableText(std::string_view text, size_t most = std::string_view::npos);

}  // namespace kivhost

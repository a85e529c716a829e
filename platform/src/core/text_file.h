// The host's own text files (the input script, the application table, the settings file): read
// whole within stated sizes, so that a huge file or line is refused with a message that names
// the file and the line instead of filling the program's memory.
#pragma once

#include <cstddef>
#include <string>

namespace kivhost {

constexpr size_t kTextFileMostBytes = size_t(1) << 20;
constexpr size_t kTextLineMostBytes = size_t(64) << 10;

// The file's text. False with `error` ("PATH: what is wrong", with the line's number where a
// line is at fault) when the file cannot be opened, is a folder or no regular file (a FIFO is
// never waited on), holds more than kTextFileMostBytes or a line longer than kTextLineMostBytes.
// `*missing` (when given) tells that the file is not there at all.
bool ReadTextFile(const std::string& path, std::string* text, std::string* error,
                  bool* missing = nullptr);

}  // namespace kivhost

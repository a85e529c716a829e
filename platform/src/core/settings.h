// Run settings of the host layer: KIV_* environment variables, the run root and the host's own
// text files (the input script, the application table, the settings file), which are read
// whole within stated sizes, so that a huge file or line is refused with a message that names
// the file and the line instead of filling the program's memory.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kivhost {

// The value of the environment variable, or `fallback` when unset or empty.
std::string Setting(const char* name, const char* fallback = "");

// `text` as the whole number a person writes: digits in decimal, whatever their leading zeros,
// after an optional '-'. False for anything else (blanks, a '+', "0x", a number beyond
// `long long`).
bool ReadDecimal(std::string_view text, long long* number);

// A setting that takes one of `words`, written as they are: the word; `fallback` when unset;
// for any other value `fallback`, said once ("NAME=VALUE: not A or B; FALLBACK is used").
std::string SettingWord(const char* name, std::initializer_list<const char*> words,
                        const char* fallback);

// A setting that is a whole number from `least` to `most` (ReadDecimal): the number; `fallback`
// when unset; for any other value `fallback`, said once ("NAME=VALUE: not a whole number from
// LEAST to MOST; FALLBACK is used", "(LEAST or more)" when `most` is the largest number).
long long SettingNumber(const char* name, long long least, long long most, long long fallback);

// Prints the message on the error stream, once in the process however often it is asked for.
void ReportOnce(const std::string& message);

// Prints the message and ends the process with status 2 at once: a setting the run cannot do
// without is wrong. No exit handler runs, so nothing is torn down under a thread still at work.
[[noreturn]] void StopRun(const std::string& message);

// The folder that holds the device folders (KIV_ROOT); the working folder when unset. A root
// that is no folder stops the run.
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

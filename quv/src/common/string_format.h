// Numbers to text and back, and file paths taken apart, on narrow strings.
#pragma once

#include "common/string_types.h"

namespace quv::common {

// printf-style formatting, cut at 255 characters.
quv::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A byte count in a short form: "3K", "1.46K (1500 bytes)", "1000 bytes". `padding` is unused.
quv::string FormatBytesize(unsigned int bytesize, int padding);
// A float as "%g" text, optionally without trailing fraction zeros, as a C float literal, and
// with zeros, infinities and NaN spelled out directly.
quv::string ToString(float value, bool c_style, bool sane_fraction, bool quv_print_workaround);
// The parts of `path` named by `opt`: "PFE", "PF", "FE", "P", "F" or "E" (directory, base name,
// extension); any other option gives the path itself.
quv::string StripFilename(const quv::string& path, const quv::string& opt);
// `path` ends with `str`; an empty path never matches.
bool Rmatch(const quv::string& path, const quv::string& str);
// Every occurrence of `from` at or after `pos` replaced by `to`; inserted text is not searched
// again. An empty `from` leaves the text unchanged.
quv::string Subst(const quv::string& text, const quv::string& from, const quv::string& to,
                  unsigned int pos);

// Reads exactly `size` characters of `buf`; unreadable characters are skipped or count as zero
// digits, and nothing is reported.
template <typename T>
T FromString(const char* buf, unsigned int size);
template <>
int FromString<int>(const char* buf, unsigned int size);
template <>
float FromString<float>(const char* buf, unsigned int size);

}  // namespace quv::common

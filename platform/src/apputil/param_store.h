// Reading a save's PARAM.SFO and replacing files of a save folder so that a crash leaves
// either the old file or the whole new one.
#pragma once

#include <cstdint>
#include <string>

namespace kivhost::apputil {

// The most a PARAM.SFO may hold: the store writes about 3 KiB of parameters and a line of under
// 200 bytes for each file of the save, which leaves room for over a thousand files (the
// reader's online cache keeps the most, one for each picture it fetched).
constexpr uint64_t kMaxParamFileBytes = 256 * 1024;

// The most a file of a save may hold: the reader's largest are the files its online cache
// keeps, of under 2 MiB each, and its library's database of 547 KiB.
constexpr uint64_t kMaxSaveFileBytes = 8 * 1024 * 1024;

// The text of the folder's PARAM.SFO: 0, KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND when the file
// is not there, KIV_APPUTIL_ERROR_BROKEN_SAVEDATA when it is no regular file (a link, a FIFO)
// or larger than kMaxParamFileBytes, else KIV_APPUTIL_ERROR_IO.
int ReadParamFile(const std::string& folder, std::string* text);

// Writes the whole file under a temporary name ("~" and the name) made afresh, flushes it and
// renames it into place, then flushes the folder: 0 or KIV_APPUTIL_ERROR_IO.
int WriteFileDurably(const std::string& folder, const std::string& name, const std::string& bytes);

}  // namespace kivhost::apputil

// Reads a whole file into a byte vector or a string in one call, through the framework's
// own stdio layer.
#pragma once

#include <vector>

#include "common/string_types.h"

namespace quv::common {

namespace internal {

// Carried along from the caller; nothing reads them.
struct Args {
    bool binary;
    bool blocking;
};

// True with exactly the file's bytes in `out`. An empty, unreadable or short-read file gives
// false and leaves `out` as it was.
template <class T>
bool try_load_from_disk(T& out, const quv::string& filename, const Args& args);

}  // namespace internal

// Instances: std::vector<unsigned char> and quv::string. An empty name gives false.
template <class T>
bool FileToMem(T& out, const quv::string& filename, bool binary, bool blocking) {
    if (filename.empty()) return false;
    return internal::try_load_from_disk(out, filename, internal::Args{binary, blocking});
}

}  // namespace quv::common

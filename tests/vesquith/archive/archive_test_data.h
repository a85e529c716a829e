// Test data of the archive tests: file contents of chosen compressibility and archives built
// in memory by the writer library.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lodex_writer.h"

namespace archive_test {

// Bytes that deflate well: letters of a four-letter alphabet.
inline kivlodex::Bytes Text(size_t size, unsigned seed = 1) {
    std::mt19937 random(seed);
    kivlodex::Bytes bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>("ab c"[random() % 4]);
    return bytes;
}

// Bytes deflate cannot shrink.
inline kivlodex::Bytes Noise(size_t size, unsigned seed = 2) {
    std::mt19937 random(seed);
    kivlodex::Bytes bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// A 12 KiB stretch of noise said twice: the repeat reaches back further than 8 KiB.
inline kivlodex::Bytes FarRepeat() {
    kivlodex::Bytes bytes = Noise(12 * 1024, 7);
    kivlodex::Bytes twice = bytes;
    twice.insert(twice.end(), bytes.begin(), bytes.end());
    return twice;
}

inline kivlodex::Bytes Archive(const std::vector<kivlodex::File>& files,
                               const kivlodex::Options& options = {}) {
    kivlodex::Bytes out;
    std::string error;
    if (!kivlodex::Write(files, options, &out, &error)) throw std::runtime_error(error);
    return out;
}

}  // namespace archive_test

// Small pictures whose headers claim sizes their data cannot fill, for the page readers' tests.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imggen.h"

namespace kivtest {

inline void PutBe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

inline void PutChunk(std::vector<uint8_t>& out, const char* type,
                     const std::vector<uint8_t>& data) {
    PutBe32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// A well-formed PNG whose header claims width x height of RGB over a few bytes of data.
inline std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutBe32(header, width);
    PutBe32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    const uint8_t row[4] = {0, 1, 2, 3};
    std::vector<uint8_t> data(64);
    uLongf size = uLongf(data.size());
    compress(data.data(), &size, row, sizeof row);
    data.resize(size);
    PutChunk(png, "IDAT", data);
    PutChunk(png, "IEND", {});
    return png;
}

// A small JPEG whose frame header claims width x height.
inline std::vector<uint8_t> JpegClaiming(uint32_t width, uint32_t height) {
    imggen::Generated made;
    std::string error;
    EXPECT_TRUE(imggen::Generate("jpeg 64x64", &made, &error)) << error;
    std::vector<uint8_t> jpeg = made.bytes;
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
            break;
        }
    return jpeg;
}

// A small PNG holding, behind its header, an eXIf chunk that claims `length` bytes.
inline std::vector<uint8_t> PngWithChunkClaiming(uint32_t length) {
    std::vector<uint8_t> png = PngClaiming(1, 1);
    std::vector<uint8_t> chunk;
    PutBe32(chunk, length);
    chunk.insert(chunk.end(), {'e', 'X', 'I', 'f', 'I', 'I', 42, 0});
    png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end());
    return png;
}

}  // namespace kivtest

// Small pictures whose headers claim sizes their data cannot fill, for the page readers' tests.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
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

// A well-formed PNG whose header claims width x height (of RGB, or of the depth and colour
// type given) over a few bytes of data, behind a text chunk of textBytes when that is not 0.
inline std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height, uint8_t depth = 8,
                                        uint8_t colourType = 2, size_t textBytes = 0) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutBe32(header, width);
    PutBe32(header, height);
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    if (textBytes > 0) {
        std::vector<uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
        text.resize(textBytes, 'x');
        PutChunk(png, "tEXt", text);
    }
    const uint8_t row[4] = {0, 1, 2, 3};
    std::vector<uint8_t> data(64);
    uLongf size = uLongf(data.size());
    compress(data.data(), &size, row, sizeof row);
    data.resize(size);
    PutChunk(png, "IDAT", data);
    PutChunk(png, "IEND", {});
    return png;
}

// A PNG of one pixel behind `count` compressed text chunks, each inflating to `inflated` bytes.
inline std::vector<uint8_t> PngWithCompressedTexts(int count, size_t inflated) {
    const std::vector<uint8_t> one = PngClaiming(1, 1);
    std::vector<uint8_t> png(one.begin(), one.begin() + 8 + 25);  // the signature and IHDR
    const std::vector<uint8_t> text(inflated, 'x');
    // The keyword, its terminator and the compression method, then the compressed text.
    std::vector<uint8_t> chunk = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const size_t head = chunk.size();
    uLongf size = compressBound(uLong(inflated));
    chunk.resize(head + size);
    compress2(chunk.data() + head, &size, text.data(), uLong(text.size()), 9);
    chunk.resize(head + size);
    for (int i = 0; i < count; ++i) PutChunk(png, "zTXt", chunk);
    png.insert(png.end(), one.begin() + 8 + 25, one.end());  // the data and the end
    return png;
}

// A small JPEG whose frame header claims width x height, behind comment segments of
// commentBytes in all.
inline std::vector<uint8_t> JpegClaiming(uint32_t width, uint32_t height, size_t commentBytes = 0) {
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
    std::vector<uint8_t> comments;
    for (size_t left = commentBytes; left > 0;) {
        const size_t body = std::min<size_t>(left, 60000);
        comments.insert(comments.end(), {0xFF, 0xFE, uint8_t((body + 2) >> 8), uint8_t(body + 2)});
        comments.resize(comments.size() + body, 'x');
        left -= body;
    }
    jpeg.insert(jpeg.begin() + 2, comments.begin(), comments.end());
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

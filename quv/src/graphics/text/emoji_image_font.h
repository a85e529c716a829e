// The emoji image font file: header, image table, compressed header blocks (palette and
// patterns) and compressed pattern pixels, with the limits a reader checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "common/string_types.h"
#include "misc/file/file.h"

namespace quv::graph::emoji {

constexpr int16_t c_formatVersion = 256;
constexpr size_t kFileHeaderSize = 8;
constexpr size_t kImageInfoSize = 16;
constexpr size_t kImageHeaderSize = 6;
constexpr size_t kPatternInfoSize = 12;
constexpr int kMaxColors = 256;

struct FileHeader {
    int16_t version;
    int16_t count;
    int32_t offset;
};

struct ImageInfo {
    int32_t offset;  // header block
    int16_t len;     // compressed length
    int16_t size;    // decompressed length
    uint16_t code;
    int16_t width;
    int16_t height;
    int16_t attr;
};

struct PatternInfo {
    int32_t offset;  // pixel data
    int16_t len;     // compressed length
    int16_t showDelay;
    uint8_t transFlag;
    uint8_t transIndex;
};

// A decompressed header block: patterns and the palette as RGBA8888 words (bytes r, g, b, a).
struct ImageHeader {
    int16_t colorCount = 0;
    int8_t colorType = 0;
    int8_t patternCount = 0;
    int16_t totalDelay = 0;
    std::vector<PatternInfo> patterns;
    std::vector<uint32_t> palette;
};

FileHeader ParseFileHeader(const uint8_t* p);
ImageInfo ParseImageInfo(const uint8_t* p);
// 0, or TextResult_Error when the block breaks the format's limits: at least one pattern,
// 1 to 256 colours of type 3 or 4, a block that holds the patterns and the palette.
int ParseImageHeader(const uint8_t* block, size_t size, ImageHeader* out);

// One emoji's pages decoded from the file, ready for the pages of a picture.
struct Picture {
    int width = 0, height = 0;  // the picture's size; the image sits at its top left
    struct Page {
        bool drawn = false;         // false: the pattern could not be read
        uint8_t fill = 0;           // the transparent index, also outside the image
        std::vector<uint8_t> rows;  // width × height of the picture
        uint32_t timeMs = 0;        // display time of an animated page
    };
    std::vector<Page> pages;
    uint32_t clut[kMaxColors] = {};  // RGBA8888 words of the last drawn pattern
};

// The file: opened at the first use, whole in memory with `onMemory`; its table by code.
class ImageFont {
public:
    ImageFont(const string& path, bool onMemory) : m_path(path), m_onMemory(onMemory) {}
    ~ImageFont();
    ImageFont(const ImageFont&) = delete;
    ImageFont& operator=(const ImageFont&) = delete;

    int Open();
    int Close();
    int CreateImageInfo();
    int DeleteImageInfo();
    // The record of a code (the later of equal codes), null without one.
    const ImageInfo* Find(char16_t code) const;
    // Reads the emoji's patterns into pages of a width × height picture. The result of the
    // last pattern's read (a page that failed keeps drawn false), or an error before any.
    int LoadPicture(char16_t code, int width, int height, Picture* out);

    static int ReadData(const FilePtr& pFile, int64_t offset, size_t len, void* pBuf);
    // Inflates exactly `size` bytes into pBuf; any other outcome is TextResult_Error.
    static int ReadCompressData(const FilePtr& pFile, int64_t offset, size_t len,
                                unsigned long size, uint8_t* pBuf);

    string m_path;
    bool m_onMemory;
    std::vector<uint8_t> m_pBuf;
    FilePtr m_pFile;
    std::vector<ImageInfo> m_imageInfos;
    std::map<char16_t, const ImageInfo*> m_imageInfoMap;

private:
    // Compressed data of `len` bytes at `offset` lie inside the file.
    bool InFile(int64_t offset, int64_t len) const;
    int64_t m_fileSize = 0;
};

}  // namespace quv::graph::emoji

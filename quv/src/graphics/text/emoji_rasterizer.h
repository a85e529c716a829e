// The rasteriser of emoji: palette pictures (some animated) from the emoji image font file,
// for the characters U+F000 to U+F8FF.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "graphics/text/emoji_image_font.h"
#include "graphics/text/font_rasterizer.h"
#include "misc/file/file.h"

namespace quv::graph {

// One emoji's pages decoded from the file, ready for the pages of a picture.
struct EmojiPicture {
    int width = 0, height = 0;  // the picture's size; the image sits at its top left
    struct Page {
        bool drawn = false;         // false: the pattern could not be read
        uint8_t fill = 0;           // the transparent index, also outside the image
        std::vector<uint8_t> rows;  // width × height of the picture
        uint32_t timeMs = 0;        // display time of an animated page
    };
    std::vector<Page> pages;
    uint32_t clut[emoji::kMaxColors] = {};  // RGBA8888 words of the last drawn pattern
};

class EmojiRasterizer : public FontRasterizer {
public:
    static constexpr int16_t c_formatVersion = emoji::c_formatVersion;

    EmojiRasterizer(const string& name, const string& path, bool onMemory);
    ~EmojiRasterizer() override;

    // Styles and font information do not apply to emoji: TextResult_NotSupported.
    int SetStyle(const common::SharedPtr<TextStyle>& pStyle) override;
    int ClearStyle() override;
    int GetInfo(FontInfo& infoOut) override;
    // The image stands on the baseline: ascender and height are its height, advance its width.
    int GetMetrics(char16_t code, FontMetrics& metricsOut) override;

    // Reads the emoji's patterns into pages of a width × height picture. The result of the
    // last pattern's read (a page that failed keeps drawn false), or an error before any.
    int LoadPicture(char16_t code, int width, int height, EmojiPicture* out);

    int Open();
    int Close();
    int CreateImageInfo();
    int DeleteImageInfo();
    static int ReadData(const FilePtr& pFile, int64_t offset, size_t len, void* pBuf);
    // Inflates exactly `size` bytes into pBuf; any other outcome is TextResult_Error.
    static int ReadCompressData(const FilePtr& pFile, int64_t offset, size_t len,
                                unsigned long size, uint8_t* pBuf);

    string m_path;
    bool m_onMemory;
    std::vector<uint8_t> m_pBuf;
    FilePtr m_pFile;
    std::vector<emoji::ImageInfo> m_imageInfos;
    std::map<char16_t, const emoji::ImageInfo*> m_imageInfoMap;

private:
    // The record's compressed data lies inside the file.
    bool InFile(int64_t offset, int64_t len) const;
    int64_t m_fileSize = 0;
};

}  // namespace quv::graph

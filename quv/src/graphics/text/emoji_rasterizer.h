// The rasteriser of emoji: palette pictures (some animated) from the emoji image font file,
// for the characters U+F000 to U+F8FF.
#pragma once

#include "graphics/text/emoji_image_font.h"
#include "graphics/text/font_rasterizer.h"

namespace quv::graph {

using EmojiPicture = emoji::Picture;

class EmojiRasterizer : public FontRasterizer {
public:
    static constexpr int16_t c_formatVersion = emoji::c_formatVersion;

    EmojiRasterizer(const string& name, const string& path, bool onMemory)
        : FontRasterizer(name), m_font(path, onMemory) {}

    // Styles and font information do not apply to emoji: TextResult_NotSupported.
    int SetStyle(const common::SharedPtr<TextStyle>& pStyle) override;
    int ClearStyle() override;
    int GetInfo(FontInfo& infoOut) override;
    // The image stands on the baseline: ascender and height are its height, advance its width.
    int GetMetrics(char16_t code, FontMetrics& metricsOut) override;
    // One character per picture: a palette picture with a page per pattern.
    int GetSurface(TextSurfaceCache* pSurfCache, int width, int height, const char16_t* pChars,
                   uint32_t len, uint32_t key, intrusive_ptr<Surface>& pSurfOut,
                   bool& grayScaleOut) override;
    int LoadPicture(char16_t code, int width, int height, EmojiPicture* out) {
        return m_font.LoadPicture(code, width, height, out);
    }

    emoji::ImageFont m_font;
};

}  // namespace quv::graph

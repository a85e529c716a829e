// The emoji rasteriser: metrics from the emoji image font's table.
#include "graphics/text/emoji_rasterizer.h"

#include <algorithm>
#include <cstring>

#include "graphics/text/text_result.h"
#include "graphics/text/text_surface.h"
#include "graphics/text/text_surface_cache.h"

namespace quv::graph {

// Measures and draws single emoji as 8-bit palette pictures. GetMetrics has the image font build
// its table, then looks the code up in it. GetSurface asks the surface cache first; on a miss it
// decodes the image's pages, creates an indexed surface through the cache and copies pixels, page
// times and palette into it. The pictures carry their own colours, so grayScaleOut is false on
// success.
int EmojiRasterizer::SetStyle(const common::SharedPtr<TextStyle>&) {
    return TextResult_NotSupported;
}
int EmojiRasterizer::ClearStyle() {
    return TextResult_NotSupported;
}
int EmojiRasterizer::GetInfo(FontInfo&) {
    return TextResult_NotSupported;
}

int EmojiRasterizer::GetMetrics(char16_t code, FontMetrics& metricsOut) {
    int err = m_font.CreateImageInfo();
    if (err) return err;
    const emoji::ImageInfo* info = m_font.Find(code);
    if (!info) return TextResult_Error;
    const float w = info->width, h = info->height;
    // A 20 × 24 image gives ascender 24, bearings 0 and 20, and advance 20.
    metricsOut.ascender = h;
    metricsOut.leftBearing = 0;
    metricsOut.rightBearing = w;
    metricsOut.advance = w;
    metricsOut.info = FontInfo(h, h, 1.0f);
    return 0;
}

int EmojiRasterizer::GetSurface(TextSurfaceCache* pSurfCache, int width, int height,
                                const char16_t* pChars, uint32_t len, uint32_t key,
                                intrusive_ptr<Surface>& pSurfOut, bool& grayScaleOut) {
    if (!pSurfCache || !pChars || len != 1) return TextResult_InvalidArg;
    const common::SharedPtr<TextStyle> noStyle;
    if (pSurfCache->GetCachedSurface(width, height, m_name, noStyle, pChars, 1, key, pSurfOut) ==
        0) {
        grayScaleOut = false;
        return 0;
    }
    EmojiPicture picture;
    const int loaded = LoadPicture(pChars[0], width, height, &picture);
    // Checked before CreateSurface, so an emoji without pages returns here and no surface is
    // created for it.
    if (picture.pages.empty()) return loaded;  // nothing of the image could be read
    const int pages = static_cast<int>(picture.pages.size());
    int result = pSurfCache->CreateSurface(width, height, ImageMode_index8, pages, m_name, noStyle,
                                           pChars, 1, key, pSurfOut);
    if (result) return result;
    Surface& surf = *pSurfOut;
    bool anyDrawn = false;
    for (int i = 0; i < pages; ++i) {
        const EmojiPicture::Page& page = picture.pages[size_t(i)];
        if (page.drawn) {
            auto* dst = static_cast<uint8_t*>(surf.Lock(i));
            if (dst) {
                // The whole page gets the transparent index first: the rows below cover only width
                // bytes of each stride.
                std::memset(dst, page.fill, size_t(surf.m_page_size));
                for (int y = 0; y < height; ++y)
                    std::memcpy(dst + size_t(y) * size_t(surf.m_stride),
                                &page.rows[size_t(y) * size_t(width)], size_t(width));
                anyDrawn = true;
                surf.Unlock();
            } else {
                result = TextResult_Error;
            }
        }
        // The cast relies on CreateSurface making a TextSurfaceFlip whenever there is more than
        // one page. Pages that were not drawn get their time too.
        if (pages > 1) static_cast<TextSurfaceFlip&>(surf).SetPageTime(i, float(page.timeMs));
    }
    // Every page shares the table of the last drawn pattern.
    if (anyDrawn) {
        if (void* clut = surf.m_clut ? surf.m_clut->GetCLUT() : nullptr)
            std::memcpy(clut, picture.clut, sizeof(picture.clut));
        else
            result = TextResult_Error;
    }
    // An error from the copying above takes precedence over the one the load reported.
    if (!result) result = loaded;
    if (result) return result;
    grayScaleOut = false;
    return 0;
}

}  // namespace quv::graph

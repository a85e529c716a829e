// The emoji rasteriser: metrics from the emoji image font's table.
#include "graphics/text/emoji_rasterizer.h"

#include "graphics/text/text_result.h"

namespace quv::graph {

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
    metricsOut.ascender = h;
    metricsOut.leftBearing = 0;
    metricsOut.rightBearing = w;
    metricsOut.advance = w;
    metricsOut.info = FontInfo(h, h, 1.0f);
    return 0;
}

}  // namespace quv::graph

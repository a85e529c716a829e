// The interface the text layout measures and rasterises characters through.
#pragma once

#include "common/intrusive_ptr.h"
#include "common/shared_ptr.h"
#include "common/string_types.h"
#include "graphics/text/text_records.h"
#include "graphics/text/text_style.h"

namespace quv::graph {

class Surface;
class TextSurfaceCache;

class FontRasterizer {
public:
    explicit FontRasterizer(const string& name) : m_name(name) {}
    virtual ~FontRasterizer() = default;

    virtual int SetStyle(const common::SharedPtr<TextStyle>& pStyle) = 0;
    virtual int ClearStyle() = 0;
    virtual int GetInfo(FontInfo& infoOut) = 0;
    virtual int GetMetrics(char16_t code, FontMetrics& metricsOut) = 0;
    // The picture of a run, from the cache or rasterised into it; grayScaleOut tells whether it
    // is a coverage mask to be tinted (true) or carries its own colours.
    virtual int GetSurface(TextSurfaceCache* pSurfCache, int width, int height,
                           const char16_t* pChars, uint32_t len, uint32_t key,
                           intrusive_ptr<Surface>& pSurfOut, bool& grayScaleOut) = 0;

    // Part of the identity of the pictures the rasteriser puts into the text surface cache.
    string m_name;
};

}  // namespace quv::graph

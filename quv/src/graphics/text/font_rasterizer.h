// The interface the text layout measures and rasterises characters through.
#pragma once

#include "common/shared_ptr.h"
#include "common/string_types.h"
#include "graphics/text/text_records.h"
#include "graphics/text/text_style.h"

namespace quv::graph {

class FontRasterizer {
public:
    explicit FontRasterizer(const string& name) : m_name(name) {}
    virtual ~FontRasterizer() = default;

    virtual int SetStyle(const common::SharedPtr<TextStyle>& pStyle) = 0;
    virtual int ClearStyle() = 0;
    virtual int GetInfo(FontInfo& infoOut) = 0;
    virtual int GetMetrics(char16_t code, FontMetrics& metricsOut) = 0;

    // Part of the identity of the pictures the rasteriser puts into the text surface cache.
    string m_name;
};

}  // namespace quv::graph

// Lays a text layout's character and line records out by hand, as a layout pass would, so the
// caret, geometry and graphics code can be tested on exact numbers.
#pragma once

#include <vector>

#include "graphics/text/text_layout.h"

namespace texttest {

struct HandItem {
    uint32_t index, len;
    float width, height;
    quv::common::SharedPtr<quv::graph::TextStyle> style = {};
    int8_t flag = 0;
};
struct HandLine {
    quv::math::v4 frame;
    std::vector<HandItem> items;
};

// `xs[i]` and `lines[i]` for every character and the end of the text.
inline void LayOutByHand(quv::graph::TextLayout& layout, const std::vector<float>& xs,
                         const std::vector<uint32_t>& lines, const std::vector<HandLine>& hand) {
    using quv::graph::TextLayout;
    layout.m_charInfosSize = uint32_t(xs.size());
    layout.m_charInfos = new TextLayout::CharInfo[xs.size()];
    for (size_t i = 0; i < xs.size(); ++i) {
        layout.m_charInfos[i].x = xs[i];
        layout.m_charInfos[i].line = lines[i];
    }
    for (const HandLine& h : hand) {
        auto* line = new TextLayout::LineInfo(quv::math::v2(0, 0));
        line->m_frame = h.frame;
        line->m_ascender = h.frame.extract_w();
        for (const HandItem& hi : h.items) {
            auto* item = new TextLayout::LineInfo::ItemInfo;
            item->kiv_quv_index = hi.index;
            item->len = hi.len;
            item->width = hi.width;
            item->height = hi.height;
            item->ascender = hi.height;
            item->imageWidth = uint16_t(hi.width);
            item->imageHeight = uint16_t(hi.height);
            item->textWidth = hi.width;
            item->pStyle = hi.style;
            item->flag = hi.flag;
            line->m_itemInfos.push_back(item);
        }
        layout.m_lineInfos.push_back(line);
    }
}

}  // namespace texttest

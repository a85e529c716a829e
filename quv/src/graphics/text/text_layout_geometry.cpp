// The geometry and graphics passes of a text layout, and the queries on their result.
#include <string>

#include "graphics/text/font_rasterizer.h"
#include "graphics/text/text_graphics.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_utility.h"

namespace quv::graph {

namespace {

// A pass's result can be read only when neither its Invalid nor its Updating bit is set. Update
// trades the first for the second while it works, so testing Invalid alone would let a half-made
// result through.
constexpr int kLinesUnknown = TextLayoutState_InvalidLayout | TextLayoutState_UpdatingLayout;
constexpr int kGeometryUnknown = TextLayoutState_InvalidGeometry | TextLayoutState_UpdatingGeometry;
constexpr int kGraphicsUnknown = TextLayoutState_InvalidGraphics | TextLayoutState_UpdatingGraphics;

// Offset of a block of `size` in a box of `box` by an alignment code 0, 1 or 2.
float AlignOffset(int align, float box, float size) {
    // Code 1 centres and code 2 moves to the far end: a box of 100 and a size of 40 give 30 and
    // 60. A size larger than the box gives a negative offset for both.
    return align == 1 ? (box - size) * 0.5f : align == 2 ? box - size : 0.0f;
}

// The line break and the end of the text.
bool IsControl(char16_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

// Moves the lines made by UpdateLayout to their final places. The positions are computed from
// scratch and the sizes are kept, so the pass can run again without a new layout.
int TextLayout::UpdateGeometry(const UpdateArg& arg) {
    const int invalid = TextLayoutState_InvalidGeometry | TextLayoutState_InvalidGraphics;
    if (Aborted()) {
        AddState(invalid);
        return TextResult_Aborted;
    }
    if (m_pGraph) m_pGraph->RemoveAllItems();  // every picture is made again
    const Attribute& a = arg.attr;
    const float offsetX = AlignOffset(a.alignX, a.width, m_width);
    float y = AlignOffset(a.alignY, a.height, m_height);
    for (LineInfo* line : m_lineInfos) {
        if (Aborted()) {
            AddState(invalid);
            return TextResult_Aborted;
        }
        math::v4 f;
        line->GetFrame(f);
        // The block is placed in the box first, then the line in the block. With a box of 300, a
        // block of 200, a line of 120, alignX 1 and textAlign 2, the line starts at 50 + 80 = 130.
        const float dx = AlignOffset(a.textAlign, m_width, f.extract_z());
        line->SetFrame(math::v4(offsetX + dx, y, f.extract_z(), f.extract_w()));
        // The graph's items were removed above, so the handles must go as well; UpdateGraphics
        // would otherwise take them for pictures it can keep.
        line->ClearGraphics();
        // A line pitch other than 0 replaces both the line's own height and lineSpace, the same
        // rule CharStep uses while breaking lines.
        y += a.linePitch != 0 ? a.linePitch : f.extract_w() + a.lineSpace;
    }
    return 0;
}

// Character x values count from the line's left edge. Items of different fonts share one baseline:
// in a line at y 10 with ascender 20, an item with ascender 12 has its top at 18 and its baseline
// at 30.
math::v4 TextLayout::LineInfo::ItemRect(const ItemInfo& item, const CharInfo* pCharInfos) const {
    const math::v4& f = m_frame;
    return math::v4(f.extract_x() + pCharInfos[item.kiv_quv_index].x,
                    f.extract_y() + m_ascender - item.ascender, item.width, item.height);
}

// Brings the line's pictures in step with the visible area: items that left it lose theirs, items
// that entered it get one, and the others are not rasterized again.
int TextLayout::LineInfo::UpdateGraphics(const UpdateArg& arg, const math::v4& graphFrame,
                                         const char16_t* pChars, const CharInfo* pCharInfos,
                                         const common::SharedPtr<TextGraphics>& pGraph) {
    for (ItemInfo* item : m_itemInfos) {
        const math::v4 rect = ItemRect(*item, pCharInfos);
        math::v4 visible;
        TextUtility::IntersectRect(rect, graphFrame, visible);
        // Written as a negated test so that an extent that is not a number also counts as not
        // visible.
        if (!(visible.extract_z() > 0 && visible.extract_w() > 0)) {
            if (item->pGraphItem) {
                pGraph->RemoveItem(item->pGraphItem);
                item->pGraphItem = nullptr;
            }
            continue;
        }
        if (item->pGraphItem) continue;  // kept while visible
        const bool ellipsis = item->flag & ItemInfo::ItemInfoFlag_Ellipsis;
        uint32_t subLen = item->len;
        // The last character of an item may be a line break or the end of the text, which takes a
        // place in the layout but has no picture: "ab" plus a break has length 3 and draws "ab".
        // An item cut by an ellipsis is left out, since its length may be 0.
        if (!ellipsis && subLen > 0 && IsControl(pChars[item->kiv_quv_index + subLen - 1])) {
            if (subLen == 1) continue;
            --subLen;
        }
        const bool mask = item->pStyle && (item->pStyle->m_flag & TextStyle::AttributeFlag_Mask);
        wstring text = mask ? wstring(subLen, u'*') : wstring(pChars + item->kiv_quv_index, subLen);
        // Appended after masking, so the dots stay dots behind masked text. An item of length 0
        // draws the dots alone.
        if (ellipsis) text.append(3, u'.');
        const uint32_t len = uint32_t(text.size());
        const uint32_t key = TextUtility::GetHashValue(text.data(), len);
        intrusive_ptr<Surface> pSurf;
        bool grayScale = false;
        int result = 0;
        if (item->flag & ItemInfo::ItemInfoFlag_Emoji) {
            result = arg.pEmojiRas ? arg.pEmojiRas->GetSurface(arg.pSurfCache, item->imageWidth,
                                                               item->imageHeight, text.data(), len,
                                                               key, pSurf, grayScale)
                                   : TextResult_InvalidArg;
        } else {
            // Items of one line can differ in style, so the rasterizer is set before it is asked
            // for this item's surface.
            result = arg.pFontRas->SetStyle(item->pStyle);
            if (result == 0)
                result =
                    arg.pFontRas->GetSurface(arg.pSurfCache, item->imageWidth, item->imageHeight,
                                             text.data(), len, key, pSurf, grayScale);
        }
        if (result == 0)
            result = pGraph->AddItem(rect, item->leftBearing, item->textWidth, item->pStyle, pSurf,
                                     grayScale, item->pGraphItem);
        if (result < 0) return result;
    }
    return 0;
}

// Only forgets the handles; taking the items out of the graph is the caller's part.
int TextLayout::LineInfo::ClearGraphics() {
    for (ItemInfo* item : m_itemInfos) item->pGraphItem = nullptr;
    return 0;
}

// The offset is added to the laid-out rectangle and is not stored, so two calls with (5, 0) leave
// the item 5 to the right, not 10. An item without a picture is skipped and still counts as
// success.
int TextLayout::LineInfo::SetGraphicsItemPos(uint32_t index, const math::v2& pos,
                                             const CharInfo* pCharInfos,
                                             const common::SharedPtr<TextGraphics>& pGraph) {
    if (!pGraph || index >= m_itemInfos.size() || !m_itemInfos[index]->pGraphItem) return 0;
    const ItemInfo& item = *m_itemInfos[index];
    const math::v4 r = ItemRect(item, pCharInfos);
    pGraph->SetItemFrame(item.pGraphItem,
                         math::v4(r.extract_x() + pos.extract_x(), r.extract_y() + pos.extract_y(),
                                  r.extract_z(), r.extract_w()));
    return 0;
}

uint32_t TextLayout::LineInfo::FirstIndex() const {
    return m_itemInfos.empty() ? 0 : m_itemInfos.front()->kiv_quv_index;
}

// One past the last character. A line without items gives 0 here and in FirstIndex, so its length
// comes out as 0.
uint32_t TextLayout::LineInfo::EndIndex() const {
    if (m_itemInfos.empty()) return 0;
    return m_itemInfos.back()->kiv_quv_index + m_itemInfos.back()->len;
}

int TextLayout::LineInfo::GetLineInfo(TextLayoutLineInfo& lineInfoOut) const {
    lineInfoOut.frame = m_frame;
    lineInfoOut.ascender = m_ascender;
    lineInfoOut.kiv_quv_index = FirstIndex();
    lineInfoOut.len = EndIndex() - FirstIndex();
    return 0;
}

int TextLayout::LineInfo::GetFrame(math::v4& frameOut) const {
    frameOut = m_frame;
    return 0;
}

int TextLayout::LineInfo::SetFrame(const math::v4& frame) {
    m_frame = frame;
    return 0;
}

// Needs the frames written by UpdateGeometry, because items are tested against the visible frame
// at their final places. Without a graph there is nothing to draw, and that is success.
int TextLayout::UpdateGraphics(const UpdateArg& arg) {
    if (Aborted()) {
        AddState(TextLayoutState_InvalidGraphics);
        return TextResult_Aborted;
    }
    if (!m_pGraph) return 0;
    const Attribute& a = arg.attr;
    float x = a.visibleFrame.extract_x(), y = a.visibleFrame.extract_y();
    float width = a.visibleFrame.extract_z(), height = a.visibleFrame.extract_w();
    // With a visible width of 100 and a box of 200, the scale becomes 0.5 and the clip width 200,
    // so the whole line gets pictures and is then shrunk.
    float scaleX = 1, scaleY = 1;
    // Condensed: the drawing is scaled down to the visible frame instead of being clipped.
    if ((a.flag & AttributeFlag_CondenseX) && width > 0 && width < a.width) {
        scaleX = width / a.width;
        width = a.width;
    }
    if ((a.flag & AttributeFlag_CondenseY) && height > 0 && height < a.height) {
        scaleY = height / a.height;
        height = a.height;
    }
    const math::v4 graphFrame(x - c_graphFrameMarginX, y - c_graphFrameMarginY,
                              width + 2 * c_graphFrameMarginX, height + 2 * c_graphFrameMarginY);
    const char16_t* pChars = nullptr;
    uint32_t charsLen = 0;
    if (arg.pAttrStr) arg.pAttrStr->GetStringBuffer(pChars, charsLen);
    int result = 0;
    for (LineInfo* line : m_lineInfos) {
        if (Aborted()) {
            AddState(TextLayoutState_InvalidGraphics);
            result = TextResult_Aborted;
            break;
        }
        if (pChars && m_charInfos)
            line->UpdateGraphics(arg, graphFrame, pChars, m_charInfos, m_pGraph);
    }
    // Applied after an abort too, so that the pictures already made are shown at the right scale.
    // The size is the one before scaling.
    m_pGraph->ApplyScale(math::v2(scaleX, scaleY));
    m_pGraph->ApplySize(math::v2(width, height));
    return result;
}

// The size is known once the lines are, so this does not wait for geometry or graphics.
int TextLayout::GetBounds(math::v2& boundsOut) const {
    if (State() & kLinesUnknown) return TextResult_NotReady;
    boundsOut = math::v2(m_width, m_height);
    return 0;
}

int TextLayout::GetLineCount(uint32_t& countOut) const {
    if (State() & kLinesUnknown) return TextResult_NotReady;
    countOut = uint32_t(m_lineInfos.size());
    return 0;
}

// Waits for geometry, because the line's x is final only then; the result is the line's left edge
// plus the character's place in the line.
int TextLayout::GetCharInfo(uint32_t index, TextLayoutCharInfo& charInfoOut) const {
    if (State() & kGeometryUnknown) return TextResult_NotReady;
    uint32_t line = 0;
    if (!LineOf(index, line)) return TextResult_InvalidArg;
    charInfoOut.line = line;
    charInfoOut.x = m_lineInfos[line]->m_frame.extract_x() + m_charInfos[index].x;
    return 0;
}

int TextLayout::GetLineInfo(uint32_t line, TextLayoutLineInfo& lineInfoOut) const {
    if (State() & kGeometryUnknown) return TextResult_NotReady;
    if (line >= m_lineInfos.size()) return TextResult_InvalidArg;
    m_lineInfos[line]->GetLineInfo(lineInfoOut);
    const uint32_t first = lineInfoOut.kiv_quv_index;
    uint32_t& len = lineInfoOut.len;
    if (len != 0) {
        // A trailing break or the end of the text (any control character) is not the line's text.
        const char16_t* pChars = nullptr;
        uint32_t charsLen = 0;
        m_attrStr.GetStringBuffer(pChars, charsLen);
        const uint32_t last = first + len - 1;
        // A position at or past the string's length reads as u'\0', which is a control character,
        // so the place kept for the end of the text is dropped from the length as well.
        const char16_t code = last < charsLen && pChars ? pChars[last] : u'\0';
        if (IsControl(code)) --len;
    }
    return 0;
}

int TextLayout::SetCharPos(uint32_t index, const math::v2& pos) {
    // The item to move exists only after the graphics pass, and only CharPrimitive makes an item's
    // number in its line equal to the character's.
    if ((State() & kGraphicsUnknown) || !(m_attr.flag & AttributeFlag_CharPrimitive))
        return TextResult_NotReady;
    uint32_t line = 0;
    if (!LineOf(index, line)) return TextResult_InvalidArg;
    const uint32_t first = LineFirstIndex(line);
    // Keeps the unsigned subtraction below from wrapping round.
    if (index < first) return TextResult_InvalidArg;
    // Under CharPrimitive each character is one item.
    return m_lineInfos[line]->SetGraphicsItemPos(index - first, pos, m_charInfos, m_pGraph);
}

}  // namespace quv::graph

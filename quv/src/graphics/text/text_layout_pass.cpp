// The text thread's update of a text layout and its layout pass: measuring, line breaking with
// the kinsoku rules, items of one style, ellipsis.
#include <cmath>
#include <new>

#include "graphics/text/font_rasterizer.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_surface_cache.h"

namespace quv::graph {

namespace {

using Lock = thread::ScopedLock<thread::Mutex>;
using ItemInfo = TextLayout::LineInfo::ItemInfo;

// Characters after which a line may break in scripts below U+0530.
constexpr char16_t c_delimiterChars[] = {
    0x0009, 0x000A, 0x0020, 0x0021, 0x0023, 0x0025, 0x0026, 0x0029, 0x002A,
    0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x003A, 0x003B, 0x003C, 0x003D,
    0x003E, 0x003F, 0x0040, 0x005D, 0x005E, 0x005F, 0x007D, 0x007E,
};
// Characters that may not end a line under kinsoku.
constexpr char16_t c_rejectBreakChars[] = {
    0x0024, 0x0028, 0x005B, 0x005C, 0x007B, 0x0083, 0x00A0, 0x00A9, 0x00AE, 0x2018, 0x201C,
    0x2122, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0xFF08, 0xFF3B, 0xFF40, 0xFF5B,
};
// Characters that may not begin a line under kinsoku.
constexpr char16_t c_rejectHeadChars[] = {
    0x0021, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x0083, 0x00A0, 0x00A9,
    0x00AE, 0x00B4, 0x2019, 0x201D, 0x2025, 0x2026, 0x2122, 0x3001, 0x3002, 0x3003, 0x3005, 0x3009,
    0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x309B, 0x309C, 0x309D, 0x309E, 0x30FB, 0x30FD, 0x30FE,
    0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D,
};

template <size_t N>
uint32_t Size(const char16_t (&)[N]) {
    return uint32_t(N);
}

// Rounds up so that a picture is not a fraction of a pixel too narrow: 12.1 gives 13. The rounded
// value must lie within 0 to 65535, as converting a float outside that range is undefined.
uint16_t Ceil16(float v) {
    return uint16_t(std::ceil(v));
}

bool IsEmoji(char16_t c) {
    return c >= 0xF000 && c <= 0xF8FF;
}

}  // namespace

// The running values of the layout pass.
struct LayoutCursor {
    // y is the top of the current line and lineHeight the greatest height met on it so far;
    // leftBearing belongs to the first pending character.
    float y = 0, lineHeight = 0, leftBearing = 0;
    // Between two calls of CharStep, i is the next character to measure and the pending ones are i
    // - len up to i - 1.
    uint32_t line = 0, i = 0, len = 0;  // len: measured characters not yet in an item
    bool mask = false;
    common::SharedPtr<TextStyle> pStyle;
    // info describes the font of the current style run, while metrics holds the character measured
    // last and may carry an emoji's scale.
    FontInfo info;
    FontMetrics metrics;
};

// Stops at the first entry that is not below the code, so the tables must stay in ascending order;
// an entry out of order could be missed.
bool TextLayout::SearchChar(char16_t code, const char16_t* pChars, uint32_t size) {
    uint32_t k = 0;
    while (k < size && pChars[k] < code) ++k;
    return k < size && pChars[k] == code;
}

bool TextLayout::IsLineBreak(const UpdateArg& arg, char16_t code) {
    // Must come first: an opening bracket such as U+300C lies above U+052F and would pass the next
    // test. With kinsoku off, a line may break after it.
    if ((arg.attr.flag & AttributeFlag_Kinsoku) &&
        SearchChar(code, c_rejectBreakChars, Size(c_rejectBreakChars)))
        return false;
    if (code > 0x052F) return true;
    return SearchChar(code, c_delimiterChars, Size(c_delimiterChars));
}

bool TextLayout::IsLineHead(const UpdateArg& arg, char16_t code) {
    if (!(arg.attr.flag & AttributeFlag_Kinsoku)) return true;
    return !SearchChar(code, c_rejectHeadChars, Size(c_rejectHeadChars));
}

// Overwrites the pointer, so the former array has to be released with DeleteCharInfo first.
int TextLayout::CreateCharInfo(uint32_t len) {
    m_charInfos = new (std::nothrow) CharInfo[len];
    if (!m_charInfos) return TextResult_NoMemory;
    m_charInfosSize = len;
    return 0;
}

// Resets pointer and size, so calling it again does no harm.
void TextLayout::DeleteCharInfo() {
    delete[] m_charInfos;
    m_charInfos = nullptr;
    m_charInfosSize = 0;
}

// Deleting a line deletes its items too, through the destructor of LineInfo.
void TextLayout::DeleteLineInfo() {
    for (LineInfo* line : m_lineInfos) delete line;
    m_lineInfos.clear();
}

// x is the character's place on its line, needed to keep ink from starting left of the line. The
// mask is handled first, so a masked emoji is measured as the mask character; an emoji that the
// emoji rasterizer cannot measure falls through to the font.
int TextLayout::GetMetrics(const UpdateArg& arg, char16_t code, float x, bool mask,
                           const FontInfo& info, FontMetrics& metricsOut, bool& emojiOut) {
    emojiOut = false;
    if (mask) {
        code = c_maskChar;
    } else if (IsEmoji(code) && arg.pEmojiRas && arg.pEmojiRas->GetMetrics(code, metricsOut) == 0) {
        // Scaled so that its height above the baseline is the font's.
        const float scale = info.ascender / metricsOut.ascender;
        metricsOut.ascender = info.ascender;
        metricsOut.leftBearing = 0;
        // The advance ends exactly at the scaled picture: 64 becomes 16.
        metricsOut.rightBearing = metricsOut.advance = metricsOut.rightBearing * scale;
        // The font's height is passed on, so an emoji does not make the line taller. The scale
        // goes along because the picture's size is later divided by it, which turns 16 back into
        // 64 pixels.
        metricsOut.info = FontInfo(info.height, info.ascender, scale);
        emojiOut = true;
        return 0;
    }
    if (const int result = arg.pFontRas->GetMetrics(code, metricsOut)) return result;
    const float left = x + metricsOut.leftBearing;
    // At x 0, a left bearing of -2 with right bearing 8 and advance 9 becomes 0, 10 and 11: the
    // glyph moves right by 2 and what follows moves with it.
    if (left < 0) {  // the ink would start left of the line
        metricsOut.leftBearing = -x;
        metricsOut.rightBearing -= left;
        metricsOut.advance -= left;
    }
    // A space has little or no ink, so the right edge is at least the advance; the wrapping test
    // and the caret's place rely on it.
    if (metricsOut.rightBearing < metricsOut.advance) metricsOut.rightBearing = metricsOut.advance;
    return 0;
}

TextLayout::LineInfo::LineInfo(const math::v2& pos)
    : m_frame(pos.extract_x(), pos.extract_y(), 0, 0) {}

TextLayout::LineInfo::~LineInfo() {
    for (ItemInfo* item : m_itemInfos) delete item;
}

// Takes ownership of the item. The line's width is the last item's x plus its width: x 40 and
// width 25 give 65.
void TextLayout::LineInfo::Append(ItemInfo* item, const CharInfo* pCharInfos) {
    const bool first = m_itemInfos.empty();
    m_itemInfos.push_back(item);
    // An item without width, such as a lone break, leaves the frame as it is. The first item
    // counts even so, which gives an empty line its height.
    if (!first && !(item->width > 0)) return;
    const math::v4& f = m_frame;
    m_frame =
        math::v4(f.extract_x(), f.extract_y(), pCharInfos[item->kiv_quv_index].x + item->width,
                 std::fmax(f.extract_w(), item->height));
    m_ascender = std::fmax(m_ascender, item->ascender);
}

int TextLayout::LineInfo::AddItemInfo(const math::v2& size, float leftBearing, float textWidth,
                                      float ascender, uint16_t imageWidth, uint16_t imageHeight,
                                      uint32_t index, uint32_t len,
                                      const common::SharedPtr<TextStyle>& pStyle, bool emoji,
                                      const CharInfo* pCharInfos) {
    auto* item = new (std::nothrow) ItemInfo;
    if (!item) return TextResult_NoMemory;
    item->width = size.extract_x();
    item->height = size.extract_y();
    item->leftBearing = leftBearing;
    item->textWidth = textWidth;
    item->ascender = ascender;
    item->imageWidth = imageWidth;
    item->imageHeight = imageHeight;
    item->kiv_quv_index = index;
    item->len = len;
    item->pStyle = pStyle;
    item->flag = emoji ? ItemInfo::ItemInfoFlag_Emoji : ItemInfo::ItemInfoFlag_None;
    Append(item, pCharInfos);
    return 0;
}

// The items are swapped out and appended again, so that the rule for a first item applies afresh
// and the height drops if the tallest item is gone. The position is kept.
void TextLayout::LineInfo::UpdateFrame(const CharInfo* pCharInfos) {
    std::vector<ItemInfo*> items;
    items.swap(m_itemInfos);
    m_ascender = 0;
    m_frame = math::v4(m_frame.extract_x(), m_frame.extract_y(), 0, 0);
    for (ItemInfo* item : items) Append(item, pCharInfos);
}

// Works from the right end of the line: shortens the last item until the dots fit, or deletes it
// and tries the one before. Fails when no item is left, which makes the caller try the line above.
int TextLayout::LineInfo::AddEllipsis(const UpdateArg& arg, const CharInfo* pCharInfos) {
    // The x after the line's last item may not be set yet, or may be 0 as the start of a new line,
    // so that item has to give up at least one character. For the items before it, the x after
    // them is the next item's start.
    bool lastItem = true;
    while (!m_itemInfos.empty()) {
        ItemInfo* item = m_itemInfos.back();
        // The line already ends in dots, so a second request changes nothing.
        if (item->flag & ItemInfo::ItemInfoFlag_Ellipsis) return 0;
        int result = arg.pFontRas->SetStyle(item->pStyle);
        if (result < 0) return result;
        FontMetrics metrics;
        metrics.info = FontInfo(0, 0, 1);
        result = arg.pFontRas->GetMetrics(c_ellipsisChar, metrics);
        if (result < 0) return result;
        // Two advances and the third dot's right edge.
        const float ellipsisRight = metrics.rightBearing + 2 * metrics.advance;  // three dots
        const float scale = metrics.info.scale;
        // For an item of length 0, len - 1 wraps to the largest value and the test against len
        // ends the loop at once.
        for (uint32_t n = lastItem ? item->len - 1 : item->len; n >= 1 && n <= item->len; --n) {
            const float nx = pCharInfos[item->kiv_quv_index + n].x;
            // nx is the right edge of the first n characters. With a box of 100 and dots of 12, it
            // may be at most 88.
            if (nx + ellipsisRight > arg.attr.width) continue;
            const math::v4& f = m_frame;
            // Text and dots come from the same font and share one picture. An emoji's picture
            // comes from another rasterizer, so its dots need an item of their own.
            if (!(item->flag & ItemInfo::ItemInfoFlag_Emoji)) {
                item->width = nx - pCharInfos[item->kiv_quv_index].x + ellipsisRight;
                item->imageWidth = Ceil16((item->width - item->leftBearing) / scale);
                item->textWidth = item->imageWidth * scale;
                item->len = n;
                item->flag |= ItemInfo::ItemInfoFlag_Ellipsis;
                m_frame = math::v4(f.extract_x(), f.extract_y(),
                                   pCharInfos[item->kiv_quv_index].x + item->width, f.extract_w());
                return 0;
            }
            auto* dots = new (std::nothrow) ItemInfo;
            if (!dots) return TextResult_NoMemory;
            dots->width = ellipsisRight;
            dots->height = metrics.info.height;
            dots->imageWidth = Ceil16((ellipsisRight - metrics.leftBearing) / scale);
            dots->imageHeight = Ceil16(metrics.info.height / scale);
            dots->leftBearing = metrics.leftBearing;
            dots->textWidth = dots->imageWidth * scale;
            dots->ascender = metrics.info.ascender;
            // The dots cover no character. The index after the emoji gives them the emoji's right
            // edge as their x and keeps the emoji inside the line's range.
            dots->kiv_quv_index = item->kiv_quv_index + 1;
            dots->len = 0;
            dots->pStyle = item->pStyle;
            dots->flag = ItemInfo::ItemInfoFlag_Ellipsis;
            m_itemInfos.push_back(dots);
            m_frame = math::v4(f.extract_x(), f.extract_y(),
                               pCharInfos[dots->kiv_quv_index].x + ellipsisRight, f.extract_w());
            return 0;
        }
        delete item;
        m_itemInfos.pop_back();
        lastItem = false;
    }
    return TextResult_Error;
}

// Turns the pending characters into an item, or into an ellipsis where the box ends. metrics must
// be those of the character at index + len - 1, and len must be at least 1.
int TextLayout::AddItemInfo(const UpdateArg& arg, uint32_t line, float y, float lineHeight,
                            float leftBearing, const FontMetrics& metrics, uint32_t index,
                            uint32_t len, const common::SharedPtr<TextStyle>& pStyle, bool emoji) {
    const Attribute& a = arg.attr;
    const float x = m_charInfos[index].x;
    // Distance from the first character to the last. Characters at 10, 18 and 26 with a last
    // advance of 9 give 16, and a width of 25.
    const float w0 = m_charInfos[index + len - 1].x - x;
    const float width = w0 + metrics.advance;
    bool addItem = true, ellipsis = false;
    if (a.flag & AttributeFlag_Ellipsis) {
        // With AdjustX the box grows to the text, so nothing can cross its right edge; AdjustY
        // does the same for the height.
        if (!(a.flag & AttributeFlag_AdjustX) && a.width < x + width) {
            // The item before this one on the line crossed the edge and received the ellipsis, so
            // this one is simply dropped.
            if (a.width < x)
                addItem = false;  // begins beyond the box
            else
                ellipsis = true;  // crosses the right edge
        }
        // Comes after the width test and overrides it: a line that does not fit below is not
        // started, and the dots go to a line that is already there.
        if (!(a.flag & AttributeFlag_AdjustY) && a.height < y + lineHeight) {
            addItem = false;  // the line does not fit below
            ellipsis = true;
        }
        if (!addItem && !ellipsis) return 0;
    }
    if (addItem) {
        // Lines without items of their own get empty records, so every line has one.
        while (m_lineInfos.size() <= line) {
            auto* info = new (std::nothrow) LineInfo(math::v2(x, y));
            if (!info) return TextResult_NoMemory;
            m_lineInfos.push_back(info);
        }
        const float scale = metrics.info.scale;
        // Layout units divided by the scale give the rasterizer's pixels. The rounded width times
        // the scale is stored as the text width, so picture and rectangle agree.
        const uint16_t imageWidth = Ceil16((w0 + metrics.rightBearing - leftBearing) / scale);
        const int result = m_lineInfos[line]->AddItemInfo(
            math::v2(width, metrics.info.height), leftBearing, imageWidth * scale,
            metrics.info.ascender, imageWidth, Ceil16(metrics.info.height / scale), index, len,
            pStyle, emoji, m_charInfos);
        if (result != 0) return result;
        if (!ellipsis) return 0;
    }
    // A line that does not exist or lost all its items hands the ellipsis to the line above.
    for (int64_t l = line; l >= 0; --l)
        if (size_t(l) < m_lineInfos.size() &&
            m_lineInfos[size_t(l)]->AddEllipsis(arg, m_charInfos) == 0)
            break;
    // AddEllipsis sets the rasterizer to the style of the item it shortens, while the characters
    // still to come are measured in this one.
    const int result = arg.pFontRas->SetStyle(pStyle);  // the ellipsis was measured in another
    // Tells the callers that no further line can be placed; UpdateLayout turns this result into
    // success.
    if (result == 0 && !addItem) return TextResult_EllipsisStop;
    return result;
}

// Looks for a break in the items already placed on the line, from the last one back. On success,
// index is the last character that stays and len the number of characters the caller has to put
// into a new item; on failure both are left as they were.
int TextLayout::LineInfo::FindBreakLine(const UpdateArg& arg, float& lineHeight, uint32_t& index,
                                        uint32_t& len, const char16_t* pChars,
                                        const common::SharedPtr<TextStyle>& pStyle,
                                        const CharInfo* pCharInfos) {
    auto& items = m_itemInfos;
    for (size_t k = items.size(); k-- > 0;) {
        ItemInfo* item = items[k];
        if (item->len == 0) continue;
        size_t keep = 0;  // items kept on the line
        // The caller makes items in the pending style only, so an item of another style cannot be
        // shortened and remade; it stays whole and the line ends after it.
        if (item->pStyle.get() != pStyle.get()) {
            // A change of style is the break of last resort: after this item.
            index = item->kiv_quv_index + item->len - 1;
            len = 0;
            keep = k + 1;
        } else {
            uint32_t n = item->len;
            // Tests the character that would end the line against the one that would begin the
            // next.
            while (n >= 1 && !IsBreakBetween(arg, pChars[item->kiv_quv_index + n - 1],
                                             pChars[item->kiv_quv_index + n]))
                --n;
            if (n == 0) continue;
            index = item->kiv_quv_index + n - 1;
            len = n;  // made again, shorter, by the caller
            keep = k;
        }
        // When an item is to be remade it is deleted here as well, as keep is then its own number.
        // Otherwise its characters would be on the line twice.
        for (size_t d = keep; d < items.size(); ++d) delete items[d];
        items.resize(keep);
        if (len == 0) {
            // Needed only when nothing is remade; a remade item updates the frame when it is
            // appended.
            UpdateFrame(pCharInfos);
            lineHeight = m_frame.extract_w();
        }
        return 0;
    }
    return TextResult_Error;
}

// Tries the pending characters first, from the last one back, and only then the items on the line.
// If "ab cde" overflows at e, index comes in as 4 and len as 5; with a break allowed after the
// space, they leave as 2 and 3.
int TextLayout::FindBreakLine(const UpdateArg& arg, uint32_t line, float& lineHeight,
                              uint32_t& index, uint32_t& len, const char16_t* pChars,
                              const common::SharedPtr<TextStyle>& pStyle) {
    for (uint32_t k = 0; k < len; ++k) {
        if (IsBreakBetween(arg, pChars[index - k], pChars[index - k + 1])) {
            index -= k;
            len -= k;
            return 0;
        }
    }
    if (line >= m_lineInfos.size()) return TextResult_Error;
    return m_lineInfos[line]->FindBreakLine(arg, lineHeight, index, len, pChars, pStyle,
                                            m_charInfos);
}

// Measures the character at c.i, whose x the previous step has set, and decides whether an item or
// the line ends there. It may step back, in which case the characters after the new c.i are
// measured again by later calls.
int TextLayout::CharStep(const UpdateArg& arg, LayoutCursor& c, const char16_t* pChars) {
    if (Aborted()) {
        AddState(TextLayoutState_Invalid);
        return TextResult_Aborted;
    }
    CharInfo* ci = m_charInfos;
    const char16_t code = pChars[c.i];
    c.len += 1;
    bool emoji = false, addItem = false, newLine = false;
    if (code == c_breakChar) {
        // The break sits where the previous character's ink ends.
        if (c.len > 1) ci[c.i].x = ci[c.i - 1].x + c.metrics.rightBearing;
        c.metrics.advance = c.metrics.leftBearing = c.metrics.rightBearing = 0;
        // The last measured character may have been an emoji, whose scale must not reach the
        // break.
        c.metrics.info = c.info;
        // A line that holds nothing but the break still gets the height of the font.
        if (c.lineHeight == 0) c.lineHeight = c.info.height * c.info.scale;
        addItem = newLine = true;
    } else {
        int result = GetMetrics(arg, code, ci[c.i].x, c.mask, c.info, c.metrics, emoji);
        if (result < 0) return result;
        c.lineHeight = std::fmax(c.lineHeight, c.metrics.info.height);
        const float x = ci[c.i].x;
        const float pendingStart = ci[c.i - c.len + 1].x;
        // The first character of a line is exempt, since x is 0 there. Otherwise one wider than
        // the box would be sent to a new line without end.
        if ((arg.attr.flag & AttributeFlag_WordWrap) && x > 0 &&
            x + c.metrics.rightBearing > arg.attr.width) {
            // Back to the last break opportunity; without one the word is cut here.
            c.i -= 1;
            c.len -= 1;
            // The result is not needed: without a break, c.i and c.len keep the values just set,
            // so the line ends before the character that did not fit.
            FindBreakLine(arg, c.line, c.lineHeight, c.i, c.len, pChars, c.pStyle);
            // metrics still describes the character that did not fit, while the item's width
            // depends on the one that now ends it.
            result = GetMetrics(arg, pChars[c.i], ci[c.i].x, c.mask, c.info, c.metrics, emoji);
            if (result < 0) return result;
            c.metrics.advance = c.metrics.rightBearing;  // the line's last item ends at its ink
            addItem = newLine = true;
        } else if (c.len > 1 &&
                   (emoji || x - pendingStart + c.metrics.rightBearing > c_maxItemWidth)) {
            // Only with characters pending before it: a lone character wider than an item
            // becomes an item of its own instead of stepping back for ever.
            c.i -= 1;
            c.len -= 1;
            // The pending characters become an item first, without the current one, which the next
            // call measures again with nothing pending.
            result = GetMetrics(arg, pChars[c.i], ci[c.i].x, c.mask, c.info, c.metrics, emoji);
            if (result < 0) return result;
            addItem = true;
        } else {
            addItem = emoji || (arg.attr.flag & AttributeFlag_CharPrimitive);
        }
    }
    // The x values agree when this is the first pending character, whose bearing places the whole
    // item.
    if (ci[c.i].x == ci[c.i - c.len + 1].x) c.leftBearing = c.metrics.leftBearing;
    c.i += 1;
    // Nothing is pending when the line ends after an item that was kept whole, or when its first
    // pending character was the one that did not fit.
    if (addItem && c.len > 0) {
        const int result = AddItemInfo(arg, c.line, c.y, c.lineHeight, c.leftBearing, c.metrics,
                                       c.i - c.len, c.len, c.pStyle, emoji);
        if (result < 0) return result;
        c.len = 0;
    }
    if (newLine) {
        c.line += 1;
        // Has to come before lineHeight is cleared, since the next line's top depends on it.
        c.y += arg.attr.linePitch == 0 ? c.lineHeight + arg.attr.lineSpace : arg.attr.linePitch;
        c.lineHeight = 0;
        ci[c.i].x = 0;
    } else {
        // Writes the place of the next character, which after the last one is the extra entry that
        // UpdateLayout allocates.
        ci[c.i].x = ci[c.i - 1].x + c.metrics.advance;
    }
    ci[c.i].line = c.line;
    return 0;
}

// Rebuilds characters and lines from nothing, one style run at a time. Positions start at 0;
// UpdateGeometry moves the lines to their places afterwards.
int TextLayout::UpdateLayout(const UpdateArg& arg) {
    if (Aborted()) {
        AddState(TextLayoutState_Invalid);
        return TextResult_Aborted;
    }
    m_width = m_height = 0;
    DeleteCharInfo();
    DeleteLineInfo();
    const char16_t* pChars = nullptr;
    uint32_t charsLen = 0;
    arg.pAttrStr->GetStringBuffer(pChars, charsLen);
    // The extra entry holds the place of the end of the text, which the caret and the last item
    // use.
    if (CreateCharInfo(charsLen + 1)) return TextResult_NoMemory;
    AttributedString::RunList::const_iterator run, runEnd;
    arg.pAttrStr->GetStyleRuns(run, runEnd);
    LayoutCursor c;
    int result = 0;
    uint32_t runStart = 0;
    for (; run != runEnd; ++run) {
        if (Aborted()) {
            AddState(TextLayoutState_Invalid);
            result = TextResult_Aborted;
            break;
        }
        // One object per run, shared by its items. FindBreakLine compares these pointers, so two
        // runs with equal attributes still count as different styles.
        c.pStyle = common::SharedPtr<TextStyle>(new (std::nothrow) TextStyle((*run)->style));
        if (!c.pStyle) {
            result = TextResult_NoMemory;
            break;
        }
        c.mask = c.pStyle->m_flag & TextStyle::AttributeFlag_Mask;
        // The font has to be chosen before its info and the metrics of the run's characters are
        // asked for.
        if ((result = arg.pFontRas->SetStyle(c.pStyle)) < 0) break;
        c.info = FontInfo(0, 0, 1);
        if ((result = arg.pFontRas->GetInfo(c.info)) < 0) break;
        c.metrics = FontMetrics();
        c.metrics.info = c.info;
        const uint32_t runEndIndex = runStart + (*run)->len;
        while (c.i < runEndIndex && result >= 0) result = CharStep(arg, c, pChars);
        if (result < 0) break;
        if (c.i <= charsLen && pChars[c.i] == c_nullChar) {
            // The end of the text: the caret after the last character sits at its ink end.
            c.len += 1;
            if (c.len > 1) m_charInfos[c.i].x = m_charInfos[c.i - 1].x + c.metrics.rightBearing;
            c.metrics.advance = c.metrics.leftBearing = c.metrics.rightBearing = 0;
            c.metrics.info = c.info;
            if (c.lineHeight == 0) c.lineHeight = c.info.height * c.info.scale;
            // The end of the text is counted as a character of the last item; UpdateGraphics and
            // GetLineInfo take it off again.
            c.i += 1;
        }
        if (c.len > 0) {
            result = AddItemInfo(arg, c.line, c.y, c.lineHeight, c.leftBearing, c.metrics,
                                 c.i - c.len, c.len, c.pStyle, false);
            if (result < 0) break;
            c.len = 0;  // items never span two style runs
        }
        runStart = runEndIndex;
    }
    // Stopping because the box is full is a normal end, so the sizes below are still measured.
    if (result == TextResult_EllipsisStop) result = 0;
    if (result) return result;
    bool examined = false;
    float bottom = 0;
    for (LineInfo* line : m_lineInfos) {
        if (Aborted()) {
            AddState(TextLayoutState_Invalid);
            result = TextResult_Aborted;
            break;
        }
        m_width = std::fmax(m_width, line->m_frame.extract_z());
        // Lines run from top to bottom, so the last one examined gives the height. The frames
        // still count from 0 here.
        bottom = line->m_frame.extract_y() + line->m_frame.extract_w();
        examined = true;
    }
    if (examined) m_height = bottom;
    return result;
}

// Takes a copy of the attributes and the text under the lock, runs the needed passes on it without
// the lock, and takes the lock again to publish.
int TextLayout::Update(FontRasterizer* pFontRas, FontRasterizer* pEmojiRas,
                       TextSurfaceCache* pSurfCache) {
    if (!pFontRas) return TextResult_InvalidArg;
    UpdateArg arg;
    // Objects set on the layout itself take precedence over those passed in, though a font
    // rasterizer must be passed in any case.
    arg.pFontRas = m_pFontRas ? m_pFontRas.get() : pFontRas;
    arg.pEmojiRas = m_pEmojiRas ? m_pEmojiRas.get() : pEmojiRas;
    arg.pSurfCache = m_pSurfCache ? m_pSurfCache.get() : pSurfCache;
    int invalid = 0;
    {
        Lock lock(m_mutex);
        invalid = State() & TextLayoutState_Invalid;
        if (!invalid) return 0;
        // The Updating bits lie four above the Invalid ones. They are set before the Invalid bits
        // are cleared, so a query reading the state in between does not take the layout for
        // finished.
        m_state.fetch_or(int16_t(invalid << 4));
        m_state.fetch_and(int16_t(~(TextLayoutState_Invalid | TextLayoutState_Waiting)));
        arg.attr = m_attr;
        arg.pAttrStr = new (std::nothrow) AttributedString(m_attrStr);
        if (!arg.pAttrStr) {
            // Back to invalid and not updating, so the layout can be queued again.
            m_state.fetch_or(int16_t(invalid));
            m_state.fetch_and(int16_t(~TextLayoutState_Updating));
            return TextResult_NoMemory;
        }
    }
    Attribute& a = arg.attr;
    const bool adjustX = a.flag & AttributeFlag_AdjustX, adjustY = a.flag & AttributeFlag_AdjustY;
    // A box without a size takes that of the visible frame.
    if (a.width == 0) a.width = a.visibleFrame.extract_z();
    if (a.height == 0) a.height = a.visibleFrame.extract_w();
    // A box that is to grow from 0 gives no width to wrap at; wrapping would put the characters on
    // lines of their own.
    if (adjustX && a.width == 0) a.flag = int16_t(a.flag & ~AttributeFlag_WordWrap);
    int result = 0;
    // When only geometry or graphics is invalid, the lines and the measured size of the earlier
    // layout are used again.
    if (invalid & TextLayoutState_InvalidLayout) result = UpdateLayout(arg);
    if (!result) {
        // The measured size enters the box.
        if (adjustX || a.width < m_width) a.width = m_width;
        if (adjustY || a.height < m_height) a.height = m_height;
        if (invalid & TextLayoutState_InvalidGeometry) result = UpdateGeometry(arg);
        if (!result && !(a.flag & AttributeFlag_LayoutOnly)) {
            const math::v4& vf = a.visibleFrame;
            a.visibleFrame =
                math::v4(vf.extract_x(), vf.extract_y(), adjustX ? m_width : vf.extract_z(),
                         adjustY ? m_height : vf.extract_w());
            if (invalid & TextLayoutState_InvalidGraphics) result = UpdateGraphics(arg);
        }
    }
    delete arg.pAttrStr;
    Lock lock(m_mutex);
    // Caret and selection are refreshed only after success, as they depend on the new layout.
    if (!result && !UpdateCaret()) UpdateSelection();
    // Done last and after failures too. Only the Updating bits are cleared, so an Invalid bit set
    // by an abort or by a change during the passes remains and leads to another update.
    m_state.fetch_and(int16_t(~TextLayoutState_Updating));
    return result;
}

}  // namespace quv::graph

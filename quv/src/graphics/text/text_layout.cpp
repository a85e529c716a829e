// Text layout attributes, text and style setters, caret and selection following replacements,
// rasteriser and cache overrides, and the state bits.
#include "graphics/text/text_layout.h"

#include "graphics/text/font_rasterizer.h"
#include "graphics/text/text_graphics.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_surface_cache.h"

namespace quv::graph {

namespace {

using Lock = thread::ScopedLock<thread::Mutex>;

// Takes changes to a layout's text, styles and attributes and turns them into state bits that say
// what must be redone. A typical setter locks m_mutex, returns the current state if the value is
// the same, and otherwise stores it and adds the bits that depend on it. Changes of the visible
// frame also go on to the text graphics, whose mutex is then taken inside the layout's; keep that
// order. Text edits carry the caret and the selection along. The rasteriser and cache setters take
// no lock and refuse while the layout is busy.
constexpr int kGeometryGraphics = TextLayoutState_InvalidGeometry | TextLayoutState_InvalidGraphics;
constexpr int kLinesUnknown = TextLayoutState_InvalidLayout | TextLayoutState_UpdatingLayout;

// What a change of each flag attribute invalidates.
struct FlagAttribute {
    // The key FindFlag searches for; an attribute without a row is not a flag.
    TextLayoutAttribute attr;
    // The attribute's bit in m_attr.flag.
    int16_t flag;
    // The state bits added when the flag changes.
    int invalid;
};
// A new flag attribute needs a row here, as the bool setter and getter both work from this table
// alone. Flags that alter how text is broken into lines invalidate everything, while the condense
// flags only need the graphics rebuilt.
constexpr FlagAttribute kFlags[] = {
    {TextLayoutAttribute_AdjustX, TextLayout::AttributeFlag_AdjustX, kGeometryGraphics},
    {TextLayoutAttribute_AdjustY, TextLayout::AttributeFlag_AdjustY, kGeometryGraphics},
    {TextLayoutAttribute_CondenseX, TextLayout::AttributeFlag_CondenseX,
     TextLayoutState_InvalidGraphics},
    {TextLayoutAttribute_CondenseY, TextLayout::AttributeFlag_CondenseY,
     TextLayoutState_InvalidGraphics},
    {TextLayoutAttribute_WordWrap, TextLayout::AttributeFlag_WordWrap, TextLayoutState_Invalid},
    {TextLayoutAttribute_Kinsoku, TextLayout::AttributeFlag_Kinsoku, TextLayoutState_Invalid},
    {TextLayoutAttribute_Ellipsis, TextLayout::AttributeFlag_Ellipsis, TextLayoutState_Invalid},
    {TextLayoutAttribute_CharPrimitive, TextLayout::AttributeFlag_CharPrimitive,
     TextLayoutState_Invalid},
    {TextLayoutAttribute_LayoutOnly, TextLayout::AttributeFlag_LayoutOnly,
     TextLayoutState_InvalidGraphics},
};

const FlagAttribute* FindFlag(TextLayoutAttribute attr) {
    for (const FlagAttribute& f : kFlags)
        if (f.attr == attr) return &f;
    return nullptr;
}

// Moves an index that lies at or after a replaced range [index, index + len) by the
// replacement of n units.
uint32_t FollowReplacement(uint32_t at, uint32_t index, uint32_t len, uint32_t n) {
    // Added in 64 bits, because a large len would wrap a 32-bit end round to a small number and
    // make the index seem to lie after the range.
    const uint64_t end = uint64_t{index} + len;
    // Replacing 3 units at 4 by 5 units moves index 10 to 10 - 3 + 5 = 12. Index 5, inside the
    // range, goes to 4 + 5 = 9, the end of the new text.
    return uint32_t((end < at ? at - len : index) + n);
}

}  // namespace

TextLayout::TextLayout(const common::SharedPtr<TextGraphics>& pGraph) : m_pGraph(pGraph) {}

TextLayout::TextLayout(const TextStyle& style, const common::SharedPtr<TextGraphics>& pGraph)
    : m_attrStr(style), m_pGraph(pGraph) {}

TextLayout::TextLayout(const AttributedString& attrStr,
                       const common::SharedPtr<TextGraphics>& pGraph)
    : m_attrStr(attrStr), m_pGraph(pGraph) {}

TextLayout::~TextLayout() {
    // The layout owns both the character array and the separately allocated lines.
    delete[] m_charInfos;
    for (LineInfo* line : m_lineInfos) delete line;
}

// With word wrap or ellipsis the lines depend on the size of the box, so everything is redone.
// Otherwise the lines stay as they are and only their placement and graphics follow.
int TextLayout::BoxInvalidBits() const {
    return (m_attr.flag & (AttributeFlag_WordWrap | AttributeFlag_Ellipsis))
               ? TextLayoutState_Invalid
               : kGeometryGraphics;
}

int TextLayout::UpdateSize() {
    // Adds the bits of a changed box without comparing any size.
    AddState(BoxInvalidBits());
    return 0;
}

int TextLayout::SetLayoutAttribute(TextLayoutAttribute attr, int val) {
    // The type of val selects the overload, and this one knows only the alignments: a line space
    // passed as an int ends in TextResult_InvalidArg.
    int8_t* field = attr == TextLayoutAttribute_AlignX      ? &m_attr.alignX
                    : attr == TextLayoutAttribute_AlignY    ? &m_attr.alignY
                    : attr == TextLayoutAttribute_TextAlign ? &m_attr.textAlign
                                                            : nullptr;
    if (!field) return TextResult_InvalidArg;
    Lock lock(m_mutex);
    if (int(*field) == val) return State();
    *field = int8_t(val);
    // Alignment only moves finished lines, so the line layout itself stays valid.
    return AddState(kGeometryGraphics);
}

int TextLayout::SetLayoutAttribute(TextLayoutAttribute attr, float val) {
    float* field = attr == TextLayoutAttribute_LineSpace   ? &m_attr.lineSpace
                   : attr == TextLayoutAttribute_LinePitch ? &m_attr.linePitch
                                                           : nullptr;
    if (!field) return TextResult_InvalidArg;
    Lock lock(m_mutex);
    if (*field == val) return State();
    *field = val;
    return AddState(TextLayoutState_Invalid);
}

int TextLayout::SetLayoutAttribute(TextLayoutAttribute attr, const math::v2& val) {
    const float x = val.extract_x(), y = val.extract_y();
    const bool adjustX = m_attr.flag & AttributeFlag_AdjustX;
    const bool adjustY = m_attr.flag & AttributeFlag_AdjustY;
    math::v4& vf = m_attr.visibleFrame;
    Lock lock(m_mutex);
    switch (attr) {
        case TextLayoutAttribute_Size: {
            if (x == m_attr.width && y == m_attr.height) return State();
            // An axis under its Adjust flag does not count: with AdjustX on, going from 100 by 50
            // to 200 by 50 stores the width but adds no state.
            const bool changes =
                (!adjustX && x != m_attr.width) || (!adjustY && y != m_attr.height);
            // Stored even when nothing is invalidated, so the value is there once the Adjust flag
            // is turned off, which adds its own bits.
            m_attr.width = x;
            m_attr.height = y;
            return changes ? AddState(BoxInvalidBits()) : State();
        }
        case TextLayoutAttribute_VisiblePos:
            if (x == vf.extract_x() && y == vf.extract_y()) return State();
            // Stored before the call, since UpdateVisiblePos reads the position from m_attr.
            vf = math::v4(x, y, vf.extract_z(), vf.extract_w());
            UpdateVisiblePos();
            return State();
        case TextLayoutAttribute_VisibleSize: {
            if (x == vf.extract_z() && y == vf.extract_w()) return State();
            // Under an Adjust flag the graphics take the measured size on that axis, so the new
            // value makes no difference there.
            const bool changes =
                (!adjustX && x != vf.extract_z()) || (!adjustY && y != vf.extract_w());
            vf = math::v4(vf.extract_x(), vf.extract_y(), x, y);
            if (!changes) return State();
            // A zero box follows the visible size.
            if ((!adjustX && m_attr.width == 0) || (!adjustY && m_attr.height == 0))
                AddState(BoxInvalidBits());
            // Runs after the box bits are added: if these mark the lines as unknown and the other
            // axis is adjusted, no outdated measured size is passed on.
            UpdateVisibleSize();
            return State();
        }
        default:
            return TextResult_InvalidArg;
    }
}

int TextLayout::SetLayoutAttribute(TextLayoutAttribute attr, bool val) {
    const FlagAttribute* f = FindFlag(attr);
    if (!f) return TextResult_InvalidArg;
    Lock lock(m_mutex);
    // The masked bit is turned into a bool first, as a flag's bit need not have the value 1.
    if (((m_attr.flag & f->flag) != 0) == val) return State();
    m_attr.flag = int16_t(val ? (m_attr.flag | f->flag) : (m_attr.flag & ~f->flag));
    // Layout-only on needs nothing redone; off again, the graphics must be built.
    if (attr == TextLayoutAttribute_LayoutOnly && val) return State();
    return AddState(f->invalid);
}

// An attribute of another type gives TextResult_InvalidArg and leaves valOut untouched; the other
// overloads do the same.
int TextLayout::GetLayoutAttribute(TextLayoutAttribute attr, int& valOut) const {
    switch (attr) {
        case TextLayoutAttribute_AlignX:
            valOut = m_attr.alignX;
            return 0;
        case TextLayoutAttribute_AlignY:
            valOut = m_attr.alignY;
            return 0;
        case TextLayoutAttribute_TextAlign:
            valOut = m_attr.textAlign;
            return 0;
        default:
            return TextResult_InvalidArg;
    }
}

int TextLayout::GetLayoutAttribute(TextLayoutAttribute attr, float& valOut) const {
    switch (attr) {
        case TextLayoutAttribute_LineSpace:
            valOut = m_attr.lineSpace;
            return 0;
        case TextLayoutAttribute_LinePitch:
            valOut = m_attr.linePitch;
            return 0;
        default:
            return TextResult_InvalidArg;
    }
}

// Gives the sizes as they were set, also under the Adjust flags, and not the measured m_width and
// m_height.
int TextLayout::GetLayoutAttribute(TextLayoutAttribute attr, math::v2& valOut) const {
    const math::v4& vf = m_attr.visibleFrame;
    switch (attr) {
        case TextLayoutAttribute_Size:
            valOut = math::v2(m_attr.width, m_attr.height);
            return 0;
        case TextLayoutAttribute_VisiblePos:
            valOut = math::v2(vf.extract_x(), vf.extract_y());
            return 0;
        case TextLayoutAttribute_VisibleSize:
            valOut = math::v2(vf.extract_z(), vf.extract_w());
            return 0;
        default:
            return TextResult_InvalidArg;
    }
}

int TextLayout::GetLayoutAttribute(TextLayoutAttribute attr, bool& valOut) const {
    const FlagAttribute* f = FindFlag(attr);
    if (!f) return TextResult_InvalidArg;
    valOut = (m_attr.flag & f->flag) != 0;
    return 0;
}

void TextLayout::UpdateVisiblePos() {
    // Without text graphics there is nothing to move and no state is added; the position stays in
    // m_attr.
    if (!m_pGraph) return;
    const math::v4& vf = m_attr.visibleFrame;
    m_pGraph->ApplyPos(math::v2(vf.extract_x(), vf.extract_y()));
    AddState(TextLayoutState_InvalidGraphics);
}

void TextLayout::UpdateVisibleSize() {
    if (!m_pGraph) return;
    // Added before the early return below, so the graphics are marked even when the size cannot be
    // passed on yet.
    AddState(TextLayoutState_InvalidGraphics);
    const bool adjustX = m_attr.flag & AttributeFlag_AdjustX;
    const bool adjustY = m_attr.flag & AttributeFlag_AdjustY;
    // Under an Adjust flag the measured size is not known while the lines are redone.
    if ((adjustX || adjustY) && (State() & kLinesUnknown)) return;
    const math::v4& vf = m_attr.visibleFrame;
    // Each axis chooses for itself: with only AdjustX on, the measured width goes with the visible
    // height that was set.
    m_pGraph->ApplySize(
        math::v2(adjustX ? m_width : vf.extract_z(), adjustY ? m_height : vf.extract_w()));
}

// Shared ending of the style setters, called with m_mutex held. Only a real change invalidates the
// layout; TextResult_NoChange becomes the current state, and any other result goes back to the
// caller as an error.
int TextLayout::AfterStyleChange(int result) {
    if (result == 0) return AddState(TextLayoutState_Invalid);
    if (result == TextResult_NoChange) return State();
    return result;
}

int TextLayout::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, int val) {
    Lock lock(m_mutex);
    return AfterStyleChange(m_attrStr.SetStyleAttribute(attr, index, len, val));
}

int TextLayout::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                  float val) {
    Lock lock(m_mutex);
    return AfterStyleChange(m_attrStr.SetStyleAttribute(attr, index, len, val));
}

int TextLayout::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                  const math::v4& val) {
    Lock lock(m_mutex);
    return AfterStyleChange(m_attrStr.SetStyleAttribute(attr, index, len, val));
}

int TextLayout::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, bool val) {
    Lock lock(m_mutex);
    return AfterStyleChange(m_attrStr.SetStyleAttribute(attr, index, len, val));
}

int TextLayout::SetStyle(uint32_t index, uint32_t len, const TextStyle& style) {
    Lock lock(m_mutex);
    return AfterStyleChange(m_attrStr.SetStyle(index, len, style));
}

// Keeps the caret within the movable range, or leaves it alone when that range has length 0. With
// index 2 and length 5 the caret may stand at 2 to 6, so 1 becomes 2 and 9 becomes 6.
uint32_t TextLayout::RoundCaretIndex(uint32_t index) const {
    if (m_caretMoveLen == 0) return index;
    if (index < m_caretMoveIndex) return m_caretMoveIndex;
    // Added in 64 bits so that a range reaching the top of uint32_t does not wrap.
    const uint64_t last = uint64_t{m_caretMoveIndex} + m_caretMoveLen - 1;
    return index < last ? index : uint32_t(last);
}

int TextLayout::SetString(const wstring& str) {
    Lock lock(m_mutex);
    const int result = m_attrStr.SetString(str);
    if (result == TextResult_NoChange) return State();
    if (result) return result;
    // New text puts the caret at its end, or at the nearest place the movable range allows, and
    // drops the selection.
    m_caretIndex = RoundCaretIndex(uint32_t(str.size()));
    m_selectIndex = 0;
    m_selectLen = 0;
    return AddState(TextLayoutState_Invalid);
}

int TextLayout::ReplaceString(uint32_t index, uint32_t len, const wstring& str) {
    Lock lock(m_mutex);
    const int result = m_attrStr.ReplaceString(index, len, str);
    if (result == TextResult_NoChange) return State();
    // Leaves before the caret and selection are touched, so a failed replacement does not move
    // them.
    if (result) return result;
    const uint32_t n = uint32_t(str.size());
    const uint64_t end = uint64_t{index} + len;
    // A caret before the replaced range stays where it is; one at or after its start follows the
    // text.
    if (index <= m_caretIndex)
        m_caretIndex = RoundCaretIndex(FollowReplacement(m_caretIndex, index, len, n));
    // The selection only shrinks: what lay before and after the replaced range is kept.
    const uint64_t selectEnd = uint64_t{m_selectIndex} + m_selectLen;
    // Measured from the old selection start, so the length must be settled before m_selectIndex
    // moves. For a selection of 10 units at 5, replacing 4 units at 3 by 2 gives before 0 and
    // after 15 - 7 = 8. The selection becomes 8 units at 5, the same characters as before less the
    // replaced ones.
    const uint64_t before = index > m_selectIndex ? index - m_selectIndex : 0;
    const uint64_t after = selectEnd > end ? selectEnd - end : 0;
    // The comparison matters when the range lies wholly outside the selection: the sum then
    // includes the gap between them and would lengthen it.
    if (before + after < m_selectLen) m_selectLen = uint32_t(before + after);
    if (index <= m_selectIndex) m_selectIndex = FollowReplacement(m_selectIndex, index, len, n);
    return AddState(TextLayoutState_Invalid);
}

int TextLayout::SetAttributedString(const AttributedString& attrStr) {
    Lock lock(m_mutex);
    m_attrStr = attrStr;
    // No comparison is made, so setting an equal string also has the whole layout redone.
    return AddState(TextLayoutState_Invalid);
}

int TextLayout::SetFontRasterizer(const common::SharedPtr<FontRasterizer>& pFontRas) {
    // A busy layout may be using the current rasteriser, so the change is refused and the caller
    // has to try again. No state is added on success either: a finished layout keeps its results
    // until something invalidates it.
    if (Busy()) return TextResult_NotReady;
    if (m_pFontRas.get() != pFontRas.get()) m_pFontRas = pFontRas;
    return 0;
}

int TextLayout::SetEmojiRasterizer(const common::SharedPtr<FontRasterizer>& pEmojiRas) {
    if (Busy()) return TextResult_NotReady;
    if (m_pEmojiRas.get() != pEmojiRas.get()) m_pEmojiRas = pEmojiRas;
    return 0;
}

int TextLayout::SetSurfaceCache(const common::SharedPtr<TextSurfaceCache>& pSurfCache) {
    if (Busy()) return TextResult_NotReady;
    if (m_pSurfCache.get() != pSurfCache.get()) m_pSurfCache = pSurfCache;
    return 0;
}

int TextLayout::GetFontRasterizer(common::SharedPtr<FontRasterizer>& out) const {
    out = m_pFontRas;
    return 0;
}

int TextLayout::GetEmojiRasterizer(common::SharedPtr<FontRasterizer>& out) const {
    out = m_pEmojiRas;
    return 0;
}

int TextLayout::GetSurfaceCache(common::SharedPtr<TextSurfaceCache>& out) const {
    out = m_pSurfCache;
    return 0;
}

int TextLayout::GetState(int& stateOut) const {
    stateOut = State();
    return 0;
}

int TextLayout::SetState(int state) {
    // An atomic or, so bits set by another thread at the same moment are kept and no lock is
    // needed.
    m_state.fetch_or(int16_t(state));
    return 0;
}

int TextLayout::ClearState(int state) {
    // Clears just the given bits: with state 5, clearing 1 leaves 4.
    m_state.fetch_and(int16_t(~state));
    return 0;
}

// Marks everything for a redo although no value changed, for instance after another rasteriser was
// set.
int TextLayout::Invalidate() {
    Lock lock(m_mutex);
    return AddState(TextLayoutState_Invalid);
}

}  // namespace quv::graph

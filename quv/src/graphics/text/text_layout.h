// A text layout: an attributed string laid out in a box, its layout attributes, the caret and
// selection, and the state bits through which its owner, the text queue and the text thread
// coordinate. Setters store under the layout's mutex and return the new state bits.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "common/shared_ptr.h"
#include "common/string_types.h"
#include "graphics/text/attributed_string.h"
#include "graphics/text/text_records.h"
#include "graphics/text/text_style.h"
#include "math/vector.h"
#include "thread/mutex.h"

namespace quv::graph {

class FontRasterizer;
class TextGraphics;
class TextGraphicsItem;
class TextSurfaceCache;

enum TextLayoutAttribute {
    TextLayoutAttribute_AlignX = 0,
    TextLayoutAttribute_AlignY = 1,
    TextLayoutAttribute_TextAlign = 2,
    TextLayoutAttribute_LineSpace = 3,
    TextLayoutAttribute_LinePitch = 4,
    TextLayoutAttribute_Size = 5,
    TextLayoutAttribute_VisiblePos = 6,
    TextLayoutAttribute_VisibleSize = 7,
    TextLayoutAttribute_AdjustX = 8,
    TextLayoutAttribute_AdjustY = 9,
    TextLayoutAttribute_CondenseX = 10,
    TextLayoutAttribute_CondenseY = 11,
    TextLayoutAttribute_WordWrap = 12,
    TextLayoutAttribute_Kinsoku = 13,
    TextLayoutAttribute_Ellipsis = 14,
    TextLayoutAttribute_CharPrimitive = 15,
    TextLayoutAttribute_LayoutOnly = 16,
};

enum TextLayoutAlignX {
    TextLayoutAlignX_Left = 0,
    TextLayoutAlignX_Center = 1,
    TextLayoutAlignX_Right = 2
};
enum TextLayoutAlignY {
    TextLayoutAlignY_Top = 0,
    TextLayoutAlignY_Center = 1,
    TextLayoutAlignY_Bottom = 2
};
enum TextLayoutTextAlign {
    TextLayoutTextAlign_Left = 0,
    TextLayoutTextAlign_Center = 1,
    TextLayoutTextAlign_Right = 2,
};

enum TextLayoutState : int {
    TextLayoutState_None = 0,
    TextLayoutState_InvalidLayout = 1,
    TextLayoutState_InvalidGeometry = 2,
    TextLayoutState_InvalidGraphics = 4,
    TextLayoutState_Invalid = 7,
    TextLayoutState_UpdatingLayout = 16,
    TextLayoutState_UpdatingGeometry = 32,
    TextLayoutState_UpdatingGraphics = 64,
    TextLayoutState_Updating = 112,
    TextLayoutState_Queuing = 256,
    TextLayoutState_Waiting = 512,
    TextLayoutState_Abort = 1024,
};

class TextLayout {
public:
    using CharInfo = TextLayoutCharInfo;

    enum AttributeFlag : int16_t {
        AttributeFlag_None = 0,
        AttributeFlag_AdjustX = 1,
        AttributeFlag_AdjustY = 2,
        AttributeFlag_CondenseX = 4,
        AttributeFlag_CondenseY = 8,
        AttributeFlag_WordWrap = 16,
        AttributeFlag_Kinsoku = 32,
        AttributeFlag_Ellipsis = 64,
        AttributeFlag_CharPrimitive = 128,
        AttributeFlag_LayoutOnly = 256,
    };

    class Attribute {
    public:
        virtual ~Attribute() = default;
        int8_t alignX = TextLayoutAlignX_Left;
        int8_t alignY = TextLayoutAlignY_Top;
        int8_t textAlign = TextLayoutTextAlign_Left;
        float lineSpace = 0;
        float linePitch = 0;
        float width = 0;
        float height = 0;
        math::v4 visibleFrame{0, 0, 0, 0};
        int16_t flag = AttributeFlag_Kinsoku;
    };

    // The private input of one update on the text thread.
    class UpdateArg {
    public:
        virtual ~UpdateArg() = default;
        FontRasterizer* pFontRas = nullptr;
        FontRasterizer* pEmojiRas = nullptr;
        TextSurfaceCache* pSurfCache = nullptr;
        Attribute attr;
        AttributedString* pAttrStr = nullptr;  // owned by the update
    };

    // One line of the layout as the passes build it; owns its items. Positions of characters
    // come from the layout's character records, handed in as pCharInfos.
    class LineInfo {
    public:
        // One run of one style on one line, one emoji, or an ellipsis.
        class ItemInfo {
        public:
            enum ItemInfoFlag : int8_t {
                ItemInfoFlag_None = 0,
                ItemInfoFlag_Emoji = 1,
                ItemInfoFlag_Ellipsis = 2,
            };
            virtual ~ItemInfo() = default;

            float width = 0;        // advance width from the first character's pen position
            float height = 0;       // font height
            float leftBearing = 0;  // left ink edge of the first character
            float textWidth = 0;    // picture width in layout units (imageWidth × scale)
            float ascender = 0;
            uint16_t imageWidth = 0, imageHeight = 0;  // picture size in pixels
            uint32_t kiv_quv_index = 0;                // first character
            uint32_t len = 0;                          // characters, a trailing break counted
            common::SharedPtr<TextStyle> pStyle;       // shared by the items of one style run
            int8_t flag = ItemInfoFlag_None;
            TextGraphicsItem* pGraphItem = nullptr;  // the text graphics' counterpart, not owned
        };

        // A line with its frame's top left at pos, empty.
        explicit LineInfo(const math::v2& pos);
        LineInfo(const LineInfo&) = delete;
        LineInfo& operator=(const LineInfo&) = delete;
        virtual ~LineInfo();

        // The layout pass. Appends an item of these values; the frame and the ascender grow
        // with it. 0, or TextResult_NoMemory.
        int AddItemInfo(const math::v2& size, float leftBearing, float textWidth, float ascender,
                        uint16_t imageWidth, uint16_t imageHeight, uint32_t index, uint32_t len,
                        const common::SharedPtr<TextStyle>& pStyle, bool emoji,
                        const CharInfo* pCharInfos);
        // Moves the pending break back into the items already on the line, deleting those after
        // it; TextResult_Error when the line offers no break.
        int FindBreakLine(const UpdateArg& arg, float& lineHeight, uint32_t& index, uint32_t& len,
                          const char16_t* pChars, const common::SharedPtr<TextStyle>& pStyle,
                          const CharInfo* pCharInfos);
        // Cuts the line so that "..." fits before the box's right edge; TextResult_Error when
        // no item can take it (the line then has none left).
        int AddEllipsis(const UpdateArg& arg, const CharInfo* pCharInfos);
        // The frame's size and the ascender again from the items.
        void UpdateFrame(const CharInfo* pCharInfos);

        // The graphics pass: pictures for the items within graphFrame, none for the others.
        // The first failing rasteriser or graphics result, else 0.
        int UpdateGraphics(const UpdateArg& arg, const math::v4& graphFrame, const char16_t* pChars,
                           const CharInfo* pCharInfos,
                           const common::SharedPtr<TextGraphics>& pGraph);
        // Forgets every item's picture; 0.
        int ClearGraphics();
        // Moves the picture of item `index` by pos from its laid-out place; 0.
        int SetGraphicsItemPos(uint32_t index, const math::v2& pos, const CharInfo* pCharInfos,
                               const common::SharedPtr<TextGraphics>& pGraph);
        // Frame, ascender, first character and length from the first item's start to the last
        // item's end (0 and 0 without items); 0.
        int GetLineInfo(TextLayoutLineInfo& lineInfoOut) const;
        int GetFrame(math::v4& frameOut) const;
        int SetFrame(const math::v4& frame);
        uint32_t FirstIndex() const;
        uint32_t EndIndex() const;

        math::v4 m_frame;                    // x, y of the top left, width, height
        float m_ascender = 0;                // where the items' baselines meet, below the top
        std::vector<ItemInfo*> m_itemInfos;  // owned, in text order

    private:
        void Append(ItemInfo* item, const CharInfo* pCharInfos);
        // Where an item's picture goes: the baselines of all items of a line meet.
        math::v4 ItemRect(const ItemInfo& item, const CharInfo* pCharInfos) const;
    };

    static constexpr float c_graphFrameMarginX = 64.0f;
    static constexpr float c_graphFrameMarginY = 64.0f;

    explicit TextLayout(const common::SharedPtr<TextGraphics>& pGraph);
    TextLayout(const TextStyle& style, const common::SharedPtr<TextGraphics>& pGraph);
    TextLayout(const AttributedString& attrStr, const common::SharedPtr<TextGraphics>& pGraph);
    virtual ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The new state bits, or TextResult_InvalidArg when attr is not of the value's type.
    int SetLayoutAttribute(TextLayoutAttribute attr, int val);
    int SetLayoutAttribute(TextLayoutAttribute attr, float val);
    int SetLayoutAttribute(TextLayoutAttribute attr, const math::v2& val);
    int SetLayoutAttribute(TextLayoutAttribute attr, bool val);
    int GetLayoutAttribute(TextLayoutAttribute attr, int& valOut) const;
    int GetLayoutAttribute(TextLayoutAttribute attr, float& valOut) const;
    int GetLayoutAttribute(TextLayoutAttribute attr, math::v2& valOut) const;
    int GetLayoutAttribute(TextLayoutAttribute attr, bool& valOut) const;

    int SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, int val);
    int SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, float val);
    int SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                          const math::v4& val);
    int SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, bool val);
    int SetStyle(uint32_t index, uint32_t len, const TextStyle& style);
    template <typename T>
    int GetStyleAttribute(TextStyleAttribute attr, uint32_t index, T& valOut) const {
        return m_attrStr.GetStyleAttribute(attr, index, valOut);
    }
    int GetStyle(uint32_t index, TextStyle& styleOut) const {
        return m_attrStr.GetStyle(index, styleOut);
    }

    int SetString(const wstring& str);
    int ReplaceString(uint32_t index, uint32_t len, const wstring& str);
    int SetAttributedString(const AttributedString& attrStr);
    int GetString(wstring& strOut) const { return m_attrStr.GetString(strOut); }
    int GetLength(uint32_t& lenOut) const { return m_attrStr.GetLength(lenOut); }
    int GetAttributedString(AttributedString& attrStrOut) const {
        attrStrOut = m_attrStr;
        return 0;
    }

    // Only while the layout is idle apart from Invalid bits; else TextResult_NotReady.
    int SetFontRasterizer(const common::SharedPtr<FontRasterizer>& pFontRas);
    int SetEmojiRasterizer(const common::SharedPtr<FontRasterizer>& pEmojiRas);
    int SetSurfaceCache(const common::SharedPtr<TextSurfaceCache>& pSurfCache);
    int GetFontRasterizer(common::SharedPtr<FontRasterizer>& out) const;
    int GetEmojiRasterizer(common::SharedPtr<FontRasterizer>& out) const;
    int GetSurfaceCache(common::SharedPtr<TextSurfaceCache>& out) const;

    // The state is changed atomically: the owner's setters and the text queue and thread
    // change it on different threads under different locks.
    int GetState(int& stateOut) const;
    int SetState(int state);
    int ClearState(int state);
    int Invalidate();

    // Caret, selection and hit tests over the line records of the last update. Calls that
    // need the geometry answer TextResult_NotReady while it is invalid or being computed.
    // The index limited to the caret's movable range.
    uint32_t RoundCaretIndex(uint32_t index) const;
    int SetCaretIndex(uint32_t index);
    int GetCaretIndex(uint32_t& indexOut) const;
    int SetCaretMovableRange(uint32_t index, uint32_t len);
    int GetCaretMovableRange(uint32_t& indexOut, uint32_t& lenOut) const;
    int SetSelectionRange(uint32_t index, uint32_t len);
    int GetSelectionRange(uint32_t& indexOut, uint32_t& lenOut) const;
    uint32_t HitTestLine(float y) const;
    uint32_t HitTestChar(uint32_t line, float x, bool checkLineEnd) const;
    int HitTestChar(const math::v2& pos, uint32_t& indexOut) const;
    int GetNextUpHit(uint32_t index, uint32_t& nextIndexOut) const;
    int GetNextDownHit(uint32_t index, uint32_t& nextIndexOut) const;
    int GetNextLeftHit(uint32_t index, uint32_t& nextIndexOut) const;
    int GetNextRightHit(uint32_t index, uint32_t& nextIndexOut) const;
    int MoveCaretUp();
    int MoveCaretDown();
    int MoveCaretLeft();
    int MoveCaretRight();
    int SetCaretPos(const math::v2& pos);
    int SetSelectionPos(const math::v2& startPos, const math::v2& endPos);
    static constexpr char16_t c_breakChar = 0x000A;
    static constexpr char16_t c_nullChar = 0x0000;
    static constexpr char16_t c_maskChar = 0x002A;
    static constexpr char16_t c_ellipsisChar = 0x002E;
    static constexpr uint32_t c_ellipsisLen = 3;
    static constexpr float c_maxItemWidth = 512.0f;

    // The text thread's work on the layout: the passes its Invalid bits ask for, on a private
    // copy of the attributes and the text; the layout's own rasterisers and cache win.
    int Update(FontRasterizer* pFontRas, FontRasterizer* pEmojiRas, TextSurfaceCache* pSurfCache);
    // Measures the characters, breaks them into lines and groups them into items.
    int UpdateLayout(const UpdateArg& arg);
    static int GetMetrics(const UpdateArg& arg, char16_t code, float x, bool mask,
                          const FontInfo& info, FontMetrics& metricsOut, bool& emojiOut);
    // A line may end after `code` / begin with `code`.
    static bool IsLineBreak(const UpdateArg& arg, char16_t code);
    static bool IsLineHead(const UpdateArg& arg, char16_t code);
    static bool SearchChar(char16_t code, const char16_t* pChars, uint32_t size);

    // The geometry pass places the lines in the box by the alignments; the graphics pass gives
    // the items within the visible frame (widened by the margins) their pictures. 0, or
    // TextResult_Aborted when the owner withdrew the layout.
    int UpdateGeometry(const UpdateArg& arg);
    int UpdateGraphics(const UpdateArg& arg);
    // Queries of the last update, for the owner's thread; TextResult_NotReady while the data
    // they need is invalid or being recomputed.
    int GetBounds(math::v2& boundsOut) const;
    int GetLineCount(uint32_t& countOut) const;
    int GetCharInfo(uint32_t index, TextLayoutCharInfo& charInfoOut) const;
    int GetLineInfo(uint32_t line, TextLayoutLineInfo& lineInfoOut) const;
    // Moves one character's picture by pos from its laid-out place (CharPrimitive only).
    int SetCharPos(uint32_t index, const math::v2& pos);

    // Hand caret and selection to the text graphics; 0.
    int UpdateCaret();
    int UpdateSelection();
    // Invalidates as a change of the box does: 7 with WordWrap or Ellipsis, else 6.
    int UpdateSize();

    Attribute m_attr;
    AttributedString m_attrStr;
    common::SharedPtr<TextGraphics> m_pGraph;
    common::SharedPtr<FontRasterizer> m_pFontRas;
    common::SharedPtr<FontRasterizer> m_pEmojiRas;
    common::SharedPtr<TextSurfaceCache> m_pSurfCache;
    uint32_t m_caretIndex = 0;
    uint32_t m_caretMoveIndex = 0;
    uint32_t m_caretMoveLen = 0;
    uint32_t m_selectIndex = 0;
    uint32_t m_selectLen = 0;
    float m_width = 0;
    float m_height = 0;
    std::atomic<int16_t> m_state{TextLayoutState_Invalid};
    CharInfo* m_charInfos = nullptr;
    uint32_t m_charInfosSize = 0;
    std::vector<LineInfo*> m_lineInfos;
    mutable thread::Mutex m_mutex{"KivQuvTextLayoutMutex"};

private:
    int AddState(int bits) { return m_state.fetch_or(int16_t(bits)) | bits; }
    int State() const { return m_state.load(); }
    bool Busy() const { return (State() & ~TextLayoutState_Invalid) != 0; }
    int BoxInvalidBits() const;
    void UpdateVisiblePos();
    void UpdateVisibleSize();
    int AfterStyleChange(int result);
    bool GeometryValid() const {
        return (State() & (TextLayoutState_InvalidGeometry | TextLayoutState_UpdatingGeometry)) ==
               0;
    }
    uint32_t LineFirstIndex(uint32_t line) const;
    uint32_t LineEndIndex(uint32_t line) const;
    // The line of a caret index, or false when the index or its line does not exist.
    bool LineOf(uint32_t index, uint32_t& lineOut) const;
    math::v2 CharPoint(uint32_t index) const;
    // The layout pass's pieces (Update's private work on the records).
    int CharStep(const UpdateArg& arg, struct LayoutCursor& cur, const char16_t* pChars);
    int AddItemInfo(const UpdateArg& arg, uint32_t line, float y, float lineHeight,
                    float leftBearing, const FontMetrics& metrics, uint32_t index, uint32_t len,
                    const common::SharedPtr<TextStyle>& pStyle, bool emoji);
    int FindBreakLine(const UpdateArg& arg, uint32_t line, float& lineHeight, uint32_t& index,
                      uint32_t& len, const char16_t* pChars,
                      const common::SharedPtr<TextStyle>& pStyle);
    static bool IsBreakBetween(const UpdateArg& arg, char16_t a, char16_t b) {
        return IsLineBreak(arg, a) && IsLineHead(arg, b);
    }
    int CreateCharInfo(uint32_t len);
    void DeleteCharInfo();
    void DeleteLineInfo();
    bool Aborted() const { return (State() & TextLayoutState_Abort) != 0; }
    using NextHit = int (TextLayout::*)(uint32_t, uint32_t&) const;
    int MoveCaret(NextHit next);
};

}  // namespace quv::graph

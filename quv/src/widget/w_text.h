// The label widget: one text draw object inside four margins, an optional background plane,
// placement by text lines, selection by touch, a looping automatic scroll of a text that does not
// fit, per-character animation, and forwarding of the text object's layout, caret and selection
// calls for the widgets built on it.
#pragma once

#include <cstdint>

#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"
#include "widget/core/widget.h"

namespace quv::ui {

class TextCharAnimListener;

class Text : public Widget {
public:
    using TextLayoutAttribute = graph::TextLayoutAttribute;
    using TextStyleAttribute = graph::TextStyleAttribute;

    // Framework result codes of the widget.
    static constexpr int32_t kNothingToDo = int32_t(0x80AF0020);
    static constexpr int32_t kNotThisTouch = int32_t(0x80AF0021);
    static constexpr int32_t kNoTextObject = int32_t(0x80AF0022);
    static constexpr int32_t kMissingListener = int32_t(0x80AF008F);

    enum : int32_t { OBJ_TEXT = 0, OBJ_PLANE = 1, OBJ_TEXT_END = 2 };
    enum : int32_t {
        CB_TEXT_SELECTION_BEGIN = 0x10000000,
        CB_TEXT_SELECTION_END = 0x10000001,
        CB_TEXT_SELECTION_POS_CHANGED = 0x10000002,
        CB_TEXT_END = 0x10000003,
    };
    // Placement by the text lines; the anchor list starts one higher than the other two.
    enum : uint32_t {
        ALIGN_TEXT_CENTER = 4,
        ALIGN_BOTTOM_BASELINE = 5,
        ALIGN_TOP_BASELINE = 6,
        ALIGN_TEXT_END = 7,
        ORIGIN_TEXT_CENTER = 4,
        ORIGIN_BOTTOM_BASELINE = 5,
        ORIGIN_TOP_BASELINE = 6,
        ORIGIN_TEXT_END = 7,
        ANCHOR_TEXT_CENTER = 5,
        ANCHOR_BOTTOM_BASELINE = 6,
        ANCHOR_TOP_BASELINE = 7,
        ANCHOR_TEXT_END = 8,
    };
    enum ScrollType : uint32_t { SCROLL_TYPE_HORIZONTAL = 1, SCROLL_TYPE_VERTICAL = 2 };
    enum CharAnimType : uint32_t { CHAR_ANIM_TYPE_WAVE = 1, CHAR_ANIM_TYPE_CUSTOM = 2 };
    enum : uint32_t {
        ANIM_AUTO_SCROLL = 0x1000C,
        ANIM_CHAR_ANIM = 0x1000D,
        ANIM_CARET_SCROLL = 0x1000E,
        ANIM_CARET_BLINK = 0x1000F,
        ANIM_TEXT_END = 0x10010,
    };

    // The margins between the widget's box and the text area, in pixels; compared bytewise.
    struct StyleVars {
        float top_margin;
        float bottom_margin;
        float left_margin;
        float right_margin;
    };

    static const StyleVars c_initStyleVars;
    static constexpr float c_floatInfinity = 10000.0f;
    static constexpr float c_autoScrollIdleMsec = 1000.0f;
    static constexpr float c_autoScrollAlphaMsec = 2000.0f;
    static constexpr float c_autoScrollPosMsecPerPix = 33.0f;
    static constexpr float c_charAnimWaveMsec = 1000.0f;
    static constexpr float c_caretScrollPosMsec = 100.0f;
    static constexpr float c_caretBlinkIdleMsec = 500.0f;
    static constexpr float c_caretBlinkFadeMsec = 100.0f;

    Text(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    // Text content and style. The setters that may need a new layout send the widget back to
    // preparing and answer 0 when the text object asks for one.
    using Widget::GetString;
    using Widget::SetString;
    using Widget::SetTexture;
    int32_t SetString(const wstring& str, int32_t index) override;
    int32_t GetString(wstring& out, int32_t index) override;
    virtual int32_t ReplaceString(uint32_t index, uint32_t len, const wstring& str);
    int32_t SetAttributedString(const graph::AttributedString& str);
    int32_t GetAttributedString(graph::AttributedString& out);
    int32_t SetStyle(uint32_t index, uint32_t len, const graph::TextStyle& style);
    int32_t GetStyle(uint32_t index, graph::TextStyle& out);
    int32_t SetLayoutAttribute(TextLayoutAttribute attr, int32_t value);
    int32_t SetLayoutAttribute(TextLayoutAttribute attr, float value);
    int32_t SetLayoutAttribute(TextLayoutAttribute attr, const math::v2& value);
    int32_t SetLayoutAttribute(TextLayoutAttribute attr, bool value);
    int32_t GetLayoutAttribute(TextLayoutAttribute attr, int32_t& out);
    int32_t GetLayoutAttribute(TextLayoutAttribute attr, float& out);
    int32_t GetLayoutAttribute(TextLayoutAttribute attr, math::v2& out);
    int32_t GetLayoutAttribute(TextLayoutAttribute attr, bool& out);
    int32_t SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, int32_t value);
    int32_t SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, float value);
    int32_t SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                              const math::v4& value);
    int32_t SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, bool value);
    int32_t GetStyleAttribute(TextStyleAttribute attr, uint32_t index, int32_t& out);
    int32_t GetStyleAttribute(TextStyleAttribute attr, uint32_t index, float& out);
    int32_t GetStyleAttribute(TextStyleAttribute attr, uint32_t index, math::v4& out);
    int32_t GetStyleAttribute(TextStyleAttribute attr, uint32_t index, bool& out);
    int32_t Invalidate();
    int32_t SetFontRasterizer(const graph::FontRasterizerPtr& rasterizer);
    int32_t GetFontRasterizer(graph::FontRasterizerPtr& out);
    int32_t SetEmojiRasterizer(const graph::FontRasterizerPtr& rasterizer);
    int32_t GetEmojiRasterizer(graph::FontRasterizerPtr& out);
    int32_t SetSurfaceCache(const graph::TextSurfaceCachePtr& cache);
    int32_t GetSurfaceCache(graph::TextSurfaceCachePtr& out);

    // Layout queries.
    int32_t GetLength(uint32_t& len);
    int32_t GetBounds(math::v2& out);
    int32_t GetLineCount(uint32_t& out);
    int32_t GetCharInfo(uint32_t index, graph::TextLayoutCharInfo& out);
    int32_t GetLineInfo(uint32_t line, graph::TextLayoutLineInfo& out);
    int32_t GetNextUpHit(uint32_t index, uint32_t& next);
    int32_t GetNextDownHit(uint32_t index, uint32_t& next);
    int32_t GetNextLeftHit(uint32_t index, uint32_t& next);
    int32_t GetNextRightHit(uint32_t index, uint32_t& next);
    int32_t HitTestChar(const math::v2& pos, uint32_t& index);
    // One character's offset from its laid-out place (drawn only with character primitives).
    int32_t SetCharPos(uint32_t index, const math::v2& offset);

    // Caret and selection; positions are layout positions.
    virtual int32_t MoveCaretUp();
    virtual int32_t MoveCaretDown();
    virtual int32_t MoveCaretLeft();
    virtual int32_t MoveCaretRight();
    virtual int32_t SetCaretPos(const math::v2& pos);
    // Raises CB_TEXT_SELECTION_POS_CHANGED when the text object takes the selection.
    virtual int32_t SetSelectionPos(const math::v2& start, const math::v2& end);
    virtual int32_t SetCaretIndex(uint32_t index);
    int32_t GetCaretIndex(uint32_t& index);
    int32_t SetCaretMovableRange(uint32_t index, uint32_t len);
    int32_t GetCaretMovableRange(uint32_t& index, uint32_t& len);
    virtual int32_t SetSelectionRange(uint32_t index, uint32_t len);
    int32_t GetSelectionRange(uint32_t& index, uint32_t& len);
    virtual int32_t SetCaretVisible(bool visible);
    int32_t GetCaretVisible(bool& out);
    int32_t SetCaretColor(const math::v4& color);
    int32_t GetCaretColor(math::v4& out);
    int32_t SetSelectionColor(const math::v4& color);
    int32_t GetSelectionColor(math::v4& out);
    // On: the widget catches touches and turns a drag into a selection; off: touches pass.
    virtual int32_t SetSelectionMode(bool on);
    int32_t GetSelectionMode(bool& out) const {
        out = m_selectMode;
        return 0;
    }

    // Margins and background.
    int32_t SetStyleVars(const StyleVars& vars);
    int32_t GetStyleVars(StyleVars& out) const {
        out = m_styleVars;
        return 0;
    }
    // kNothingToDo when the plane exists already; the plane lives as long as the widget.
    int32_t CreatePlaneObj();
    // Textures the background plane, creating it for a surface; `obj` is not looked at.
    int32_t SetTexture(const graph::SurfacePtr& surf, int32_t obj, uint32_t index) override;

    // Automatic scrolling of a text that does not fit its window.
    int32_t StartAutoScroll(ScrollType type);
    int32_t StopAutoScroll();

    // Character animation: the range is (first index, length), (0, 0) the whole text. A
    // custom (or any other) type takes `listener`, which the widget then owns.
    int32_t StartCharAnim(uint32_t index, uint32_t len, CharAnimType type,
                          TextCharAnimListener* listener);
    int32_t StopCharAnim();

    uint32_t CheckState() override;
    uint32_t ChangeState(uint32_t state, int32_t ev_type) override;
    void UpdateSize() override;
    void UpdateAdjustSize() override;
    void OnDraw(graph::DrawInfo& info) override;
    int32_t HandleTouchEvent(Event* e) override;

    graph::TextObj* GetTextObj() const { return m_pTextObj; }
    graph::PlaneObj* GetPlaneObj() const { return m_pPlaneObj; }
    // True when the text object is laid out and has no changes waiting for a layout.
    bool IsTextSettled() const {
        return m_pTextObj && !m_pTextObj->IsPrepare() && !m_pTextObj->IsDirty();
    }

protected:
    ~Text() override;

    math::v4 calc_align_offset(const math::v4& size, const math::v4& aoffs, uint32_t ax,
                               uint32_t ay, uint32_t az) override;
    math::v4 calc_origin_offset(const math::v4& size, const math::v4& aoffs, uint32_t ax,
                                uint32_t ay, uint32_t az) override;
    math::v4 calc_anchor_offset(const math::v4& size, const math::v4& aoffs, uint32_t ax,
                                uint32_t ay, uint32_t az) override;

    // Touch: accepted presses, moves and releases of slot 0, and the selection steps (`pos` in
    // text-area coordinates).
    virtual int32_t HandleTouchPress(Event* e);
    virtual int32_t HandleTouchMove(Event* e);
    virtual int32_t HandleTouchRelease(Event* e);
    virtual int32_t BeginTouch(const math::v2& pos);
    virtual int32_t UpdateTouch(const math::v2& pos);
    virtual int32_t EndTouch();
    int32_t GetTouchPos(math::v2& pos);

    // The text area: its position in the layout, the size of the whole text and of the window.
    virtual int32_t SetVisiblePos(const math::v2& pos);
    virtual int32_t AdjustSize();
    int32_t GetLayoutSize(math::v2& out);
    int32_t GetVisibleSize(math::v2& out);

    int32_t SetAutoScroll();
    int32_t KillAutoScroll();
    static void OnAutoScrollPos(Timer* t, AnimListener* l, void* widget, void*, void*);
    static void OnAutoScrollAlpha(Timer* t, AnimListener* l, void* widget, void*, void*);
    // The alpha of the text object's own colour; the plane keeps its colour.
    int32_t SetAlpha(float a);
    int32_t DisableEllipsis();
    int32_t EnableEllipsis();

    int32_t SetCharAnim();
    int32_t KillCharAnim();

    // The two forwarding shapes: a result asking for a new layout sends the widget to
    // preparing and becomes 0; every other result is passed on.
    int32_t Relayout(int32_t result);
    // Raises a selection callback as a dispatched forward command event.
    void RaiseCallback(int32_t id);

    graph::PlaneObj* m_pPlaneObj = nullptr;
    graph::TextObj* m_pTextObj = nullptr;
    StyleVars m_styleVars = c_initStyleVars;
    bool m_touching = false;
    math::v2 m_touchStartPos{0, 0};
    bool m_selectMode = false;
    bool m_ellipsis = false;
    uint32_t m_scrollType = 0;
    math::v2 m_scrollSrcPos{0, 0};
    math::v2 m_scrollDstPos{0, 0};
    uint32_t m_charAnimType = 0;
    TextCharAnimListener* m_pCharAnimListener = nullptr;

    static const char* const m_widget_type;

    friend class TextParam;
    friend class TextStyleParam;

private:
    // Appends an object to the draw parts, which own it.
    void AppendPart(graph::DrawObj* obj);
    // The line-based y of a placement mode (the text list of the align, origin or anchor
    // modes, whose first value is `first`), or the widget's own result.
    math::v4 LinePlacement(const math::v4& base, const math::v4& size, uint32_t ay, uint32_t first);
};

// A character animation's listener: ticks its timer on the widget's ANIM_CHAR_ANIM queue and
// calls its callback; the range (0, 0) reads as the whole text.
class TextCharAnimListener : public AnimListener {
public:
    TextCharAnimListener(Timer* timer, Widget* widget, AnimCB cb_anim, void* data);
    ~TextCharAnimListener() override = default;

    int32_t SetRange(uint32_t index, uint32_t len);
    int32_t GetRange(uint32_t& index, uint32_t& len) const;

    int32_t m_index = 0;
    int32_t m_len = 0;
};

}  // namespace quv::ui

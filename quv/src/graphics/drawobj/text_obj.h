// The text draw object: owns a text layout and the GPU glyph list it fills, forwards layout,
// style, string, caret, selection and hit-test calls to them, tracks a pending layout and
// queues it for the text thread once per frame.
#pragma once

#include "graphics/drawobj/drawobj.h"
#include "graphics/text/attributed_string.h"
#include "graphics/text/text_graphics.h"
#include "graphics/text/text_layout.h"

namespace quv::graph {

class FontRasterizer;
class TextSurfaceCache;

using TextGraphicsPtr = quv::common::SharedPtr<TextGraphics>;
using TextLayoutPtr = quv::common::SharedPtr<TextLayout>;
using FontRasterizerPtr = quv::common::SharedPtr<FontRasterizer>;
using TextSurfaceCachePtr = quv::common::SharedPtr<TextSurfaceCache>;

class TextObj : public DrawObj {
public:
    // Answer of every forwarding call when the layout (or the glyph list) is missing.
    static constexpr int32_t kNoTextObject = int32_t(0x80AF0022);

    explicit TextObj(const DrawStyle& style = DEFAULT_TEXTOBJ_DRAW_STYLE);
    ~TextObj() override;

    bool IsInherit(const char* type) const override {
        return type == m_drawobj_type || DrawObj::IsInherit(type);
    }
    const char* GetDrawObjType() const override { return m_drawobj_type; }
    static const char* DrawObjType() { return m_drawobj_type; }

    void OnDraw(const quv::math::matrix& world, const quv::math::v4& color,
                DrawInfo& info) override;
    void Draw(const quv::math::matrix& world, const quv::math::v4& color, Light* light) override;
    // Also the layout's visible size; restarts the dirty counter even for an unchanged size.
    void SetSize(quv::math::v3 size) override;
    // Installs the glyphs of a finished layout and clears the pending flag.
    void Update() override;
    // Hands the layout to the text queue, then counts the dirty frame down.
    void UpdatePost(const quv::math::matrix& world) override;

    // Setters: the layout's state bits, or its error; a result with InvalidGeometry marks the
    // layout pending.
    int32_t SetLayoutAttribute(TextLayoutAttribute attr, int32_t value);
    int32_t SetLayoutAttribute(TextLayoutAttribute attr, float value);
    int32_t SetLayoutAttribute(TextLayoutAttribute attr, const quv::math::v2& value);
    int32_t SetLayoutAttribute(TextLayoutAttribute attr, bool value);
    int32_t SetStyleAttribute(TextStyleAttribute attr, uint32_t start, uint32_t length,
                              int32_t value);
    int32_t SetStyleAttribute(TextStyleAttribute attr, uint32_t start, uint32_t length,
                              float value);
    int32_t SetStyleAttribute(TextStyleAttribute attr, uint32_t start, uint32_t length,
                              const quv::math::v4& value);
    int32_t SetStyleAttribute(TextStyleAttribute attr, uint32_t start, uint32_t length, bool value);
    int32_t SetStyle(uint32_t start, uint32_t length, const TextStyle& style);
    int32_t SetString(const quv::wstring& str);
    int32_t ReplaceString(uint32_t start, uint32_t length, const quv::wstring& str);
    int32_t SetAttributedString(const AttributedString& str);
    int32_t Invalidate();

    int32_t GetLayoutAttribute(TextLayoutAttribute attr, int32_t& out) const;
    int32_t GetLayoutAttribute(TextLayoutAttribute attr, float& out) const;
    int32_t GetLayoutAttribute(TextLayoutAttribute attr, quv::math::v2& out) const;
    int32_t GetLayoutAttribute(TextLayoutAttribute attr, bool& out) const;
    int32_t GetStyleAttribute(TextStyleAttribute attr, uint32_t index, int32_t& out) const;
    int32_t GetStyleAttribute(TextStyleAttribute attr, uint32_t index, float& out) const;
    int32_t GetStyleAttribute(TextStyleAttribute attr, uint32_t index, quv::math::v4& out) const;
    int32_t GetStyleAttribute(TextStyleAttribute attr, uint32_t index, bool& out) const;
    int32_t GetStyle(uint32_t index, TextStyle& out) const;
    int32_t GetString(quv::wstring& out) const;
    int32_t GetLength(uint32_t& out) const;
    int32_t GetAttributedString(AttributedString& out) const;
    int32_t GetBounds(quv::math::v2& out) const;
    int32_t GetLineCount(uint32_t& out) const;
    int32_t SetCharPos(uint32_t index, const quv::math::v2& pos);
    int32_t GetCharInfo(uint32_t index, TextLayoutCharInfo& out) const;
    int32_t GetLineInfo(uint32_t line, TextLayoutLineInfo& out) const;
    int32_t GetNextUpHit(uint32_t index, uint32_t& next) const;
    int32_t GetNextDownHit(uint32_t index, uint32_t& next) const;
    int32_t GetNextLeftHit(uint32_t index, uint32_t& next) const;
    int32_t GetNextRightHit(uint32_t index, uint32_t& next) const;
    int32_t HitTestChar(const quv::math::v2& pos, uint32_t& index) const;
    int32_t MoveCaretUp();
    int32_t MoveCaretDown();
    int32_t MoveCaretLeft();
    int32_t MoveCaretRight();
    int32_t SetCaretPos(const quv::math::v2& pos);
    int32_t SetSelectionPos(const quv::math::v2& start, const quv::math::v2& end);
    int32_t SetCaretIndex(uint32_t index);
    int32_t GetCaretIndex(uint32_t& index) const;
    int32_t SetCaretMovableRange(uint32_t index, uint32_t length);
    int32_t GetCaretMovableRange(uint32_t& index, uint32_t& length) const;
    int32_t SetSelectionRange(uint32_t index, uint32_t length);
    int32_t GetSelectionRange(uint32_t& index, uint32_t& length) const;
    int32_t SetFontRasterizer(const FontRasterizerPtr& rasterizer);
    int32_t GetFontRasterizer(FontRasterizerPtr& out) const;
    int32_t SetEmojiRasterizer(const FontRasterizerPtr& rasterizer);
    int32_t GetEmojiRasterizer(FontRasterizerPtr& out) const;
    int32_t SetSurfaceCache(const TextSurfaceCachePtr& cache);
    int32_t GetSurfaceCache(TextSurfaceCachePtr& out) const;

    int32_t SetCaretVisible(bool visible);
    int32_t GetCaretVisible(bool& out) const;
    int32_t SetCaretColor(const quv::math::v4& color);
    int32_t GetCaretColor(quv::math::v4& out) const;
    int32_t SetSelectionColor(const quv::math::v4& color);
    int32_t GetSelectionColor(quv::math::v4& out) const;

protected:
    // A result with InvalidGeometry sets the pending flag (restarting the dirty counter when
    // it was clear); the result is passed on.
    int32_t Pending(int32_t result);

    TextGraphicsPtr m_pGraph;
    TextLayoutPtr m_pLayout;

private:
    static const char* const m_drawobj_type;
};

}  // namespace quv::graph

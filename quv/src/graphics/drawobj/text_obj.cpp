// Text objects: construction around a new layout and glyph list, the pending-layout rule,
// forwarding to the text system, the per-frame queueing and drawing.
#include "graphics/drawobj/text_obj.h"

#include <new>

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/text/text_graphics_arl.h"
#include "graphics/text/text_queue.h"
#include "graphics/text/text_util.h"

namespace quv::graph {

// A text object pairs a glyph list with a layout built on it. Text and style setters go to the
// layout through Pending, which sets m_prepare when the geometry has become invalid. UpdatePost
// hands the layout to the text queue, and a later Update, once both geometry bits are clear,
// refreshes the glyph list and clears m_prepare. OnDraw registers the object and Draw has the
// glyph list draw itself. Both pointers can stay null after a failed allocation, so every use
// tests them first. IsInherit compares this type string by address, not by its characters.
const char* const TextObj::m_drawobj_type = "TextObj";

// The glyph list comes first because the layout is constructed with it. If the glyph list cannot
// be allocated, there is no layout either. If only the layout fails, the caret and selection
// colour calls still reach the glyph list while the layout calls answer kNoTextObject.
TextObj::TextObj(const DrawStyle& style) : DrawObj(style) {
    TextGraphics* graph = new (std::nothrow) TextGraphicsArl;
    if (!graph) return;
    m_pGraph = TextGraphicsPtr(graph);
    TextLayout* layout = new (std::nothrow) TextLayout(m_pGraph);
    if (layout) m_pLayout = TextLayoutPtr(layout);
}

TextObj::~TextObj() {
    if (m_pLayout) {
        // UpdatePost may have queued this layout, so it is taken out of the queue before the
        // object gives up its reference. There may be no queue at all.
        if (TextQueue* queue = textutil::GetQueue()) queue->RemoveLayout(m_pLayout);
    }
    // The layout was built on the glyph list, so its reference goes first.
    m_pLayout.reset();
    m_pGraph.reset();
}

int32_t TextObj::Pending(int32_t result) {
    // Errors are negative, kNoTextObject included, and their bits could match the flag by chance,
    // so only a positive result is read as state bits. The m_prepare test lets a run of setters
    // restart the dirty counter once rather than at each call.
    if (result > 0 && (result & TextLayoutState_InvalidGeometry) && !m_prepare) SetPrepare(true);
    return result;
}

void TextObj::SetSize(quv::math::v3 size) {
    // The base class takes the size even when there is no layout. The layout is two-dimensional
    // and gets only x and y: a size of (200, 50, 7) gives a visible size of (200, 50).
    DrawObj::SetSize(size);
    if (m_pLayout)
        Pending(m_pLayout->SetLayoutAttribute(TextLayoutAttribute_VisibleSize,
                                              quv::math::v2(size.x(), size.y())));
}

void TextObj::Update() {
    if (!m_pLayout) return;
    int state = 0;
    m_pLayout->GetState(state);
    // With either bit set the geometry is not ready yet. Returning here keeps m_prepare set and
    // leaves the glyph list as it was, so a later call tries again.
    if (state & (TextLayoutState_InvalidGeometry | TextLayoutState_UpdatingGeometry)) return;
    if (m_pGraph) m_pGraph->Update();
    m_prepare = false;
}

void TextObj::UpdatePost(const quv::math::matrix& world) {
    if (m_pLayout) {
        // The layout is offered on each call, pending or not, as m_prepare is not consulted here.
        // Without a queue the base class step below still runs.
        if (TextQueue* queue = textutil::GetQueue()) queue->AddLayout(m_pLayout);
    }
    DrawObj::UpdatePost(world);
}

void TextObj::OnDraw(const quv::math::matrix& world, const quv::math::v4& color, DrawInfo& info) {
    quv::math::v4 call_color;
    // Drawable can refuse the draw. Otherwise call_color, which it is given to fill, is registered
    // in place of the incoming colour.
    if (!Drawable(color, call_color)) return;
    Register(world, call_color, info);
}

void TextObj::Draw(const quv::math::matrix& world, const quv::math::v4& color, Light* light) {
    // Only the glyph list is needed to draw; the layout is not consulted here.
    if (!m_pGraph) return;
    BindDrawStyle();
    // A style without lighting drops the light, so the glyph list receives null whatever the
    // caller passed.
    if (m_draw_style.lighting == 0) light = nullptr;
    // Glyph positions come from the layout in the object's units: no scale, no rotation.
    const quv::math::matrix model = world * quv::math::matrix::Translation(m_pos);
    m_pGraph->Draw(model, color, light, m_material.get(), m_shader.get());
}

// Forwarding: the layout's (or glyph list's) answer, or kNoTextObject without one.
#define TEXTOBJ_LAYOUT(call) return m_pLayout ? int32_t(m_pLayout->call) : kNoTextObject
// Each of these macros holds the whole return statement and pastes its argument after the arrow,
// so the argument types select the overload. This one is for calls that can invalidate the
// geometry, and the state bits pass through Pending on their way back.
#define TEXTOBJ_PENDING(call) return m_pLayout ? Pending(m_pLayout->call) : kNoTextObject
// Calls to the glyph list bypass Pending: a change of caret or selection look does not mark the
// layout pending.
#define TEXTOBJ_GRAPH(call) return m_pGraph ? int32_t(m_pGraph->call) : kNoTextObject

int32_t TextObj::SetLayoutAttribute(TextLayoutAttribute attr, int32_t value) {
    // The cast gives an exact match for an int overload on toolchains where int32_t is another
    // type, such as long. Uncast, such a value would convert equally well to int, float or bool.
    TEXTOBJ_PENDING(SetLayoutAttribute(attr, int(value)));
}
// Callers need a float here: a double such as 1.0 converts equally well to int32_t, float and
// bool, and the call is ambiguous.
int32_t TextObj::SetLayoutAttribute(TextLayoutAttribute attr, float value) {
    TEXTOBJ_PENDING(SetLayoutAttribute(attr, value));
}
int32_t TextObj::SetLayoutAttribute(TextLayoutAttribute attr, const quv::math::v2& value) {
    TEXTOBJ_PENDING(SetLayoutAttribute(attr, value));
}
int32_t TextObj::SetLayoutAttribute(TextLayoutAttribute attr, bool value) {
    TEXTOBJ_PENDING(SetLayoutAttribute(attr, value));
}
// The range is passed on unchecked in all the style setters, so how a start or length beyond the
// text is treated is up to the layout.
int32_t TextObj::SetStyleAttribute(TextStyleAttribute attr, uint32_t start, uint32_t length,
                                   int32_t value) {
    TEXTOBJ_PENDING(SetStyleAttribute(attr, start, length, int(value)));
}
int32_t TextObj::SetStyleAttribute(TextStyleAttribute attr, uint32_t start, uint32_t length,
                                   float value) {
    TEXTOBJ_PENDING(SetStyleAttribute(attr, start, length, value));
}
int32_t TextObj::SetStyleAttribute(TextStyleAttribute attr, uint32_t start, uint32_t length,
                                   const quv::math::v4& value) {
    TEXTOBJ_PENDING(SetStyleAttribute(attr, start, length, value));
}
int32_t TextObj::SetStyleAttribute(TextStyleAttribute attr, uint32_t start, uint32_t length,
                                   bool value) {
    TEXTOBJ_PENDING(SetStyleAttribute(attr, start, length, value));
}
int32_t TextObj::SetStyle(uint32_t start, uint32_t length, const TextStyle& style) {
    TEXTOBJ_PENDING(SetStyle(start, length, style));
}
int32_t TextObj::SetString(const quv::wstring& str) {
    TEXTOBJ_PENDING(SetString(str));
}
int32_t TextObj::ReplaceString(uint32_t start, uint32_t length, const quv::wstring& str) {
    TEXTOBJ_PENDING(ReplaceString(start, length, str));
}
int32_t TextObj::SetAttributedString(const AttributedString& str) {
    TEXTOBJ_PENDING(SetAttributedString(str));
}
// This takes the Pending route too, so a forced new layout sets m_prepare just as a changed string
// does.
int32_t TextObj::Invalidate() {
    TEXTOBJ_PENDING(Invalidate());
}

// In this and the other getters, out is left untouched when the layout is missing, so callers must
// check the result before reading it.
int32_t TextObj::GetLayoutAttribute(TextLayoutAttribute attr, int32_t& out) const {
    TEXTOBJ_LAYOUT(GetLayoutAttribute(attr, out));
}
int32_t TextObj::GetLayoutAttribute(TextLayoutAttribute attr, float& out) const {
    TEXTOBJ_LAYOUT(GetLayoutAttribute(attr, out));
}
int32_t TextObj::GetLayoutAttribute(TextLayoutAttribute attr, quv::math::v2& out) const {
    TEXTOBJ_LAYOUT(GetLayoutAttribute(attr, out));
}
int32_t TextObj::GetLayoutAttribute(TextLayoutAttribute attr, bool& out) const {
    TEXTOBJ_LAYOUT(GetLayoutAttribute(attr, out));
}
int32_t TextObj::GetStyleAttribute(TextStyleAttribute attr, uint32_t index, int32_t& out) const {
    TEXTOBJ_LAYOUT(GetStyleAttribute(attr, index, out));
}
int32_t TextObj::GetStyleAttribute(TextStyleAttribute attr, uint32_t index, float& out) const {
    TEXTOBJ_LAYOUT(GetStyleAttribute(attr, index, out));
}
int32_t TextObj::GetStyleAttribute(TextStyleAttribute attr, uint32_t index,
                                   quv::math::v4& out) const {
    TEXTOBJ_LAYOUT(GetStyleAttribute(attr, index, out));
}
int32_t TextObj::GetStyleAttribute(TextStyleAttribute attr, uint32_t index, bool& out) const {
    TEXTOBJ_LAYOUT(GetStyleAttribute(attr, index, out));
}
int32_t TextObj::GetStyle(uint32_t index, TextStyle& out) const {
    TEXTOBJ_LAYOUT(GetStyle(index, out));
}
int32_t TextObj::GetString(quv::wstring& out) const {
    TEXTOBJ_LAYOUT(GetString(out));
}
int32_t TextObj::GetLength(uint32_t& out) const {
    TEXTOBJ_LAYOUT(GetLength(out));
}
int32_t TextObj::GetAttributedString(AttributedString& out) const {
    TEXTOBJ_LAYOUT(GetAttributedString(out));
}
int32_t TextObj::GetBounds(quv::math::v2& out) const {
    TEXTOBJ_LAYOUT(GetBounds(out));
}
int32_t TextObj::GetLineCount(uint32_t& out) const {
    TEXTOBJ_LAYOUT(GetLineCount(out));
}
// Unlike the setters above, this one does not go through Pending: the layout's answer is returned
// and m_prepare stays as it is. The same holds for the caret, selection range, rasterizer and
// cache setters below.
int32_t TextObj::SetCharPos(uint32_t index, const quv::math::v2& pos) {
    TEXTOBJ_LAYOUT(SetCharPos(index, pos));
}
int32_t TextObj::GetCharInfo(uint32_t index, TextLayoutCharInfo& out) const {
    TEXTOBJ_LAYOUT(GetCharInfo(index, out));
}
int32_t TextObj::GetLineInfo(uint32_t line, TextLayoutLineInfo& out) const {
    TEXTOBJ_LAYOUT(GetLineInfo(line, out));
}
int32_t TextObj::GetNextUpHit(uint32_t index, uint32_t& next) const {
    TEXTOBJ_LAYOUT(GetNextUpHit(index, next));
}
int32_t TextObj::GetNextDownHit(uint32_t index, uint32_t& next) const {
    TEXTOBJ_LAYOUT(GetNextDownHit(index, next));
}
int32_t TextObj::GetNextLeftHit(uint32_t index, uint32_t& next) const {
    TEXTOBJ_LAYOUT(GetNextLeftHit(index, next));
}
int32_t TextObj::GetNextRightHit(uint32_t index, uint32_t& next) const {
    TEXTOBJ_LAYOUT(GetNextRightHit(index, next));
}
// The position is handed over as given. Neither m_pos nor a world matrix is taken off, so the
// caller must convert a screen point to the layout's own coordinates first.
int32_t TextObj::HitTestChar(const quv::math::v2& pos, uint32_t& index) const {
    TEXTOBJ_LAYOUT(HitTestChar(pos, index));
}
int32_t TextObj::MoveCaretUp() {
    TEXTOBJ_LAYOUT(MoveCaretUp());
}
int32_t TextObj::MoveCaretDown() {
    TEXTOBJ_LAYOUT(MoveCaretDown());
}
int32_t TextObj::MoveCaretLeft() {
    TEXTOBJ_LAYOUT(MoveCaretLeft());
}
int32_t TextObj::MoveCaretRight() {
    TEXTOBJ_LAYOUT(MoveCaretRight());
}
int32_t TextObj::SetCaretPos(const quv::math::v2& pos) {
    TEXTOBJ_LAYOUT(SetCaretPos(pos));
}
int32_t TextObj::SetSelectionPos(const quv::math::v2& start, const quv::math::v2& end) {
    TEXTOBJ_LAYOUT(SetSelectionPos(start, end));
}
int32_t TextObj::SetCaretIndex(uint32_t index) {
    TEXTOBJ_LAYOUT(SetCaretIndex(index));
}
int32_t TextObj::GetCaretIndex(uint32_t& index) const {
    TEXTOBJ_LAYOUT(GetCaretIndex(index));
}
int32_t TextObj::SetCaretMovableRange(uint32_t index, uint32_t length) {
    TEXTOBJ_LAYOUT(SetCaretMovableRange(index, length));
}
int32_t TextObj::GetCaretMovableRange(uint32_t& index, uint32_t& length) const {
    TEXTOBJ_LAYOUT(GetCaretMovableRange(index, length));
}
int32_t TextObj::SetSelectionRange(uint32_t index, uint32_t length) {
    TEXTOBJ_LAYOUT(SetSelectionRange(index, length));
}
int32_t TextObj::GetSelectionRange(uint32_t& index, uint32_t& length) const {
    TEXTOBJ_LAYOUT(GetSelectionRange(index, length));
}
int32_t TextObj::SetFontRasterizer(const FontRasterizerPtr& rasterizer) {
    TEXTOBJ_LAYOUT(SetFontRasterizer(rasterizer));
}
int32_t TextObj::GetFontRasterizer(FontRasterizerPtr& out) const {
    TEXTOBJ_LAYOUT(GetFontRasterizer(out));
}
int32_t TextObj::SetEmojiRasterizer(const FontRasterizerPtr& rasterizer) {
    TEXTOBJ_LAYOUT(SetEmojiRasterizer(rasterizer));
}
int32_t TextObj::GetEmojiRasterizer(FontRasterizerPtr& out) const {
    TEXTOBJ_LAYOUT(GetEmojiRasterizer(out));
}
int32_t TextObj::SetSurfaceCache(const TextSurfaceCachePtr& cache) {
    TEXTOBJ_LAYOUT(SetSurfaceCache(cache));
}
int32_t TextObj::GetSurfaceCache(TextSurfaceCachePtr& out) const {
    TEXTOBJ_LAYOUT(GetSurfaceCache(out));
}

// Caret visibility and the two colours belong to the glyph list, while the caret index and
// selection range above belong to the layout.
int32_t TextObj::SetCaretVisible(bool visible) {
    TEXTOBJ_GRAPH(SetCaretVisible(visible));
}
int32_t TextObj::GetCaretVisible(bool& out) const {
    TEXTOBJ_GRAPH(GetCaretVisible(out));
}
int32_t TextObj::SetCaretColor(const quv::math::v4& color) {
    TEXTOBJ_GRAPH(SetCaretColor(color));
}
int32_t TextObj::GetCaretColor(quv::math::v4& out) const {
    TEXTOBJ_GRAPH(GetCaretColor(out));
}
int32_t TextObj::SetSelectionColor(const quv::math::v4& color) {
    TEXTOBJ_GRAPH(SetSelectionColor(color));
}
int32_t TextObj::GetSelectionColor(quv::math::v4& out) const {
    TEXTOBJ_GRAPH(GetSelectionColor(out));
}

#undef TEXTOBJ_LAYOUT
#undef TEXTOBJ_PENDING
#undef TEXTOBJ_GRAPH

}  // namespace quv::graph

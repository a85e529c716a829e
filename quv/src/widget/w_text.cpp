// The text widget: construction, the forwarding shapes, readiness, margins and sizes, the
// background plane, drawing and placement by text lines.
#include "widget/w_text.h"

#include <cstring>
#include <new>

namespace quv::ui {

using graph::TextLayoutAttribute_AdjustX;
using graph::TextLayoutAttribute_AdjustY;
using graph::TextLayoutAttribute_Size;
using graph::TextLayoutAttribute_VisiblePos;
using graph::TextLayoutAttribute_VisibleSize;
using math::v2;
using math::v3;
using math::v4;

const char* const Text::m_widget_type = "text";
const Text::StyleVars Text::c_initStyleVars = {0.0f, 0.0f, 0.0f, 0.0f};

namespace {
// Every category but focus: a label takes no focus of its own.
constexpr uint32_t kTextEventEnable = EV_KEYCODE | EV_POINT | EV_TOUCH | EV_GESTURE_SINGLE |
                                      EV_GESTURE_MULTI | EV_ANALOG | EV_STATE | EV_SYSTEM |
                                      EV_TIMER | EV_COMMAND;
constexpr uint32_t kAdjustSizeNotify = Widget::LAYOUT_NOTIFY_ALL | Widget::LAYOUT_FACTOR_SIZE;
}  // namespace

Text::Text(Widget* parent, CreateParam* param) : Widget(parent, param) {
    m_pTextObj = new (std::nothrow) graph::TextObj(graph::DEFAULT_TEXTOBJ_DRAW_STYLE);
    if (m_pTextObj) AppendPart(m_pTextObj);
    EnableEvent(kTextEventEnable);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_PASSTHROUGH;
    m_hit_detect_b_mode = HIT_DETECT_PASSTHROUGH;
    m_grab_mode = GRAB_MANUAL;
}

Text::~Text() {
    // A listener not yet handed to the animation queue is still the widget's.
    delete m_pCharAnimListener;
}

void Text::AppendPart(graph::DrawObj* obj) {
    DrawPart part;
    part.draw_obj = common::SharedPtr<graph::DrawObj>(obj);
    part.check_state = true;
    part.sync_size = true;
    part.draw_forward = false;
    m_draw_parts.push_back(part);
}

int32_t Text::Relayout(int32_t result) {
    if (result > 0 && (result & graph::TextLayoutState_InvalidGeometry)) {
        ChangeState(STATE_PREPARE, -1);
        return 0;
    }
    return result;
}

// The two shapes over the text object: plain forwarding and forwarding with relayout.
#define TEXT_FORWARD(call) return m_pTextObj ? m_pTextObj->call : kNoTextObject
#define TEXT_RELAYOUT(call) return m_pTextObj ? Relayout(m_pTextObj->call) : kNoTextObject

int32_t Text::SetString(const wstring& str, int32_t) {
    TEXT_RELAYOUT(SetString(str));
}
int32_t Text::GetString(wstring& out, int32_t) {
    TEXT_FORWARD(GetString(out));
}
int32_t Text::ReplaceString(uint32_t index, uint32_t len, const wstring& str) {
    TEXT_RELAYOUT(ReplaceString(index, len, str));
}
int32_t Text::SetAttributedString(const graph::AttributedString& str) {
    TEXT_RELAYOUT(SetAttributedString(str));
}
int32_t Text::GetAttributedString(graph::AttributedString& out) {
    TEXT_FORWARD(GetAttributedString(out));
}
int32_t Text::SetStyle(uint32_t index, uint32_t len, const graph::TextStyle& style) {
    TEXT_RELAYOUT(SetStyle(index, len, style));
}
int32_t Text::GetStyle(uint32_t index, graph::TextStyle& out) {
    TEXT_FORWARD(GetStyle(index, out));
}
int32_t Text::SetLayoutAttribute(TextLayoutAttribute attr, int32_t value) {
    TEXT_RELAYOUT(SetLayoutAttribute(attr, value));
}
int32_t Text::SetLayoutAttribute(TextLayoutAttribute attr, float value) {
    TEXT_RELAYOUT(SetLayoutAttribute(attr, value));
}
int32_t Text::SetLayoutAttribute(TextLayoutAttribute attr, const v2& value) {
    TEXT_RELAYOUT(SetLayoutAttribute(attr, value));
}
int32_t Text::SetLayoutAttribute(TextLayoutAttribute attr, bool value) {
    TEXT_RELAYOUT(SetLayoutAttribute(attr, value));
}
int32_t Text::GetLayoutAttribute(TextLayoutAttribute attr, int32_t& out) {
    TEXT_FORWARD(GetLayoutAttribute(attr, out));
}
int32_t Text::GetLayoutAttribute(TextLayoutAttribute attr, float& out) {
    TEXT_FORWARD(GetLayoutAttribute(attr, out));
}
int32_t Text::GetLayoutAttribute(TextLayoutAttribute attr, v2& out) {
    TEXT_FORWARD(GetLayoutAttribute(attr, out));
}
int32_t Text::GetLayoutAttribute(TextLayoutAttribute attr, bool& out) {
    TEXT_FORWARD(GetLayoutAttribute(attr, out));
}
int32_t Text::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                int32_t value) {
    TEXT_RELAYOUT(SetStyleAttribute(attr, index, len, value));
}
int32_t Text::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                float value) {
    TEXT_RELAYOUT(SetStyleAttribute(attr, index, len, value));
}
int32_t Text::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len,
                                const v4& value) {
    TEXT_RELAYOUT(SetStyleAttribute(attr, index, len, value));
}
int32_t Text::SetStyleAttribute(TextStyleAttribute attr, uint32_t index, uint32_t len, bool value) {
    TEXT_RELAYOUT(SetStyleAttribute(attr, index, len, value));
}
int32_t Text::GetStyleAttribute(TextStyleAttribute attr, uint32_t index, int32_t& out) {
    TEXT_FORWARD(GetStyleAttribute(attr, index, out));
}
int32_t Text::GetStyleAttribute(TextStyleAttribute attr, uint32_t index, float& out) {
    TEXT_FORWARD(GetStyleAttribute(attr, index, out));
}
int32_t Text::GetStyleAttribute(TextStyleAttribute attr, uint32_t index, v4& out) {
    TEXT_FORWARD(GetStyleAttribute(attr, index, out));
}
int32_t Text::GetStyleAttribute(TextStyleAttribute attr, uint32_t index, bool& out) {
    TEXT_FORWARD(GetStyleAttribute(attr, index, out));
}
int32_t Text::Invalidate() {
    TEXT_RELAYOUT(Invalidate());
}
int32_t Text::SetFontRasterizer(const graph::FontRasterizerPtr& rasterizer) {
    TEXT_FORWARD(SetFontRasterizer(rasterizer));
}
int32_t Text::GetFontRasterizer(graph::FontRasterizerPtr& out) {
    TEXT_FORWARD(GetFontRasterizer(out));
}
int32_t Text::SetEmojiRasterizer(const graph::FontRasterizerPtr& rasterizer) {
    TEXT_FORWARD(SetEmojiRasterizer(rasterizer));
}
int32_t Text::GetEmojiRasterizer(graph::FontRasterizerPtr& out) {
    TEXT_FORWARD(GetEmojiRasterizer(out));
}
int32_t Text::SetSurfaceCache(const graph::TextSurfaceCachePtr& cache) {
    TEXT_FORWARD(SetSurfaceCache(cache));
}
int32_t Text::GetSurfaceCache(graph::TextSurfaceCachePtr& out) {
    TEXT_FORWARD(GetSurfaceCache(out));
}

int32_t Text::GetLength(uint32_t& len) {
    TEXT_FORWARD(GetLength(len));
}
int32_t Text::GetBounds(v2& out) {
    TEXT_FORWARD(GetBounds(out));
}
int32_t Text::GetLineCount(uint32_t& out) {
    TEXT_FORWARD(GetLineCount(out));
}
int32_t Text::GetCharInfo(uint32_t index, graph::TextLayoutCharInfo& out) {
    TEXT_FORWARD(GetCharInfo(index, out));
}
int32_t Text::GetLineInfo(uint32_t line, graph::TextLayoutLineInfo& out) {
    TEXT_FORWARD(GetLineInfo(line, out));
}
int32_t Text::GetNextUpHit(uint32_t index, uint32_t& next) {
    TEXT_FORWARD(GetNextUpHit(index, next));
}
int32_t Text::GetNextDownHit(uint32_t index, uint32_t& next) {
    TEXT_FORWARD(GetNextDownHit(index, next));
}
int32_t Text::GetNextLeftHit(uint32_t index, uint32_t& next) {
    TEXT_FORWARD(GetNextLeftHit(index, next));
}
int32_t Text::GetNextRightHit(uint32_t index, uint32_t& next) {
    TEXT_FORWARD(GetNextRightHit(index, next));
}
int32_t Text::HitTestChar(const v2& pos, uint32_t& index) {
    TEXT_FORWARD(HitTestChar(pos, index));
}
int32_t Text::SetCharPos(uint32_t index, const v2& offset) {
    TEXT_FORWARD(SetCharPos(index, offset));
}

int32_t Text::MoveCaretUp() {
    TEXT_FORWARD(MoveCaretUp());
}
int32_t Text::MoveCaretDown() {
    TEXT_FORWARD(MoveCaretDown());
}
int32_t Text::MoveCaretLeft() {
    TEXT_FORWARD(MoveCaretLeft());
}
int32_t Text::MoveCaretRight() {
    TEXT_FORWARD(MoveCaretRight());
}
int32_t Text::SetCaretPos(const v2& pos) {
    TEXT_FORWARD(SetCaretPos(pos));
}
int32_t Text::SetCaretIndex(uint32_t index) {
    TEXT_FORWARD(SetCaretIndex(index));
}
int32_t Text::GetCaretIndex(uint32_t& index) {
    TEXT_FORWARD(GetCaretIndex(index));
}
int32_t Text::SetCaretMovableRange(uint32_t index, uint32_t len) {
    TEXT_FORWARD(SetCaretMovableRange(index, len));
}
int32_t Text::GetCaretMovableRange(uint32_t& index, uint32_t& len) {
    TEXT_FORWARD(GetCaretMovableRange(index, len));
}
int32_t Text::SetSelectionRange(uint32_t index, uint32_t len) {
    TEXT_FORWARD(SetSelectionRange(index, len));
}
int32_t Text::GetSelectionRange(uint32_t& index, uint32_t& len) {
    TEXT_FORWARD(GetSelectionRange(index, len));
}
int32_t Text::SetCaretVisible(bool visible) {
    TEXT_FORWARD(SetCaretVisible(visible));
}
int32_t Text::GetCaretVisible(bool& out) {
    TEXT_FORWARD(GetCaretVisible(out));
}
int32_t Text::SetCaretColor(const v4& color) {
    TEXT_FORWARD(SetCaretColor(color));
}
int32_t Text::GetCaretColor(v4& out) {
    TEXT_FORWARD(GetCaretColor(out));
}
int32_t Text::SetSelectionColor(const v4& color) {
    TEXT_FORWARD(SetSelectionColor(color));
}
int32_t Text::GetSelectionColor(v4& out) {
    TEXT_FORWARD(GetSelectionColor(out));
}

#undef TEXT_FORWARD
#undef TEXT_RELAYOUT

uint32_t Text::CheckState() {
    return IsTextSettled() ? static_cast<uint32_t>(STATE_READY) : m_state;
}

uint32_t Text::ChangeState(uint32_t state, int32_t ev_type) {
    const uint32_t previous = m_state;
    const uint32_t result = Widget::ChangeState(state, ev_type);
    // Back to ready: size, scroll and character animation catch up with the new layout.
    if (m_pTextObj && state != previous && state == STATE_READY) {
        AdjustSize();
        SetAutoScroll();
        SetCharAnim();
    }
    return result;
}

void Text::UpdateSize() {
    if (m_pPlaneObj) {
        if (!m_pTextObj) return;
        if (!m_pTextObj->IsPrepare() && !m_pTextObj->IsDirty())
            m_pPlaneObj->SetSize(v3(m_size.extract_x(), m_size.extract_y(), m_size.extract_z()));
    }
    if (!m_pTextObj) return;
    // Margins wider or taller than the widget leave an empty text area, never a negative one.
    const float w = m_size.extract_x() - m_styleVars.left_margin - m_styleVars.right_margin;
    const float h = m_size.extract_y() - m_styleVars.top_margin - m_styleVars.bottom_margin;
    const v2 area(w > 0.0f ? w : 0.0f, h > 0.0f ? h : 0.0f);
    m_pTextObj->SetSize(v3(area.extract_x(), area.extract_y(), m_size.extract_z()));
    Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_VisibleSize, area));
}

void Text::UpdateAdjustSize() {
    if (m_pTextObj) {
        Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_AdjustX,
                                                m_adjust_x == ADJUST_CONTENT));
        Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_AdjustY,
                                                m_adjust_y == ADJUST_CONTENT));
    }
    Widget::UpdateAdjustSize();
}

int32_t Text::GetVisibleSize(v2& out) {
    if (!m_pTextObj) return kNoTextObject;
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_VisibleSize, out);
    v2 bounds(0, 0);
    m_pTextObj->GetBounds(bounds);
    bool adjust_x = false, adjust_y = false;
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_AdjustX, adjust_x);
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_AdjustY, adjust_y);
    out = v2(adjust_x ? bounds.extract_x() : out.extract_x(),
             adjust_y ? bounds.extract_y() : out.extract_y());
    return 0;
}

int32_t Text::GetLayoutSize(v2& out) {
    if (!m_pTextObj) return kNoTextObject;
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_Size, out);
    v2 bounds(0, 0);
    m_pTextObj->GetBounds(bounds);
    bool adjust_x = false, adjust_y = false;
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_AdjustX, adjust_x);
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_AdjustY, adjust_y);
    out =
        v2(adjust_x || out.extract_x() < bounds.extract_x() ? bounds.extract_x() : out.extract_x(),
           adjust_y || out.extract_y() < bounds.extract_y() ? bounds.extract_y() : out.extract_y());
    return 0;
}

int32_t Text::AdjustSize() {
    if (!m_pTextObj) return kNoTextObject;
    v2 visible(0, 0);
    GetVisibleSize(visible);
    const StyleVars& m = m_styleVars;
    // A size of -1 makes the next step count as a change, so the layouters always hear of it.
    m_size = v4(-1.0f, -1.0f, m_size.extract_z(), m_size.extract_w());
    SetSize_core_force(v4(visible.extract_x() + m.left_margin + m.right_margin,
                          visible.extract_y() + m.top_margin + m.bottom_margin, m_size.extract_z(),
                          m_size.extract_w()),
                       kAdjustSizeNotify);
    m_pTextObj->SetPos(
        v3((m.left_margin - m.right_margin) * 0.5f, (m.bottom_margin - m.top_margin) * 0.5f, 0.0f));
    return 0;
}

int32_t Text::SetStyleVars(const StyleVars& vars) {
    if (!m_pTextObj) return kNoTextObject;
    if (std::memcmp(&vars, &m_styleVars, sizeof vars) != 0) {
        m_styleVars = vars;
        UpdateSize();
        if (IsTextSettled()) AdjustSize();
    }
    return 0;
}

int32_t Text::SetVisiblePos(const v2& pos) {
    if (!m_pTextObj) return kNoTextObject;
    m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_VisiblePos, pos);
    return 0;
}

int32_t Text::CreatePlaneObj() {
    if (m_pPlaneObj) return kNothingToDo;
    m_pPlaneObj = new (std::nothrow) graph::PlaneObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE);
    if (!m_pPlaneObj) return kNoTextObject;
    AppendPart(m_pPlaneObj);
    UpdateSize();
    return 0;
}

int32_t Text::SetTexture(const graph::SurfacePtr& surf, int32_t, uint32_t index) {
    int32_t result = 0;
    if (surf) result = CreatePlaneObj();
    if (!m_pPlaneObj) return result;
    m_pPlaneObj->SetTexture(surf, index);
    return 0;
}

void Text::OnDraw(graph::DrawInfo& info) {
    v4 color = m_color;
    color.set_at(3, color.at(3) * m_meta_a_sum * m_show_a_sum);
    const math::matrix& world = GetWorldMatrix();
    // The plane lies behind the text.
    if (m_pPlaneObj) m_pPlaneObj->OnDraw(world, color, info);
    if (m_pTextObj) m_pTextObj->OnDraw(world, color, info);
}

v4 Text::LinePlacement(const v4& base, const v4& size, uint32_t ay, uint32_t first) {
    uint32_t lines = 0;
    if (!m_pTextObj || m_pTextObj->GetLineCount(lines) != 0 || lines == 0) return base;
    graph::TextLayoutLineInfo f{}, l{};
    if (m_pTextObj->GetLineInfo(0, f) != 0 || m_pTextObj->GetLineInfo(lines - 1, l) != 0)
        return base;
    const float half = size.extract_y() * 0.5f;
    const float first_top = f.frame.extract_y();
    const float last_top = l.frame.extract_y();
    float y;
    if (ay == first)  // the text centre
        y = (first_top + last_top + l.ascender - size.extract_y()) * 0.5f;
    else if (ay == first + 1)  // the last baseline
        y = last_top + l.ascender - half;
    else if (ay == first + 2)  // the first baseline
        y = first_top + f.ascender - half;
    else
        return base;
    return base.insert_y(y);
}

v4 Text::calc_align_offset(const v4& size, const v4& aoffs, uint32_t ax, uint32_t ay, uint32_t az) {
    return LinePlacement(Widget::calc_align_offset(size, aoffs, ax, ay, az), size, ay,
                         ALIGN_TEXT_CENTER);
}

v4 Text::calc_origin_offset(const v4& size, const v4& aoffs, uint32_t ax, uint32_t ay,
                            uint32_t az) {
    return LinePlacement(Widget::calc_origin_offset(size, aoffs, ax, ay, az), size, ay,
                         ORIGIN_TEXT_CENTER);
}

v4 Text::calc_anchor_offset(const v4& size, const v4& aoffs, uint32_t ax, uint32_t ay,
                            uint32_t az) {
    return LinePlacement(Widget::calc_anchor_offset(size, aoffs, ax, ay, az), size, ay,
                         ANCHOR_TEXT_CENTER);
}

}  // namespace quv::ui

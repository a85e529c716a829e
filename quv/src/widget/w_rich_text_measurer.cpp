// Measures the rich text's runs with a hidden label widget.
#include "widget/w_rich_text_measurer.h"

#include <new>

#include "widget/core/handler.h"
#include "widget/w_text.h"

namespace quv::ui {

RichTextLabelMeasurer::RichTextLabelMeasurer(Widget* parent,
                                             const graph::FontRasterizerPtr& rasterizer) {
    m_label = new (std::nothrow) Text(parent, nullptr);
    // The allocation does not throw, so a failed one leaves m_label null. IsValid reports that,
    // and the other methods test for it before touching the label.
    if (!m_label) return;
    if (rasterizer) m_label->SetFontRasterizer(rasterizer);
    m_label->SetLayoutAttribute(graph::TextLayoutAttribute_LayoutOnly, true);
    m_label->SetColor(math::v4(0.0f, 0.0f, 0.0f, 0.0f));
    // Reading the label's own size here gives GetPoint a value before the first Measure.
    m_label->GetStyleAttribute(graph::TextStyleAttribute_Point, 0, m_point);
    m_label->AddEventCallback(Handler::CB_STATE_READY, OnReady, this);
}

RichTextLabelMeasurer::~RichTextLabelMeasurer() {
    if (!m_label) return;
    // The callback carries a raw pointer to this object, so it is detached before the label goes.
    m_label->DeleteEventCallback(Handler::CB_STATE_READY, OnReady, this);
    m_label->DestroyWidget();
}

void RichTextLabelMeasurer::SetReadyListener(std::function<void()> listener) {
    m_listener = std::move(listener);
}

void RichTextLabelMeasurer::Measure(const std::u16string& text, float width, float point, bool bold,
                                    bool wrap) {
    if (!m_label) return;
    // A wrapped run keeps the given width and lets only the height follow the text; an unwrapped
    // one lets both follow it.
    if (wrap)
        m_label->SetAdjust(Widget::ADJUST_NONE, Widget::ADJUST_CONTENT, Widget::ADJUST_NONE);
    else
        m_label->SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_CONTENT, Widget::ADJUST_NONE);
    m_label->SetLayoutAttribute(graph::TextLayoutAttribute_WordWrap, wrap);
    m_label->SetSize(math::v4(width, 0.0f, 0.0f, 0.0f));
    m_label->SetStyleAttribute(graph::TextStyleAttribute_Point, 0, 0, point);
    m_label->SetStyleAttribute(graph::TextStyleAttribute_Bold, 0, 0, bold);
    m_point = point;
    m_label->SetString(wstring());
    m_label->SetString(wstring(text));
    // Raised last: with no earlier measurement pending, a ready report that arrives during the
    // calls above is dropped by OnReady.
    m_pending = true;
}

void RichTextLabelMeasurer::Cancel() {
    m_pending = false;
    if (m_label) m_label->SetString(wstring());
}

uint32_t RichTextLabelMeasurer::GetLineCount() const {
    uint32_t count = 0;
    // A nonzero result is a failure and counts as no lines.
    if (m_label && m_label->GetLineCount(count) != 0) count = 0;
    return count;
}

RichTextLayoutHost::TextMeasurer::Line RichTextLabelMeasurer::GetLine(uint32_t line) const {
    graph::TextLayoutLineInfo info;
    if (!m_label || m_label->GetLineInfo(line, info) != 0) return Line{};
    return Line{info.frame.extract_z(), info.frame.extract_w(), info.ascender, info.len};
}

void RichTextLabelMeasurer::OnReady(int32_t, Handler*, Event*, void* data) {
    auto* self = static_cast<RichTextLabelMeasurer*>(data);
    // A layout that settles after a cancel, or a second ready report, is not a measurement.
    if (!self->m_pending || !self->m_listener) return;
    // Lowered before the listener runs, so that a listener which starts the next Measure finds its
    // own pending mark intact afterwards.
    self->m_pending = false;
    self->m_listener();
}

}  // namespace quv::ui

// Measures the rich text's runs with a hidden label widget: laid out only, never drawn, it
// reports each finished layout through its ready callback, attached once for its whole life.
#pragma once

#include <functional>
#include <string>

#include "graphics/drawobj/text_obj.h"
#include "widget/w_rich_text_layout_host.h"

namespace quv::ui {

class Text;
class Widget;
class Handler;
class Event;

class RichTextLabelMeasurer : public RichTextLayoutHost::TextMeasurer {
public:
    // The label becomes a child of `parent`; null `rasterizer`: the text system's fonts.
    RichTextLabelMeasurer(Widget* parent, const graph::FontRasterizerPtr& rasterizer);
    ~RichTextLabelMeasurer() override;
    // False when the label could not be made.
    bool IsValid() const { return m_label != nullptr; }

    void SetReadyListener(std::function<void()> listener) override;
    void Measure(const std::u16string& text, float width, float point, bool bold,
                 bool wrap) override;
    void Cancel() override;
    uint32_t GetLineCount() const override;
    Line GetLine(uint32_t line) const override;
    float GetPoint() const override { return m_point; }

private:
    static void OnReady(int32_t id, Handler* self, Event* e, void* data);

    Text* m_label = nullptr;
    std::function<void()> m_listener;
    float m_point = 0.0f;
    bool m_pending = false;
};

}  // namespace quv::ui

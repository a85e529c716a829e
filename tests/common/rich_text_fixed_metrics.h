// A rich-text layout host with fixed text metrics: a character is half its point wide (a
// character from U+2E00 on, a whole point), a line is 1.25 points high with the baseline one
// point down; wrapped lines end after their last space, or anywhere in a word that fills a line
// alone. Measurements report when the test delivers them, as a frame would.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "widget/w_rich_text_layout_host.h"

namespace kivtest {

// Lays out text by arithmetic instead of fonts, so that a test can work out the expected lines by
// hand. A measurer computes its lines at once in Measure but only marks a report as pending; the
// listener runs when the test calls Deliver, or DeliverAll on the host. Measurers enter themselves
// in the host's m_live list and leave it on destruction, so the host must outlive them. Image
// sizes come from a public map, which a test can fill at any time.
class FixedMetricsHost : public quv::ui::RichTextLayoutHost {
public:
    using TextMeasurer = quv::ui::RichTextLayoutHost::TextMeasurer;

    class Measurer : public TextMeasurer {
    public:
        explicit Measurer(FixedMetricsHost* host) : m_host(host) { host->m_live.push_back(this); }
        ~Measurer() override {
            auto& live = m_host->m_live;
            live.erase(std::remove(live.begin(), live.end(), this), live.end());
        }
        void SetReadyListener(std::function<void()> listener) override {
            m_listener = std::move(listener);
        }
        void Measure(const std::u16string& text, float width, float point, bool,
                     bool wrap) override {
            m_point = point;
            m_lines = Lines(text, width, point, wrap);
            m_pending = true;
            ++m_host->measurements;
        }
        // Drops only the report: the lines and the point of the last Measure stay readable.
        void Cancel() override { m_pending = false; }
        uint32_t GetLineCount() const override { return uint32_t(m_lines.size()); }
        Line GetLine(uint32_t line) const override {
            return line < m_lines.size() ? m_lines[line] : Line{};
        }
        float GetPoint() const override { return m_point; }

        void Deliver() {
            if (!m_pending) return;
            // Cleared before the listener runs, so that a Measure made from within it stays
            // pending for a later delivery.
            m_pending = false;
            if (m_listener) m_listener();
        }

    private:
        // Works on UTF-16 units: a surrogate pair (0xD800 and up) counts as two units of a whole
        // point each.
        static float Advance(char16_t c, float point) { return c >= 0x2E00 ? point : point / 2.0f; }
        static std::vector<Line> Lines(const std::u16string& text, float width, float point,
                                       bool wrap) {
            std::vector<Line> lines;
            size_t start = 0;
            while (start < text.size()) {
                float w = 0.0f;
                size_t end = start, last_space = std::u16string::npos;
                while (end < text.size()) {
                    const float a = Advance(text[end], point);
                    // The first unit is taken even when it is wider than the line, so each line
                    // moves start forward and the loop ends.
                    if (wrap && end > start && w + a > width) break;
                    if (text[end] == u' ') last_space = end;
                    w += a;
                    ++end;
                }
                // Goes back to just after the last space when the break fell inside a word. At
                // width 20 and point 10, "ab cde" first takes "ab c" (4 x 5), then falls back to
                // "ab " with w = 15, and "cde" makes the next line.
                if (end < text.size() && last_space != std::u16string::npos &&
                    last_space + 1 < end) {
                    end = last_space + 1;
                    w = 0.0f;
                    for (size_t i = start; i < end; ++i) w += Advance(text[i], point);
                }
                lines.push_back(Line{w, point * 1.25f, point, uint32_t(end - start)});
                start = end;
            }
            return lines;
        }

        FixedMetricsHost* m_host;
        std::function<void()> m_listener;
        std::vector<Line> m_lines;
        float m_point = 10.0f;
        bool m_pending = false;
    };

    explicit FixedMetricsHost(float width) : m_width(width) {}

    float LayoutWidth() const override { return m_width; }
    bool GetImageSize(int32_t index, quv::math::v4& size) const override {
        const auto it = images.find(index);
        if (it == images.end()) return false;
        size = it->second;
        return true;
    }
    std::string GetImageUrl(int32_t index) const override {
        return "image" + std::to_string(index);
    }
    std::unique_ptr<TextMeasurer> MakeTextMeasurer() override {
        if (refuse_measurers) return nullptr;
        ++measurers_made;
        return std::make_unique<Measurer>(this);
    }

    // Reports every measurement asked for before this call.
    void DeliverAll() {
        // A listener may create or destroy measurers, which changes m_live, so the walk uses a
        // copy and skips those already gone.
        const std::vector<Measurer*> live = m_live;
        for (Measurer* m : live)
            if (std::find(m_live.begin(), m_live.end(), m) != m_live.end()) m->Deliver();
    }
    size_t LiveMeasurers() const { return m_live.size(); }

    std::map<int32_t, quv::math::v4> images;  // the real sizes known so far
    bool refuse_measurers = false;
    int measurers_made = 0;
    int measurements = 0;

private:
    float m_width;
    std::vector<Measurer*> m_live;
};

}  // namespace kivtest

// What the rich text's layouter needs of its widget: the width to lay out in, the images'
// sizes and addresses, and text measurers. The widget answers with hidden label widgets; tests
// and the fuzz target answer with fixed metrics.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "math/vector.h"

namespace quv::ui {

class RichTextLayoutHost {
public:
    class TextMeasurer;

    virtual ~RichTextLayoutHost() = default;
    virtual float LayoutWidth() const = 0;
    // False until the owner has given the image's real size.
    virtual bool GetImageSize(int32_t image_index, math::v4& size) const = 0;
    virtual std::string GetImageUrl(int32_t image_index) const = 0;
    // Null when none can be made.
    virtual std::unique_ptr<TextMeasurer> MakeTextMeasurer() = 0;
};

// Lays out one text in a given width and font size, then reports once, from a later frame, the
// lines it found. One measurer serves every text of a sub-layouter, one after the other.
class RichTextLayoutHost::TextMeasurer {
public:
    struct Line {
        float width = 0.0f;
        float height = 0.0f;
        float ascender = 0.0f;
        uint32_t length = 0;  // characters of the text on this line
    };

    virtual ~TextMeasurer() = default;
    // Called with each finished measurement (never from inside `Measure`).
    virtual void SetReadyListener(std::function<void()> listener) = 0;
    // `wrap`: lines end at the width; else the text takes one line as wide as it needs.
    virtual void Measure(const std::u16string& text, float width, float point, bool bold,
                         bool wrap) = 0;
    // Forgets the text being measured: no report for it comes any more.
    virtual void Cancel() = 0;
    virtual uint32_t GetLineCount() const = 0;
    virtual Line GetLine(uint32_t line) const = 0;
    // The font size of the last measurement: the height of an empty line.
    virtual float GetPoint() const = 0;
};

}  // namespace quv::ui

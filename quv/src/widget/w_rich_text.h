// The rich-text widget: a text in a small HTML-like markup (styles, lists, tables, inline
// images) laid out over several frames and shown by item widgets made only while in view.
#pragma once

#include <cstdint>

namespace quv::ui {

class RichText {
public:
    enum : int32_t { ITEM_NONE = 0, ITEM_TEXT = 1, ITEM_IMAGE = 2 };

    class ElemBase;
    class ElemText;
    class ElemBreak;
    class ElemImage;
    class ElemTableBegin;
    class ElemTableEnd;
    class ElemTableDataBegin;
    class ElemTableDataEnd;
    class HtmlParser;
    class ItemBase;
    class ItemText;
    class ItemImage;
    class TextMeasurer;
    class LayoutHost;
    class Layouter;
};

}  // namespace quv::ui

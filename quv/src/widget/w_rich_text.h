// The rich-text widget: a text in a small HTML-like markup (styles, lists, tables, inline
// images) laid out over several frames and shown by item widgets made only while in view.
#pragma once

namespace quv::ui {

class RichText {
public:
    class ElemBase;
    class ElemText;
    class ElemBreak;
    class ElemImage;
    class ElemTableBegin;
    class ElemTableEnd;
    class ElemTableDataBegin;
    class ElemTableDataEnd;
    class HtmlParser;
};

}  // namespace quv::ui

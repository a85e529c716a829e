// The rich text's layout elements: the flat list the markup parser writes and the layouter reads.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "widget/w_rich_text.h"

namespace quv::ui {

class RichText::ElemBase {
public:
    enum Type : int32_t {
        ELEM_TEXT = 0,
        ELEM_BREAK = 1,
        ELEM_IMAGE = 2,
        ELEM_TABLE_BEGIN = 3,
        ELEM_TABLE_END = 4,
        ELEM_TABLE_DATA_BEGIN = 5,
        ELEM_TABLE_DATA_END = 6,
    };

    explicit ElemBase(Type t) : type(t) {}
    virtual ~ElemBase() = default;
    ElemBase(const ElemBase&) = delete;
    ElemBase& operator=(const ElemBase&) = delete;

    Type type;
};

// One run of text in one style; `str` is owned. As the parser's current style `str` stays null.
class RichText::ElemText : public ElemBase {
public:
    ElemText() : ElemBase(ELEM_TEXT) {}
    ~ElemText() override { delete[] str; }

    // Takes every style field of `from`, never its string.
    void CopyStyle(const ElemText& from) {
        bold = from.bold;
        color = from.color;
        point = from.point;
        indent = from.indent;
        list_item_mark = from.list_item_mark;
        nobr_id = from.nobr_id;
    }

    char16_t* str = nullptr;
    bool bold = false;
    math::v4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float point = 0.0f;
    float indent = 0.0f;
    bool list_item_mark = false;
    uint32_t nobr_id = 0;
};

class RichText::ElemBreak : public ElemBase {
public:
    ElemBreak() : ElemBase(ELEM_BREAK) {}
};

class RichText::ElemImage : public ElemBase {
public:
    ElemImage() : ElemBase(ELEM_IMAGE) {}

    int32_t image_index = 0;
    math::v4 size{0.0f, 0.0f, 0.0f, 0.0f};  // as written in the markup; 0 where not given
    int32_t align = 0;
    float indent = 0.0f;
    uint32_t nobr_id = 0;
};

class RichText::ElemTableBegin : public ElemBase {
public:
    ElemTableBegin() : ElemBase(ELEM_TABLE_BEGIN) {}

    uint32_t rows = 0;
    uint32_t columns = 0;
};

class RichText::ElemTableEnd : public ElemBase {
public:
    ElemTableEnd() : ElemBase(ELEM_TABLE_END) {}
};

class RichText::ElemTableDataBegin : public ElemBase {
public:
    ElemTableDataBegin() : ElemBase(ELEM_TABLE_DATA_BEGIN) {}

    uint32_t row = 0;
    uint32_t column = 0;
    float width = 0.0f;  // 0 = not given
    uint32_t valign = 0;
    uint32_t colspan = 1;
};

class RichText::ElemTableDataEnd : public ElemBase {
public:
    ElemTableDataEnd() : ElemBase(ELEM_TABLE_DATA_END) {}
};

}  // namespace quv::ui

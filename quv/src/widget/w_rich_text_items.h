// The rich text's laid-out items: a line piece of a text run or an image, each placed at its
// bottom-left corner with its box, and shown by a widget only while in view.
#pragma once

#include <cstdint>
#include <string>

#include "math/vector.h"
#include "widget/w_rich_text.h"

namespace quv::ui {

class Widget;

class RichText::ItemBase {
public:
    struct Box {
        float top = 0.0f;
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
    };

    explicit ItemBase(int32_t t) : type(t) {}
    virtual ~ItemBase() = default;
    ItemBase(const ItemBase&) = delete;
    ItemBase& operator=(const ItemBase&) = delete;

    // The box from the position and size.
    void UpdateBoundaryBox() {
        boundary_box.top = pos.extract_y() + size.extract_y();
        boundary_box.left = pos.extract_x();
        boundary_box.bottom = pos.extract_y();
        boundary_box.right = pos.extract_x() + size.extract_x();
    }

    int32_t type;
    int32_t kiv_quv_index = 0;
    Widget* widget = nullptr;
    Box boundary_box;
    math::v4 pos{0.0f, 0.0f, 0.0f, 0.0f};
    math::v4 size{0.0f, 0.0f, 0.0f, 0.0f};
};

class RichText::ItemText : public ItemBase {
public:
    ItemText() : ItemBase(ITEM_TEXT) {}
    ~ItemText() override { delete[] str; }

    char16_t* str = nullptr;
    bool bold = false;
    math::v4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float point = 0.0f;
    float ascender = 0.0f;
};

class RichText::ItemImage : public ItemBase {
public:
    ItemImage() : ItemBase(ITEM_IMAGE) {}

    std::string src;
};

}  // namespace quv::ui

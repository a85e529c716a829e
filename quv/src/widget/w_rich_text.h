// The rich-text widget ("rich_text"): a text in a small HTML-like markup (styles, lists, tables,
// inline images) parsed and laid out over several frames, shown by a label per line piece and a
// plane per image, made only while the item overlaps the visible band of the scrolled content.
//
// Image sources are handed to the owner as the markup writes them, unchecked: an owner showing
// markup from outside restricts the schemes and folders it loads images from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "math/vector.h"
#include "toplevel/factory_records.h"
#include "widget/w_rich_text_layout_host.h"
#include "widget/w_scroll_view_base.h"

namespace quv::ui {

class RichText : public ScrollViewBase, private RichTextLayoutHost {
public:
    enum : int32_t { ITEM_NONE = 0, ITEM_TEXT = 1, ITEM_IMAGE = 2 };
    enum : int32_t {
        CB_RICH_TEXT_BEGIN = 0x10000005,
        CB_RICH_TEXT_REQ_IMG_SIZE = 0x10000006,
        CB_RICH_TEXT_FINISH_LAYOUT = 0x10000007,
        CB_RICH_TEXT_SCROLL_IN = 0x10000008,
        CB_RICH_TEXT_SCROLL_OUT = 0x10000009,
        CB_RICH_TEXT_END = 0x1000000A,
    };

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
    class Layouter;
    using LayoutHost = RichTextLayoutHost;
    using TextMeasurer = RichTextLayoutHost::TextMeasurer;

    struct MemoryAllocator {
        void* (*alloc)(size_t bytes);
        void (*free)(void* p);
    };
    static void* malloc_wrapper(size_t bytes);
    static void free_wrapper(void* p);

    struct Image {
        enum State : int32_t { STATE_NONE = 0, STATE_REQ_SIZE = 1, STATE_READY = 2 };
        State state = STATE_NONE;
        std::string url;
        math::v4 size{0.0f, 0.0f, 0.0f, 0.0f};             // real size x item scale, once known
        math::v4 html_image_size{0.0f, 0.0f, 0.0f, 0.0f};  // as the markup writes it
    };

    RichText(Widget* parent, CreateParam* param);
    ~RichText() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ScrollViewBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    void DestroyWidget() override;
    void UpdateSize() override;
    void Update() override;
    using ScrollViewBase::SetTexture;
    // `parts` names an item; the item's widget shows `surf` opaque.
    int32_t SetTexture(const graph::SurfacePtr& surf, int32_t parts, uint32_t idx) override;
    void SetViewFocus(const math::v2& focus, Timer* timer) override;
    void OnPartsLayoutUpdated(bool dirty) override;

    // Replaces the text; 0, or -1 when its buffer cannot be had (the widget is then empty).
    int32_t SetCText(const char* str, size_t length);
    void Clear();
    float GetContentHeight() const { return m_content_height; }
    void SetVisibleTop(float y);
    Widget* GetItemWidget(int32_t index) const;
    int32_t GetItemType(int32_t index) const;
    int32_t GetItemUrl(int32_t index, std::string& url) const;
    int32_t GetImageUrl(int32_t image_index, std::string& url) const;
    int32_t GetHtmlImageSize(int32_t image_index, math::v4& size) const;
    int32_t SetImageSize(int32_t image_index, const math::v4& size);

protected:
    static const char* const m_widget_type;

    // The layouter's view of the widget; tests reach it to measure with their own metrics.
    float LayoutWidth() const override;
    bool GetImageSize(int32_t image_index, math::v4& size) const override;
    std::string GetImageUrl(int32_t image_index) const override;
    std::unique_ptr<TextMeasurer> MakeTextMeasurer() override;

    // Layout settings no resource sets; a subclass may.
    uint32_t m_num_sub_layouters = 3;
    float m_line_space_ratio = 1.0f;
    float m_top_margin = 0.0f;

private:
    void parse_text();
    void layout_elems();
    void update_view_box();
    void display_widgets();
    void display_widget(ItemBase* item);
    void destroy_item_widgets();
    void move_visible_top(float y);
    void scroll_up(float y);
    void scroll_down(float y);
    void send(int32_t id, int32_t word0);
    float visible_top_limit();

    MemoryAllocator m_text_allocator{malloc_wrapper, free_wrapper};
    char* m_str = nullptr;
    char* m_str_end = nullptr;
    std::list<ElemBase*> m_elem_list;
    std::list<ItemBase*> m_layouting_item_list;
    std::vector<ItemBase*> m_item_list;
    std::vector<ItemBase*> m_item_list_sorted_by_top;
    std::vector<ItemBase*> m_item_list_sorted_by_bottom;
    size_t m_visible_top_item = 0;     // cursor in the by-bottom list
    size_t m_visible_bottom_item = 0;  // cursor in the by-top list
    math::v4 m_default_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_item_scale = 1.0f;
    float m_font_size_table[8];
    bool m_ignore_html_image_size = false;
    float m_content_height = 0.0f;
    float m_visible_top = 0.0f;
    bool m_layout_done = false;
    std::unique_ptr<Layouter> m_layouter;
    std::vector<Image> m_image_list;
};

Widget* FactoryRichText(Widget* parent);
extern FactoryFuncTable g_factoryRichText;

}  // namespace quv::ui

// The rich-text widget: the text buffer, parsing and image requests, the layout stepped once a
// frame, the view box, and the item widgets made and destroyed as the content scrolls.
#include "widget/w_rich_text.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "std/stdc++/kiv_quv_malloc.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/core/event.h"
#include "widget/w_plane.h"
#include "widget/w_rich_text_layouter.h"
#include "widget/w_rich_text_measurer.h"
#include "widget/w_rich_text_parser.h"
#include "widget/w_scroll_view_base_param.h"
#include "widget/w_text.h"

namespace quv::ui {

using math::v2;
using math::v4;

// Turns markup into positioned items and keeps widgets only for those in the visible band.
// SetCText copies the text, parses it and starts the layout; Update steps the layout until it is
// done, and display_widgets then takes over the items and sorts them by top and by bottom edge.
// Scrolling moves one index through each sorted list, making and destroying widgets as items cross
// the band. Item y runs from 0 downwards into negative values, while m_visible_top is the positive
// distance scrolled. The element, item and text pointers are owned here and freed by hand.
const char* const RichText::m_widget_type = "rich_text";

void* RichText::malloc_wrapper(size_t bytes) {
    // Memory from here has to go back through free_wrapper, which returns it to the same
    // allocator.
    return kiv_quv_malloc(bytes);
}

void RichText::free_wrapper(void* p) {
    kiv_quv_free(p);
}

RichText::RichText(Widget* parent, CreateParam* param)
    : ScrollViewBase(parent, param), m_layouter(std::make_unique<Layouter>()) {
    // Each widget gets its own copy of the default sizes, which parse_text hands to the parser.
    std::copy(std::begin(HtmlParser::s_default_font_size_table),
              std::end(HtmlParser::s_default_font_size_table), m_font_size_table);
    m_layouter->rich_text(this);
    if (m_view) m_view->SetOrigin(ORIGIN_LEFT, ORIGIN_TOP, ORIGIN_NONE);
}

RichText::~RichText() {
    // The measurers' labels are children of this widget: they go before the tree does.
    m_layouter.reset();
    for (ElemBase* e : m_elem_list) delete e;
    for (ItemBase* item : m_layouting_item_list) delete item;
    for (ItemBase* item : m_item_list) delete item;
    if (m_str) m_text_allocator.free(m_str);
}

void RichText::DestroyWidget() {
    // A fresh layouter: the old one's measuring labels go now, while the tree still holds them.
    m_layouter = std::make_unique<Layouter>();
    // The replacement also keeps m_layouter non-null, since Clear, Update and layout_elems use it
    // without a test.
    m_layouter->rich_text(this);
    ScrollViewBase::DestroyWidget();
}

// The old content goes first, so a failed allocation returns -1 with the widget empty. For the
// same reason str must not point into the widget's own buffer. A null str counts as empty text and
// still goes through parsing and layout.
int32_t RichText::SetCText(const char* str, size_t length) {
    Clear();
    auto* buffer = static_cast<char*>(m_text_allocator.alloc(length + 1));
    if (!buffer) return -1;
    // A NUL inside the given length ends the text there: the zero fill is not markup.
    const size_t used = str ? strnlen(str, length) : 0;
    if (used) std::memcpy(buffer, str, used);
    // Zeroes the rest including the terminator: with length 10 and a NUL after three characters,
    // used is 3, eight bytes are cleared and m_str_end is buffer + 3.
    std::memset(buffer + used, 0, length + 1 - used);
    m_str = buffer;
    m_str_end = buffer + used;
    // Clear left this true; false lets Update publish the coming layout once.
    m_layout_done = false;
    parse_text();
    layout_elems();
    return 0;
}

void RichText::parse_text() {
    for (ElemBase* e : m_elem_list) delete e;
    m_elem_list.clear();
    HtmlParser parser(m_str, m_str_end, GetSize(0));
    // The settings have to be in place before parse(), which produces the elements.
    parser.default_color() = m_default_color;
    parser.item_scale() = m_item_scale;
    for (int i = 0; i < HtmlParser::NUM_FONT_SIZE; ++i) parser.font_size(i) = m_font_size_table[i];
    parser.ignore_html_image_size() = m_ignore_html_image_size;
    parser.parse();
    HtmlParser::ImageList images;
    // The elements outlive the local parser; this widget deletes them on the next parse, in Clear
    // or in the destructor.
    parser.get(m_elem_list, images);
    // An image's position in this list is the index sent with the size request and expected back
    // by SetImageSize, GetImageUrl and GetHtmlImageSize.
    m_image_list.assign(images.size(), Image{});
    size_t i = 0;
    for (const HtmlParser::Image& parsed : images) {
        Image& image = m_image_list[i++];
        image.state = Image::STATE_REQ_SIZE;
        image.url = parsed.url;
        image.html_image_size = parsed.size;
    }
    // An owner may answer with SetImageSize inside the callback.
    for (size_t k = 0; k < m_image_list.size(); ++k) send(CB_RICH_TEXT_REQ_IMG_SIZE, int32_t(k));
}

void RichText::layout_elems() {
    // Only items of an unpublished layout are dropped here; those on display are in m_item_list.
    for (ItemBase* item : m_layouting_item_list) delete item;
    m_layouting_item_list.clear();
    m_layouter->num_sub_layouters(m_num_sub_layouters);
    m_layouter->line_space_ratio(m_line_space_ratio);
    m_layouter->top_margin(m_top_margin);
    // The layouter gets the addresses of both member lists and goes on working with them over
    // later Update calls.
    m_layouter->layout(&m_elem_list, &m_layouting_item_list);
}

void RichText::Update() {
    if (IsDestroy()) {
        ScrollViewBase::Update();
        return;
    }
    if (m_layouter->layouting()) m_layouter->layout_next_elem();
    if (!m_layout_done && m_layouter->done()) {
        // Set before the callback below: an owner that calls SetCText from it resets the flag to
        // false, and setting it afterwards would keep the new text's layout from being published.
        m_layout_done = true;
        m_content_height = m_layouter->content_height();
        update_view_box();
        display_widgets();
        send(CB_RICH_TEXT_FINISH_LAYOUT, 0);
    }
    ScrollViewBase::Update();
}

void RichText::UpdateSize() {
    ScrollViewBase::UpdateSize();
    update_view_box();
}

// The box is centred on the widget and grows downwards. A 400 by 300 widget with content 1000 high
// gets left -200, top 150, right 200, bottom -850; content 200 high is raised to 300, so the
// bottom is -150.
void RichText::update_view_box() {
    const float c = m_content_height;
    if (c == 0.0f) {
        SetViewBox(v4(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const float w = m_size.extract_x(), h = m_size.extract_y();
    const float height = std::max(h, c);
    SetViewBox(v4(-w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f - height));
}

// The sorted lists hold the same item pointers, so callers have to clear or rebuild them along
// with this: Clear empties them first, display_widgets refills them afterwards.
void RichText::destroy_item_widgets() {
    for (ItemBase* item : m_item_list) {
        if (item->widget) item->widget->DestroyWidget();
        item->widget = nullptr;
        delete item;
    }
    m_item_list.clear();
}

void RichText::display_widgets() {
    destroy_item_widgets();
    m_item_list.assign(m_layouting_item_list.begin(), m_layouting_item_list.end());
    // Ownership has moved to m_item_list; leaving the pointers here too would delete the items
    // twice.
    m_layouting_item_list.clear();
    m_item_list_sorted_by_top = m_item_list;
    m_item_list_sorted_by_bottom = m_item_list;
    std::sort(m_item_list_sorted_by_top.begin(), m_item_list_sorted_by_top.end(),
              [](const ItemBase* a, const ItemBase* b) {
                  // y falls down the page, so descending order puts the topmost item first.
                  return a->boundary_box.top > b->boundary_box.top;
              });
    std::sort(m_item_list_sorted_by_bottom.begin(), m_item_list_sorted_by_bottom.end(),
              [](const ItemBase* a, const ItemBase* b) {
                  return a->boundary_box.bottom > b->boundary_box.bottom;
              });
    m_visible_bottom_item = 0;
    m_visible_top_item = 0;
    // Any clamped position is above -1, so the call below counts as a move and fills the first
    // band. Starting from 0 it would see no change and make no widgets.
    m_visible_top = -1.0f;
    SetVisibleTop(0.0f);
}

// Makes the widget for an item that has none. If the allocation fails, item->widget stays null.
void RichText::display_widget(ItemBase* item) {
    Widget* parent = m_view ? static_cast<Widget*>(m_view) : this;
    if (item->type == ITEM_TEXT) {
        const auto* text_item = static_cast<const ItemText*>(item);
        auto* text = new (std::nothrow) Text(parent, nullptr);
        if (!text) return;
        text->SetPos(item->pos);
        text->SetAdjust(ADJUST_CONTENT, ADJUST_CONTENT, ADJUST_NONE);
        text->SetAlign(ALIGN_LEFT, ALIGN_BOTTOM, ALIGN_NONE);
        text->SetStyleAttribute(graph::TextStyleAttribute_Point, 0, 0, text_item->point);
        text->SetStyleAttribute(graph::TextStyleAttribute_Color, 0, 0, text_item->color);
        // Bold runs were measured bold: they are drawn bold.
        text->SetStyleAttribute(graph::TextStyleAttribute_Bold, 0, 0, text_item->bold);
        text->SetLayoutAttribute(graph::TextLayoutAttribute_AlignY,
                                 int32_t(graph::TextLayoutAlignY_Bottom));
        text->SetString(wstring(text_item->str ? text_item->str : u""));
        item->widget = text;
        return;
    }
    auto* plane = new (std::nothrow) Plane(parent, nullptr);
    if (!plane) return;
    plane->SetPos(item->pos);
    plane->SetSize(item->size);
    plane->SetColor(v4(1.0f, 1.0f, 1.0f, 0.0f));  // invisible until the owner gives a texture
    plane->SetAlign(ALIGN_LEFT, ALIGN_BOTTOM, ALIGN_NONE);
    // Stored before the event goes out, so that an owner answering with SetTexture inside the
    // callback finds the widget; without one SetTexture returns -1.
    item->widget = plane;
    send(CB_RICH_TEXT_SCROLL_IN, item->kiv_quv_index);
}

float RichText::visible_top_limit() {
    const float h = m_size.extract_y();
    // Content 1000 high in a widget 300 high can scroll by 700; content that fits cannot scroll.
    return m_content_height > h ? m_content_height - h : 0.0f;
}

// Clamps `y` into the content, stores it and brings the item widgets of the band up to date.
void RichText::move_visible_top(float y) {
    // With a limit of 700, 900 becomes 700 and -50 becomes 0. An unchanged position touches no
    // widgets.
    const float t = std::clamp(y, 0.0f, visible_top_limit());
    const float old = m_visible_top;
    m_visible_top = t;
    if (t > old)
        scroll_up(-t);
    else if (t < old)
        scroll_down(-t);
}

void RichText::SetVisibleTop(float y) {
    if (m_item_list.empty()) return;
    // The focus uses the content's downward negative y: a scroll distance of 120 is a focus of
    // -120. OnPartsLayoutUpdated turns the sign back.
    SetViewFocus(v2(0.0f, -y), nullptr);
    move_visible_top(y);
}

void RichText::SetViewFocus(const v2& focus, Timer* timer) {
    ScrollViewBase::SetViewFocus(focus, timer);
}

void RichText::OnPartsLayoutUpdated(bool dirty) {
    if (!dirty) {
        ScrollViewBase::OnPartsLayoutUpdated(dirty);
        return;
    }
    if (m_item_list.empty()) return;
    move_visible_top(-GetViewFocus().extract_y());
    ScrollViewBase::OnPartsLayoutUpdated(dirty);
}

// v is the band's upper edge and v - h its lower one. With h 300 and a distance of 100, v is -100:
// items whose top is at -400 or higher get widgets, and those whose bottom is above -100 lose
// them. Both indices carry on from the last scroll, so only items that crossed an edge are
// visited.
void RichText::scroll_up(float v) {
    const float h = m_size.extract_y();
    auto& by_top = m_item_list_sorted_by_top;
    for (; m_visible_bottom_item < by_top.size() &&
           by_top[m_visible_bottom_item]->boundary_box.top >= v - h;
         ++m_visible_bottom_item) {
        ItemBase* item = by_top[m_visible_bottom_item];
        if (!item->widget) display_widget(item);
    }
    // Runs after the creating loop: on a long jump that loop also makes widgets for items already
    // passed, and this one removes them again.
    auto& by_bottom = m_item_list_sorted_by_bottom;
    for (; m_visible_top_item < by_bottom.size() &&
           by_bottom[m_visible_top_item]->boundary_box.bottom > v;
         ++m_visible_top_item) {
        ItemBase* item = by_bottom[m_visible_top_item];
        if (item->widget) item->widget->DestroyWidget();
        item->widget = nullptr;
    }
}

// The mirror of scroll_up: it walks both indices back, first making widgets for items that
// re-enter at the top, then destroying those that left at the bottom. The comparisons are the
// exact opposites, so an item lying on an edge is treated alike in both directions.
void RichText::scroll_down(float v) {
    const float h = m_size.extract_y();
    auto& by_bottom = m_item_list_sorted_by_bottom;
    if (!by_bottom.empty()) {
        // scroll_up may leave the index one past the end, so it is pulled back to the last item.
        size_t i = std::min(m_visible_top_item, by_bottom.size() - 1);
        while (by_bottom[i]->boundary_box.bottom <= v) {
            if (!by_bottom[i]->widget) display_widget(by_bottom[i]);
            // The index is unsigned; going below 0 would wrap to a huge value.
            if (i == 0) break;
            --i;
        }
        m_visible_top_item = i;
    }
    auto& by_top = m_item_list_sorted_by_top;
    if (!by_top.empty()) {
        size_t i = std::min(m_visible_bottom_item, by_top.size() - 1);
        while (by_top[i]->boundary_box.top < v - h) {
            if (by_top[i]->widget) by_top[i]->widget->DestroyWidget();
            by_top[i]->widget = nullptr;
            if (i == 0) break;
            --i;
        }
        // Unless the walk ran down to 0, item i is still on display; scroll_up meets it again, and
        // its widget test prevents a second one.
        m_visible_bottom_item = i;
    }
}

void RichText::Clear() {
    for (ElemBase* e : m_elem_list) delete e;
    m_elem_list.clear();
    m_image_list.clear();
    if (m_str) m_text_allocator.free(m_str);
    m_str = m_str_end = nullptr;
    m_content_height = 0.0f;
    m_visible_top = 0.0f;
    // With no text there is nothing to publish, so Update's finishing branch must stay off until
    // SetCText clears the flag.
    m_layout_done = true;
    // The layouter holds the address of m_layouting_item_list, so it is cleared before the items
    // in that list are deleted.
    m_layouter->clear();
    for (ItemBase* item : m_layouting_item_list) delete item;
    m_layouting_item_list.clear();
    m_item_list_sorted_by_top.clear();
    m_item_list_sorted_by_bottom.clear();
    m_visible_top_item = m_visible_bottom_item = 0;
    destroy_item_widgets();
    update_view_box();
}

// Null stands for a bad index as well as for an item that has no widget because it is scrolled
// out.
Widget* RichText::GetItemWidget(int32_t index) const {
    if (index < 0 || size_t(index) >= m_item_list.size()) return nullptr;
    return m_item_list[size_t(index)]->widget;
}

int32_t RichText::GetItemType(int32_t index) const {
    if (index < 0 || size_t(index) >= m_item_list.size()) return ITEM_NONE;
    return m_item_list[size_t(index)]->type;
}

int32_t RichText::GetItemUrl(int32_t index, std::string& url) const {
    if (index < 0 || size_t(index) >= m_item_list.size()) return -1;
    const ItemBase* item = m_item_list[size_t(index)];
    if (item->type != ITEM_IMAGE) return -1;
    url = static_cast<const ItemImage*>(item)->src;
    return 0;
}

// Counts images in parse order, unlike GetItemUrl, whose index runs over all laid-out items.
int32_t RichText::GetImageUrl(int32_t image_index, std::string& url) const {
    if (image_index < 0 || size_t(image_index) >= m_image_list.size()) return -1;
    url = m_image_list[size_t(image_index)].url;
    return 0;
}

int32_t RichText::GetHtmlImageSize(int32_t image_index, v4& size) const {
    if (image_index < 0 || size_t(image_index) >= m_image_list.size()) return -1;
    size = m_image_list[size_t(image_index)].html_image_size;
    return 0;
}

int32_t RichText::SetImageSize(int32_t image_index, const v4& size) {
    if (image_index < 0 || size_t(image_index) >= m_image_list.size()) return -1;
    Image& image = m_image_list[size_t(image_index)];
    // The first answer wins: later ones change nothing and still return 0. At item scale 2, a 100
    // by 50 image is stored as 200 by 100.
    if (image.state == Image::STATE_REQ_SIZE) {
        image.size = size * m_item_scale;
        image.state = Image::STATE_READY;
    }
    return 0;
}

int32_t RichText::SetTexture(const graph::SurfacePtr& surf, int32_t parts, uint32_t) {
    if (parts < 0 || size_t(parts) >= m_item_list.size()) return -1;
    Widget* widget = m_item_list[size_t(parts)]->widget;
    if (!widget) return -1;
    // display_widget made the plane with alpha 0; this makes it visible now that it has a texture.
    widget->SetColor(v4(1.0f, 1.0f, 1.0f, 1.0f));
    return widget->SetTexture(surf);
}

float RichText::LayoutWidth() const {
    return m_size.extract_x();
}

bool RichText::GetImageSize(int32_t image_index, v4& size) const {
    if (image_index < 0 || size_t(image_index) >= m_image_list.size()) return false;
    const Image& image = m_image_list[size_t(image_index)];
    // An image whose size has not been answered yet gives false and leaves size untouched.
    if (image.state != Image::STATE_READY) return false;
    size = image.size;
    return true;
}

std::string RichText::GetImageUrl(int32_t image_index) const {
    std::string url;
    GetImageUrl(image_index, url);
    return url;
}

std::unique_ptr<RichText::TextMeasurer> RichText::MakeTextMeasurer() {
    auto measurer = std::make_unique<RichTextLabelMeasurer>(this, graph::FontRasterizerPtr());
    // An unusable measurer is discarded and the caller gets null.
    if (!measurer->IsValid()) return nullptr;
    return measurer;
}

void RichText::send(int32_t id, int32_t word0) {
    Event e(EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, word0, 0, 0, 0);
    DoEvent(id, &e);
}

Widget* FactoryRichText(Widget* parent) {
    return new (std::nothrow) RichText(parent, nullptr);
}

namespace {

WidgetParam* FactoryRichTextParam() {
    return new (std::nothrow) ScrollViewBaseParam();
}
WidgetLayoutParam* FactoryRichTextLayout() {
    return new (std::nothrow) WidgetLayoutParam();
}
WidgetStyleParam* FactoryRichTextStyle() {
    return new (std::nothrow) ScrollViewBaseStyleParam();
}
WidgetHandlerParam* FactoryRichTextHandler() {
    return new (std::nothrow) WidgetHandlerParam();
}

}  // namespace

// The set and style factories create the scroll view's own types, so rich text adds no parameters
// of its own here.
FactoryFuncTable g_factoryRichText = {RichText::TypeName(), FactoryRichText,
                                      FactoryRichTextParam, FactoryRichTextLayout,
                                      FactoryRichTextStyle, FactoryRichTextHandler};

}  // namespace quv::ui

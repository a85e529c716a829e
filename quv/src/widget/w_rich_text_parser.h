// The rich text's markup parser: one pass over UTF-8 bytes into layout elements and the list of
// images they refer to. It never fails as a whole: what it cannot read becomes text or is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "math/vector.h"
#include "widget/w_rich_text.h"
#include "widget/w_rich_text_elements.h"

namespace quv::ui {

// Holds the settings, working state and tag handlers for one parse of a byte range given by the
// caller. The call order is to construct it, adjust the settings through the reference accessors,
// run parse() and then collect the results with get(). Tags map by name to a pair of member
// functions, of which the begin handler also receives the attributes and the end handler only the
// tag name. Handlers and text routines share the current text element, the attribute stack, and
// the list, table and white-space state, so the order of the input decides what each of them sees.
class RichText::HtmlParser {
public:
    static constexpr size_t TEXT_BUFFER_SIZE = 2040;
    static constexpr size_t TEXT_BUFFER_GROW_SIZE = 256;
    static constexpr size_t MAX_ATTR_STACK_SIZE = 16;
    static constexpr float MAX_ATTR_WIDTH = 2048.0f;
    static constexpr float MAX_IMAGE_WIDTH = 2048.0f;
    static constexpr float MAX_IMAGE_HEIGHT = 2048.0f;
    static constexpr uint32_t MAX_TABLE_COLUMNS = 16;
    static constexpr int NUM_FONT_SIZE = 8;
    // Entry 0: the indent step per list level; 1 to 7: the sizes of <font size=1> to size=7.
    static const float s_default_font_size_table[NUM_FONT_SIZE];

    struct Image {
        std::string url;
        math::v4 size{0.0f, 0.0f, 0.0f, 0.0f};  // markup width and height, 0 where not given
    };
    using ElemList = std::list<ElemBase*>;
    using ImageList = std::list<Image>;
    using AttrMap = std::map<std::string, std::string>;

    HtmlParser(const char* begin, const char* end, const math::v4& widget_size);
    ~HtmlParser();
    // A memberwise copy would leave two parsers pointing at the same text buffer and the same
    // elements, so copying is ruled out.
    HtmlParser(const HtmlParser&) = delete;
    HtmlParser& operator=(const HtmlParser&) = delete;

    math::v4& default_color() { return m_default_color; }
    float& item_scale() { return m_item_scale; }
    // The index is not checked and must be 0 to 7. Index 0 changes the list indent, not a font
    // size.
    float& font_size(int index) { return m_font_size_table[index]; }
    bool& ignore_html_image_size() { return m_ignore_html_image_size; }

    void parse();
    // Moves both results to the end of the caller's lists; the parser keeps nothing.
    void get(ElemList& elems, ImageList& images);

private:
    // A stack entry is a complete text element plus the tag that opened it, so a closing tag can
    // be matched by name and the earlier style taken from the entry.
    class TextAttr : public ElemText {
    public:
        explicit TextAttr(std::string t) : tag(std::move(t)) {}
        std::string tag;
    };
    using BeginHandler = void (HtmlParser::*)(const std::string& tag, const AttrMap& attrs);
    using EndHandler = void (HtmlParser::*)(const std::string& tag);

    bool parse_tag();
    char16_t parse_character_entity_reference();
    // The result is a single 16-bit unit, so one return value covers code points up to 0xFFFF.
    char16_t parse_utf8_character();
    void put_char_to_elem_text(char16_t c);
    void put_char_to_text_buffer(char16_t c);
    void append_elem_text();
    void append_elem_break();
    bool append_elem(ElemBase* elem);
    void push_text_attr(const std::string& tag);
    bool pop_text_attr(const std::string& tag);
    float font_size_to_point(long n) const;
    float indent_level_to_point(int32_t level) const;
    void clear_white_space();
    // A dimension of `img` or `td`: a percentage of `extent`, else the value scaled up to `max`.
    float attr_dimension(const AttrMap& attrs, const char* name, float extent, float max) const;

    void begin_b(const std::string& tag, const AttrMap& attrs);
    void end_style(const std::string& tag);
    void begin_br(const std::string& tag, const AttrMap& attrs);
    void begin_font(const std::string& tag, const AttrMap& attrs);
    void begin_h(const std::string& tag, const AttrMap& attrs);
    void end_h(const std::string& tag);
    void begin_head(const std::string& tag, const AttrMap& attrs);
    void end_head(const std::string& tag);
    void begin_img(const std::string& tag, const AttrMap& attrs);
    void begin_li(const std::string& tag, const AttrMap& attrs);
    void end_li(const std::string& tag);
    void begin_nobr(const std::string& tag, const AttrMap& attrs);
    void begin_list(const std::string& tag, const AttrMap& attrs);
    void end_list(const std::string& tag);
    void begin_p(const std::string& tag, const AttrMap& attrs);
    void end_p(const std::string& tag);
    void begin_table(const std::string& tag, const AttrMap& attrs);
    void end_table(const std::string& tag);
    void begin_td(const std::string& tag, const AttrMap& attrs);
    void end_td(const std::string& tag);
    void begin_tr(const std::string& tag, const AttrMap& attrs);
    void end_tr(const std::string& tag);
    // These two take a plain C string and no attributes, so their type does not fit the handler
    // table; they have to be called directly.
    void begin_hidden(const char* tag);
    void end_hidden(const char* tag);

    std::map<std::string, std::pair<BeginHandler, EndHandler>> m_tag_table;
    std::map<std::string, char16_t> m_char_entity_ref_table;
    size_t m_max_char_entity_ref_length = 0;
    std::map<std::string, uint32_t> m_color_table;
    // The list holds raw pointers and frees only its own nodes, so whoever takes the elements
    // through get() also takes on deleting them.
    ElemList m_elem_list;
    ImageList m_image_list;
    // Plain pointers into text that is not copied here, so the caller's bytes must outlive the
    // parse.
    const char* m_str;
    const char* m_str_end;
    math::v4 m_widget_size;
    const char* m_iter;
    ElemText m_elem_text;
    char16_t* m_text_buffer = nullptr;
    size_t m_text_buffer_size = 0;
    size_t m_text_length = 0;
    // Entries are owned by the stack and are freed when popped, so no pointer to one may be kept
    // past its pop.
    std::vector<std::unique_ptr<TextAttr>> m_attr_stack;
    int32_t m_ignore_counter = 0;
    math::v4 m_default_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_item_scale = 1.0f;
    float m_font_size_table[NUM_FONT_SIZE];
    bool m_ignore_html_image_size = false;
    bool m_line_break_detected = false;
    bool m_insert_space = false;
    char16_t m_last_non_space_char = 0;
    int32_t m_indent_level = 0;
    uint32_t m_nobr_id = 0;
    // One pointer, one row and one column describe a single table; there is no stack for an outer
    // table.
    ElemTableBegin* m_table_ptr = nullptr;
    uint32_t m_table_row = 0;
    uint32_t m_table_column = 0;
};

}  // namespace quv::ui

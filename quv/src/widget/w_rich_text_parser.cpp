// The rich text's markup parser: white space, UTF-8, character references, comments and hidden
// sections, tags with their attributes, the style stack, lists, no-break runs and tables.
#include "widget/w_rich_text_parser.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "std/stdc/kiv_quv_string.h"

namespace quv::ui {

namespace {

using HtmlParser = RichText::HtmlParser;

constexpr char16_t kReplacement = u'?';
constexpr char16_t kFirstWideScript = 0x2E00;    // a line feed before CJK and later adds nothing
constexpr uint64_t kDigitLimit = 0xFFFFFFFFull;  // digit runs saturate here

const std::pair<const char*, char16_t> kCharEntityRefs[] = {
    {"lt", 0x003C},   {"gt", 0x003E},  {"amp", 0x0026},  {"apos", 0x0027},  {"quot", 0x0022},
    {"nbsp", 0x00A0}, {"reg", 0x00AE}, {"copy", 0x00A9}, {"trade", 0x2122},
};

const std::pair<const char*, uint32_t> kColors[] = {
    {"black", 0x000000},  {"gray", 0x808080},    {"silver", 0xC0C0C0}, {"white", 0xFFFFFF},
    {"red", 0xFF0000},    {"yellow", 0xFFFF00},  {"lime", 0x00FF00},   {"aqua", 0x00FFFF},
    {"blue", 0x0000FF},   {"fuchsia", 0xFF00FF}, {"maroon", 0x800000}, {"olive", 0x808000},
    {"green", 0x008000},  {"teal", 0x008080},    {"navy", 0x000080},   {"purple", 0x800080},
    {"orange", 0xFFA500},
};

int my_tolower(int c) {
    return kiv_quv_tolower(c);
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Where a tag name, an attribute name or an unquoted value ends.
bool IsTokenEnd(char c) {
    return c == '=' || c == ' ' || c == '\t' || c == '\n' || c == '/' || c == '>';
}

// Between attributes.
bool IsAttrSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A double-quoted token as written (`iter` left behind the closing quote), else the bytes up
// to a token end, lower-cased (`iter` left on that end).
std::string get_token(const char*& iter, const char* end) {
    std::string token;
    if (iter >= end) return token;
    if (*iter == '"') {
        // Inside quotes nothing but the closing quote ends the token, so spaces, '=' and '>' can
        // be part of a value. Without a closing quote the token takes all the rest up to `end`.
        const char* close =
            static_cast<const char*>(std::memchr(iter + 1, '"', size_t(end - iter - 1)));
        const char* stop = close ? close : end;
        token.assign(iter + 1, stop);
        iter = close ? close + 1 : end;
        return token;
    }
    // Standing on a token end yields an empty token and no movement, so a caller that loops must
    // step over that character itself.
    for (; iter < end && !IsTokenEnd(*iter); ++iter)
        token.push_back(char(my_tolower(static_cast<unsigned char>(*iter))));
    return token;
}

// The leading decimal digits of `s`, saturating; false when it does not start with one.
bool LeadingNumber(const std::string& s, uint64_t& value, size_t& after) {
    // For "120px" the value is 120 and `after` is 3, which lets attr_dimension look for a '%'
    // right behind the digits.
    value = 0;
    after = 0;
    while (after < s.size() && IsDigit(s[after])) {
        // Capping at each digit keeps the product far below the 64-bit limit, however long the run
        // is.
        value = std::min(value * 10 + uint64_t(s[after] - '0'), kDigitLimit);
        ++after;
    }
    return after > 0;
}

const std::string* FindAttr(const HtmlParser::AttrMap& attrs, const char* name) {
    const auto it = attrs.find(name);
    return it == attrs.end() ? nullptr : &it->second;
}

}  // namespace

// Slot 0 is the indent step used by indent_level_to_point; slots 1 to 7 are the sizes that a font
// tag can ask for, slot 3 being the one text starts with.
const float RichText::HtmlParser::s_default_font_size_table[NUM_FONT_SIZE] = {
    30.0f, 4.5f, 5.625f, 6.75f, 7.875f, 9.0f, 10.125f, 11.25f};

// The text is not copied: the parser keeps pointers into the caller's buffer, which must outlive
// parse. An end before the beginning counts as empty text.
RichText::HtmlParser::HtmlParser(const char* begin, const char* end, const math::v4& widget_size)
    : m_str(begin),
      m_str_end(end < begin ? begin : end),
      m_widget_size(widget_size),
      m_iter(begin) {
    std::copy(std::begin(s_default_font_size_table), std::end(s_default_font_size_table),
              m_font_size_table);
    m_attr_stack.reserve(MAX_ATTR_STACK_SIZE);
    if (m_tag_table.empty()) {
        // The handlers get the tag's name because several tags share one: begin_h reads the
        // heading level out of it, and the style stack compares it. A null end handler makes
        // parse_tag pass over the end tag.
        const auto add = [this](const char* tag, BeginHandler b, EndHandler e) {
            m_tag_table.emplace(tag, std::make_pair(b, e));
        };
        add("b", &HtmlParser::begin_b, &HtmlParser::end_style);
        add("strong", &HtmlParser::begin_b, &HtmlParser::end_style);
        add("br", &HtmlParser::begin_br, nullptr);
        add("font", &HtmlParser::begin_font, &HtmlParser::end_style);
        for (const char* h : {"h1", "h2", "h3", "h4", "h5", "h6"})
            add(h, &HtmlParser::begin_h, &HtmlParser::end_h);
        add("head", &HtmlParser::begin_head, &HtmlParser::end_head);
        add("img", &HtmlParser::begin_img, nullptr);
        add("li", &HtmlParser::begin_li, &HtmlParser::end_li);
        add("nobr", &HtmlParser::begin_nobr, &HtmlParser::end_style);
        add("ol", &HtmlParser::begin_list, &HtmlParser::end_list);
        add("ul", &HtmlParser::begin_list, &HtmlParser::end_list);
        add("p", &HtmlParser::begin_p, &HtmlParser::end_p);
        add("table", &HtmlParser::begin_table, &HtmlParser::end_table);
        add("td", &HtmlParser::begin_td, &HtmlParser::end_td);
        add("tr", &HtmlParser::begin_tr, &HtmlParser::end_tr);
    }
    if (m_char_entity_ref_table.empty()) {
        for (const auto& [name, c] : kCharEntityRefs) {
            m_char_entity_ref_table.emplace(name, c);
            m_max_char_entity_ref_length =
                std::max(m_max_char_entity_ref_length, std::strlen(name));
        }
    }
    if (m_color_table.empty())
        for (const auto& [name, rgb] : kColors) m_color_table.emplace(name, rgb);
}

RichText::HtmlParser::~HtmlParser() {
    for (ElemBase* e : m_elem_list) delete e;
    delete[] m_text_buffer;
}

// Splicing moves the list nodes, so the caller then owns the elements and a second call in a row
// adds nothing. Image indices count from the start of this parser's list and match positions in
// `images` only if that was empty before.
void RichText::HtmlParser::get(ElemList& elems, ImageList& images) {
    elems.splice(elems.end(), m_elem_list);
    images.splice(images.end(), m_image_list);
}

// With no last character, parse drops the white space that follows, which is how leading spaces
// vanish at the start of the text, a line or a cell.
void RichText::HtmlParser::clear_white_space() {
    m_line_break_detected = false;
    m_insert_space = false;
    m_last_non_space_char = 0;
}

// Each step works on the byte at m_iter and leaves it on the last byte it used; the loop's
// increment then moves on. White space only sets flags, and the space is written when the next
// character arrives, so trailing white space is never stored.
void RichText::HtmlParser::parse() {
    m_elem_text.bold = false;
    m_elem_text.color = m_default_color;
    m_elem_text.point = font_size_to_point(3);
    m_elem_text.indent = 0.0f;
    m_elem_text.list_item_mark = false;
    m_elem_text.nobr_id = 0;
    m_text_length = 0;
    clear_white_space();
    m_indent_level = 0;
    m_nobr_id = 0;
    m_table_ptr = nullptr;
    m_table_row = m_table_column = 0;

    for (m_iter = m_str; m_iter < m_str_end; ++m_iter) {
        const char c = *m_iter;
        if (c == ' ' || c == '\t') {
            if (m_last_non_space_char) m_insert_space = true;
            continue;
        }
        // A single line feed becomes a space or nothing depending on the character after it: a
        // letter "b" gets a space in front, while a character from 0x2E00 up gets none. A second
        // line feed sets m_insert_space, and the space then comes in either case.
        if (c == '\n') {
            if (m_last_non_space_char) {
                if (m_line_break_detected)
                    m_insert_space = true;
                else
                    m_line_break_detected = true;
            }
            continue;
        }
        // Dropped, so a carriage return with its line feed counts as one line break.
        if (c == '\r') continue;
        // When parse_tag declines, the '<' falls through and is stored as an ordinary character,
        // as in "a < b".
        if (c == '<' && parse_tag()) {
            if (m_iter >= m_str_end) break;
            continue;
        }
        const char16_t ch = c == '&' ? parse_character_entity_reference() : parse_utf8_character();
        if (m_ignore_counter == 0) put_char_to_elem_text(ch);
    }
    append_elem_text();
}

// Leaves `m_iter` on the last byte of the character.
char16_t RichText::HtmlParser::parse_utf8_character() {
    const auto lead = static_cast<unsigned char>(*m_iter);
    if (lead < 0x80) return lead;
    size_t tail;
    uint32_t cp;
    // Bytes 0x80 to 0xC1 cannot begin a UTF-8 character and those above 0xF4 would pass the last
    // code point; each gives one '?' and only that byte is used up.
    if (lead < 0xC2 || lead > 0xF4) return kReplacement;
    if (lead < 0xE0) {
        tail = 1;
        cp = lead & 0x1F;
    } else if (lead < 0xF0) {
        tail = 2;
        cp = lead & 0x0F;
    } else {
        tail = 3;
        cp = lead & 0x07;
    }
    if (size_t(m_str_end - m_iter - 1) < tail) {
        m_iter = m_str_end - 1;
        return kReplacement;
    }
    // Each further byte adds its low six bits: E3 81 82 starts with 3, becomes 0xC1 and ends as
    // 0x3042.
    for (size_t i = 0; i < tail; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(*++m_iter) & 0x3F);
    // Code points past 16 bits, which is where valid four-byte characters lie, become one '?'; no
    // surrogate pairs are made.
    return cp > 0xFFFD ? kReplacement : char16_t(cp);
}

// With `m_iter` on '&': the referenced character with `m_iter` on its last byte (a ';' behind
// it included), or '&' itself with `m_iter` unmoved.
char16_t RichText::HtmlParser::parse_character_entity_reference() {
    const char* p = m_iter + 1;
    if (p >= m_str_end) return u'&';
    if (*p == '#') {
        ++p;
        int base = 10;
        if (p < m_str_end && (*p == 'x' || *p == 'X') && p + 1 < m_str_end && HexValue(p[1]) >= 0) {
            base = 16;
            ++p;
        } else if (p >= m_str_end || !IsDigit(*p)) {
            return u'&';
        }
        uint32_t value = 0;
        for (; p < m_str_end; ++p) {
            const int d = base == 16 ? HexValue(*p) : (IsDigit(*p) ? *p - '0' : -1);
            if (d < 0) break;
            // The cap lies above 0xFFFF, so an oversized number still ends as '?', and times 16 it
            // still fits 32 bits.
            value = std::min<uint32_t>(value * uint32_t(base) + uint32_t(d), 0x110000);
        }
        m_iter = p - 1;
        if (p < m_str_end && *p == ';') m_iter = p;
        return value > 0xFFFF ? kReplacement : char16_t(value);
    }
    const char* name_end = p;
    while (name_end < m_str_end && IsAsciiLetter(*name_end)) ++name_end;
    const size_t length = size_t(name_end - p);
    if (length == 0 || length > m_max_char_entity_ref_length) return u'&';
    // The whole run of letters must be a known name: "&ampx" looks up "ampx", finds nothing and
    // stays as written.
    const auto it = m_char_entity_ref_table.find(std::string(p, name_end));
    if (it == m_char_entity_ref_table.end()) return u'&';
    m_iter = name_end - 1;
    if (name_end < m_str_end && *name_end == ';') m_iter = name_end;
    return it->second;
}

// Returns false, with m_iter unmoved, only when the '<' does not open a tag. Once true it has
// consumed the tag, known or not, and m_iter stands on its last byte. An unclosed one uses up the
// rest of the text.
bool RichText::HtmlParser::parse_tag() {
    const char* it = m_iter + 1;
    if (it >= m_str_end) return false;
    if (!(*it == '!' || *it == '/' || IsAsciiLetter(*it))) return false;

    const size_t left = size_t(m_str_end - m_iter);
    if (left >= 4 && std::memcmp(m_iter, "<!--", 4) == 0) {
        const char* body = m_iter + 4;
        const char* close = nullptr;
        for (const char* q = body; q + 3 <= m_str_end; ++q)
            if (q[0] == '-' && q[1] == '-' && q[2] == '>') {
                close = q;
                break;
            }
        if (!close) {
            m_iter = m_str_end - 1;
            return true;
        }
        const char* word = body;
        // The word must follow the opening dashes directly, as a leading space gives an empty
        // token. Unquoted words come back lower-cased, hence the lower-case names here. Both
        // markers use one stack name so that the end finds what the start pushed.
        const std::string token = get_token(word, close);
        if (token == "qel_nd_start")
            begin_hidden("QEL_ND_start");
        else if (token == "qel_nd_end")
            end_hidden("QEL_ND_start");
        m_iter = close + 2;
        return true;
    }

    bool end_tag = false;
    if (*it == '/') {
        end_tag = true;
        if (++it >= m_str_end) {
            m_iter = m_str_end - 1;
            return true;
        }
    }
    const std::string name = get_token(it, m_str_end);

    // Attributes, at most eight; a text ending right after a dropped name still applies the tag.
    AttrMap attrs;
    bool cut_off = false, applies_at_end = false;
    for (int read = 0; read < 8;) {
        while (it < m_str_end && IsAttrSpace(*it)) ++it;
        if (it >= m_str_end) {
            cut_off = true;
            break;
        }
        if (*it == '>' || *it == '/') break;
        const std::string attr = get_token(it, m_str_end);
        while (it < m_str_end && IsAttrSpace(*it)) ++it;
        if (it >= m_str_end) {
            cut_off = true;
            break;
        }
        if (*it == '=') {
            ++it;
            while (it < m_str_end && IsAttrSpace(*it)) ++it;
            if (it >= m_str_end) {
                cut_off = true;
                break;
            }
            std::string value = get_token(it, m_str_end);
            if (!attr.empty()) attrs[attr] = std::move(value);
            ++read;
        } else if (*it == '/' || *it == '>') {
            if (!attr.empty()) attrs[attr] = std::string();
            ++read;
        } else {
            ++it;  // the name goes with the one character behind it
            if (it >= m_str_end) {
                applies_at_end = true;
                break;
            }
        }
    }
    // The search begins behind the attributes read so far, so a '>' inside a quoted value among
    // them does not close the tag.
    const char* close =
        applies_at_end || cut_off
            ? nullptr
            : static_cast<const char*>(std::memchr(it, '>', size_t(m_str_end - it)));
    if (!close && !applies_at_end) {
        m_iter = m_str_end - 1;
        return true;
    }

    const auto entry = m_tag_table.find(name);
    if (entry != m_tag_table.end()) {
        if (end_tag) {
            if (entry->second.second) (this->*entry->second.second)(name);
        } else {
            (this->*entry->second.first)(name, attrs);
        }
    }
    m_iter = close ? close : m_str_end - 1;
    return true;
}

// The pending space is written here, in front of the character, so it falls into the run that is
// open now: with "a " before a bold tag and "b" inside it, the runs are "a" and " b".
void RichText::HtmlParser::put_char_to_elem_text(char16_t c) {
    if (m_insert_space || (m_line_break_detected && c < kFirstWideScript))
        put_char_to_text_buffer(u' ');
    m_last_non_space_char = c;
    m_line_break_detected = m_insert_space = false;
    put_char_to_text_buffer(c);
}

void RichText::HtmlParser::put_char_to_text_buffer(char16_t c) {
    if (m_text_length == m_text_buffer_size) {
        const size_t size =
            m_text_buffer_size == 0 ? TEXT_BUFFER_SIZE : m_text_buffer_size + TEXT_BUFFER_GROW_SIZE;
        auto* grown = new (std::nothrow) char16_t[size];
        if (!grown) return;
        if (m_text_length) std::memcpy(grown, m_text_buffer, m_text_length * sizeof(char16_t));
        delete[] m_text_buffer;
        m_text_buffer = grown;
        m_text_buffer_size = size;
    }
    m_text_buffer[m_text_length++] = c;
}

// Ends the current run with the style m_elem_text holds at this moment, so a handler must call it
// before it changes the style; otherwise the waiting text would take the new one. With no text
// waiting it does nothing, so a repeated call adds no empty run.
void RichText::HtmlParser::append_elem_text() {
    if (m_text_length == 0) return;
    auto* text = new (std::nothrow) ElemText;
    auto* str = new (std::nothrow) char16_t[m_text_length + 1];
    if (!text || !str) {
        delete text;
        delete[] str;
        return;
    }
    text->CopyStyle(m_elem_text);
    std::memcpy(str, m_text_buffer, m_text_length * sizeof(char16_t));
    str[m_text_length] = 0;
    text->str = str;
    m_text_length = 0;
    if (m_text_buffer_size > TEXT_BUFFER_SIZE) {
        delete[] m_text_buffer;
        m_text_buffer = nullptr;
        m_text_buffer_size = 0;
    }
    append_elem(text);
}

void RichText::HtmlParser::append_elem_break() {
    if (auto* br = new (std::nothrow) ElemBreak) append_elem(br);
    // White space behind a break must not turn into a space at the start of the next line.
    clear_white_space();
}

// Takes ownership either way: inside a hidden section the element is deleted at once, and false
// tells the caller not to keep a pointer to it, which begin_table relies on.
bool RichText::HtmlParser::append_elem(ElemBase* elem) {
    if (m_ignore_counter > 0) {
        delete elem;
        return false;
    }
    m_elem_list.push_back(elem);
    return true;
}

void RichText::HtmlParser::push_text_attr(const std::string& tag) {
    if (m_attr_stack.size() >= MAX_ATTR_STACK_SIZE) return;
    auto attr = std::make_unique<TextAttr>(tag);
    attr->CopyStyle(m_elem_text);
    m_attr_stack.push_back(std::move(attr));
}

bool RichText::HtmlParser::pop_text_attr(const std::string& tag) {
    // Only the top entry can match, so an end tag out of order changes nothing: after b and then
    // font, an end tag for b finds font on top and the call returns false.
    if (m_attr_stack.empty() || m_attr_stack.back()->tag != tag) return false;
    m_elem_text.CopyStyle(*m_attr_stack.back());
    m_attr_stack.pop_back();
    return true;
}

float RichText::HtmlParser::font_size_to_point(long n) const {
    // The clamp keeps slot 0, the indent step, out of reach: size 0 gives slot 1, size 9 gives
    // slot 7, 11.25 before scaling.
    return m_font_size_table[std::clamp<long>(n, 1, 7)] * m_item_scale;
}

float RichText::HtmlParser::indent_level_to_point(int32_t level) const {
    return m_font_size_table[0] * float(level) * m_item_scale;
}

// With an extent of 400, "50%" gives 200 and "150%" is held at 400; percentages are neither scaled
// nor limited by `max`. A plain number is scaled, then limited. A missing or non-numeric value
// gives 0.
float RichText::HtmlParser::attr_dimension(const AttrMap& attrs, const char* name, float extent,
                                           float max) const {
    const std::string* value = FindAttr(attrs, name);
    uint64_t v = 0;
    size_t after = 0;
    if (!value || !LeadingNumber(*value, v, after)) return 0.0f;
    if (after < value->size() && (*value)[after] == '%')
        return float(std::min<uint64_t>(v, 100)) / 100.0f * extent;
    return std::min(float(v) * m_item_scale, max);
}

void RichText::HtmlParser::begin_b(const std::string& tag, const AttrMap&) {
    append_elem_text();
    push_text_attr(tag);
    m_elem_text.bold = true;
}

// The end of a tag whose only effect was its style: the style it saved comes back.
void RichText::HtmlParser::end_style(const std::string& tag) {
    append_elem_text();
    pop_text_attr(tag);
}

void RichText::HtmlParser::begin_br(const std::string&, const AttrMap&) {
    append_elem_text();
    append_elem_break();
}

void RichText::HtmlParser::begin_font(const std::string& tag, const AttrMap& attrs) {
    append_elem_text();
    push_text_attr(tag);
    // "#ff8000" builds up 0xFF8000, which gives 1, about 0.5 and 0. A name that is not in the
    // table leaves the current color.
    if (const std::string* color = FindAttr(attrs, "color")) {
        bool known = false;
        uint32_t rgb = 0;
        if (color->size() == 7 && (*color)[0] == '#') {
            known = true;
            for (size_t i = 1; i < 7 && HexValue((*color)[i]) >= 0; ++i)
                rgb = rgb * 16 + uint32_t(HexValue((*color)[i]));
        } else if (const auto it = m_color_table.find(*color); it != m_color_table.end()) {
            known = true;
            rgb = it->second;
        }
        if (known)
            m_elem_text.color =
                math::v4(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                         float(rgb & 0xFF) / 255.0f, 1.0f);
    }
    if (const std::string* size = FindAttr(attrs, "size")) {
        uint64_t n = 0;
        size_t after = 0;
        if (LeadingNumber(*size, n, after)) m_elem_text.point = font_size_to_point(long(n));
    }
}

void RichText::HtmlParser::begin_h(const std::string& tag, const AttrMap&) {
    append_elem_text();
    push_text_attr(tag);
    // The sizes run against the heading numbers: h1 takes slot 6, 10.125 before scaling, h4 slot
    // 3, the normal size, and h6 slot 1.
    m_elem_text.point = font_size_to_point(7 - (tag[1] - '0'));
    if (!m_elem_list.empty()) append_elem_break();
}

void RichText::HtmlParser::end_h(const std::string& tag) {
    append_elem_text();
    pop_text_attr(tag);
    append_elem_break();
}

// The waiting text is flushed while the counter still has its old value; raised first, it would
// make append_elem delete text that came before the section. The counter lets sections nest.
void RichText::HtmlParser::begin_hidden(const char* tag) {
    append_elem_text();
    push_text_attr(tag);
    ++m_ignore_counter;
}

void RichText::HtmlParser::end_hidden(const char* tag) {
    // The counter falls only when the top of the stack is the matching start, so a stray end mark
    // does not reveal hidden text.
    if (pop_text_attr(tag)) --m_ignore_counter;
}

void RichText::HtmlParser::begin_head(const std::string&, const AttrMap&) {
    begin_hidden("head");
}

void RichText::HtmlParser::end_head(const std::string&) {
    end_hidden("head");
}

void RichText::HtmlParser::begin_img(const std::string&, const AttrMap& attrs) {
    append_elem_text();
    const std::string* src = FindAttr(attrs, "src");
    if (!src) return;
    const float w = attr_dimension(attrs, "width", m_widget_size.extract_x(), MAX_IMAGE_WIDTH);
    const float h = attr_dimension(attrs, "height", m_widget_size.extract_y(), MAX_IMAGE_HEIGHT);
    m_image_list.push_back(Image{*src, math::v4(w, h, 0.0f, 0.0f)});
    auto* image = new (std::nothrow) ElemImage;
    if (!image) return;
    image->image_index = int32_t(m_image_list.size() - 1);
    image->indent = indent_level_to_point(m_indent_level);
    image->nobr_id = m_elem_text.nobr_id;
    image->size =
        m_ignore_html_image_size ? math::v4(0.0f, 0.0f, 0.0f, 0.0f) : math::v4(w, h, 0.0f, 0.0f);
    append_elem(image);
}

void RichText::HtmlParser::begin_li(const std::string& tag, const AttrMap&) {
    // An item ends the line of the one before it, also when that line's last run was already
    // flushed by its own end tag.
    append_elem_text();
    if (!m_elem_list.empty() && m_elem_list.back()->type != ElemBase::ELEM_BREAK)
        append_elem_break();
    push_text_attr(tag);
    auto* bullet = new (std::nothrow) ElemText;
    auto* str = new (std::nothrow) char16_t[3]{0x30FB, 0x0020, 0};
    if (!bullet || !str) {
        delete bullet;
        delete[] str;
        return;
    }
    bullet->CopyStyle(m_elem_text);
    bullet->str = str;
    bullet->bold = false;
    bullet->list_item_mark = true;
    append_elem(bullet);
}

void RichText::HtmlParser::end_li(const std::string& tag) {
    append_elem_text();
    pop_text_attr(tag);
    append_elem_break();
}

void RichText::HtmlParser::begin_nobr(const std::string& tag, const AttrMap&) {
    append_elem_text();
    push_text_attr(tag);
    // Counting up before use keeps 0 for text outside such a run, and gives adjacent runs
    // different numbers so that they stay apart.
    m_elem_text.nobr_id = ++m_nobr_id;
}

void RichText::HtmlParser::begin_list(const std::string& tag, const AttrMap&) {
    append_elem_text();
    push_text_attr(tag);
    append_elem_break();
    ++m_indent_level;
    m_elem_text.indent = indent_level_to_point(m_indent_level);
}

void RichText::HtmlParser::end_list(const std::string& tag) {
    append_elem_text();
    if (pop_text_attr(tag) && m_indent_level > 0) {
        --m_indent_level;
        m_elem_text.indent = indent_level_to_point(m_indent_level);
    }
    append_elem_break();
}

void RichText::HtmlParser::begin_p(const std::string& tag, const AttrMap&) {
    append_elem_text();
    push_text_attr(tag);
    // No break at the very start, so the text does not open with an empty line. Two paragraphs in
    // a row get one break from end_p and one from here, two in all between them.
    if (!m_elem_list.empty()) append_elem_break();
}

void RichText::HtmlParser::end_p(const std::string& tag) {
    append_elem_text();
    pop_text_attr(tag);
    append_elem_break();
}

void RichText::HtmlParser::begin_table(const std::string&, const AttrMap&) {
    append_elem_text();
    if (m_table_ptr) return;  // nested tables flatten into the open one
    auto* table = new (std::nothrow) ElemTableBegin;
    // In a hidden section append_elem has deleted the table, and m_table_ptr stays null, so the
    // cell and row handlers then do nothing beyond flushing text.
    if (!table || !append_elem(table)) return;
    m_table_ptr = table;
    m_table_row = m_table_column = 0;
}

void RichText::HtmlParser::end_table(const std::string&) {
    append_elem_text();
    if (!m_table_ptr) return;
    m_table_ptr->rows = m_table_row;
    m_table_ptr = nullptr;
    if (auto* end = new (std::nothrow) ElemTableEnd) append_elem(end);
}

void RichText::HtmlParser::begin_td(const std::string&, const AttrMap& attrs) {
    append_elem_text();
    if (!m_table_ptr) return;
    clear_white_space();
    auto* cell = new (std::nothrow) ElemTableDataBegin;
    if (!cell) return;
    cell->row = m_table_row;
    cell->column = m_table_column;
    cell->width = attr_dimension(attrs, "width", m_widget_size.extract_x(), MAX_ATTR_WIDTH);
    cell->valign = 0;
    uint64_t span = 0;
    size_t after = 0;
    const std::string* colspan = FindAttr(attrs, "colspan");
    // A span that is absent, below 2 or would pass MAX_TABLE_COLUMNS counts as 1. The sum is done
    // in 64 bits so a huge number cannot wrap. At column 2, an accepted span of 3 covers columns 2
    // to 4, and the next cell starts at 5.
    if (!colspan || !LeadingNumber(*colspan, span, after) || span < 2 ||
        uint64_t(m_table_column) + span > MAX_TABLE_COLUMNS)
        span = 1;
    cell->colspan = uint32_t(span);
    m_table_column += cell->colspan;
    append_elem(cell);
}

void RichText::HtmlParser::end_td(const std::string&) {
    append_elem_text();
    if (!m_table_ptr) return;
    if (auto* end = new (std::nothrow) ElemTableDataEnd) append_elem(end);
}

void RichText::HtmlParser::begin_tr(const std::string&, const AttrMap&) {
    append_elem_text();
}

void RichText::HtmlParser::end_tr(const std::string&) {
    append_elem_text();
    if (!m_table_ptr) return;
    // The widest row sets the table's column count, spans included: rows of 2 and 3 columns give
    // 3.
    m_table_ptr->columns = std::max(m_table_ptr->columns, m_table_column);
    m_table_column = 0;
    ++m_table_row;
}

}  // namespace quv::ui

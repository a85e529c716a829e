// Text that arrived as UTF-8 or as UTF-16 and is handed out in either form, converting on
// demand; and small tokenising helpers on narrow strings.
#pragma once

#include <list>
#include <map>
#include <vector>

#include "common/string_types.h"

namespace quv::common {

// Holds its text in one form only: the narrow one when both are filled. With both empty the
// object is "empty" and combines and compares as nothing.
class StringUtil {
public:
    StringUtil() {}
    StringUtil(const char* str) : m_string(str ? str : "") {}
    StringUtil(const quv::string& str) : m_string(str) {}
    StringUtil(const char16_t* str) : m_wstring(str ? str : u"") {}
    StringUtil(const quv::wstring& str) : m_wstring(str) {}
    virtual ~StringUtil() {}

    quv::string GetString() const;
    quv::wstring GetWString() const;

    // An empty left-hand object yields an empty result, whatever `str` holds.
    StringUtil operator+(const StringUtil& str) const;
    StringUtil& operator+=(const StringUtil& str);
    // Both are false for an empty left-hand object.
    bool operator==(const StringUtil& str) const;
    bool operator!=(const StringUtil& str) const;

    // Formats printf-style into the narrow form, never cutting the text.
    void SetFormattedString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same with the wide formatter, into the wide form.
    void SetFormattedString(const char16_t* format, ...);

    std::vector<StringUtil> Split(char delimiter) const;
    // Splits on the first character of `delimiter`; an empty one gives no parts.
    std::vector<StringUtil> Split(const quv::string& delimiter) const;

private:
    bool IsEmpty() const { return m_string.empty() && m_wstring.empty(); }

    quv::string m_string;
    quv::wstring m_wstring;
};

namespace string_util {

using token_list = std::list<quv::string>;
using token_map = std::map<quv::string, quv::string>;

namespace detail {
struct HexTable {
    char text[513];
    constexpr HexTable() : text() {
        constexpr char digits[] = "0123456789ABCDEF";
        for (int byte = 0; byte < 256; ++byte) {
            text[2 * byte] = digits[byte >> 4];
            text[2 * byte + 1] = digits[byte & 15];
        }
    }
};
inline constexpr HexTable kHexTable{};
}  // namespace detail

// The two upper-case hexadecimal digits of every byte value, in order, then a zero byte.
inline constexpr const char (&s_hexstr)[513] = detail::kHexTable.text;

// Appends the non-empty runs between delimiters, from `pos` on.
void tokenize(token_list& tokens, const quv::string& src, unsigned pos, char delim);
// Tokenises on `token_delim`, then splits each token at its first `key_delim` into key and
// value (a token without one is a key with an empty value); later keys overwrite.
void mapping(token_map& map, const quv::string& src, unsigned pos, char token_delim,
             char key_delim);
// Cuts the text into plain runs and segments running from `delim` through `term`.
void dissolve(token_list& tokens, const quv::string& src, unsigned pos, char delim, char term);
// Upper-case hexadecimal text of `len` bytes.
quv::string ToString(const void* data, unsigned len);

}  // namespace string_util

}  // namespace quv::common

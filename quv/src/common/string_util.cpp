#include "common/string_util.h"

#include <cstdarg>

#include "common/utf_conversion.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::common {

quv::string StringUtil::GetString() const {
    if (!m_string.empty()) return m_string;
    quv::string converted;
    if (!m_wstring.empty()) Utf16ToUtf8(m_wstring, &converted);
    return converted;
}

quv::wstring StringUtil::GetWString() const {
    if (!m_wstring.empty()) return m_wstring;
    quv::wstring converted;
    if (!m_string.empty()) Utf8ToUtf16(m_string, &converted);
    return converted;
}

StringUtil StringUtil::operator+(const StringUtil& str) const {
    StringUtil result(*this);
    result += str;
    return result;
}

StringUtil& StringUtil::operator+=(const StringUtil& str) {
    if (!m_string.empty())
        m_string += str.GetString();
    else if (!m_wstring.empty())
        m_wstring += str.GetWString();
    return *this;
}

bool StringUtil::operator==(const StringUtil& str) const {
    if (!m_string.empty()) return m_string == str.GetString();
    if (!m_wstring.empty()) return m_wstring == str.GetWString();
    return false;
}

bool StringUtil::operator!=(const StringUtil& str) const {
    return !IsEmpty() && !(*this == str);
}

namespace {

// Measures the output with a size of 0, then formats into a string of exactly that length.
template <typename String, typename Formatter>
String format_whole(Formatter formatter, const typename String::value_type* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    int length = formatter(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return String();
    String text(static_cast<size_t>(length), 0);
    formatter(text.data(), text.size() + 1, format, args);
    return text;
}

}  // namespace

void StringUtil::SetFormattedString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_string = format_whole<quv::string>(kiv_quv_vsnprintf, format, args);
    va_end(args);
}

void StringUtil::SetFormattedString(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    m_wstring = format_whole<quv::wstring>(kiv_quv_vswprintf, format, args);
    va_end(args);
}

std::vector<StringUtil> StringUtil::Split(char delimiter) const {
    string_util::token_list tokens;
    string_util::tokenize(tokens, GetString(), 0, delimiter);
    return std::vector<StringUtil>(tokens.begin(), tokens.end());
}

std::vector<StringUtil> StringUtil::Split(const quv::string& delimiter) const {
    if (delimiter.empty()) return {};
    return Split(delimiter[0]);
}

namespace string_util {

void tokenize(token_list& tokens, const quv::string& src, unsigned pos, char delim) {
    size_t start = src.find_first_not_of(delim, pos);
    while (start != quv::string::npos) {
        size_t end = src.find(delim, start);
        if (end == quv::string::npos) {
            tokens.push_back(src.substr(start));
            return;
        }
        tokens.push_back(src.substr(start, end - start));
        start = src.find_first_not_of(delim, end + 1);
    }
}

void mapping(token_map& map, const quv::string& src, unsigned pos, char token_delim,
             char key_delim) {
    token_list tokens;
    tokenize(tokens, src, pos, token_delim);
    for (const quv::string& token : tokens) {
        size_t split = token.find(key_delim);
        if (split == quv::string::npos)
            map[token] = quv::string();
        else
            map[token.substr(0, split)] = token.substr(split + 1);
    }
}

void dissolve(token_list& tokens, const quv::string& src, unsigned pos, char delim, char term) {
    size_t start = src.find_first_not_of(delim, pos);
    while (start != quv::string::npos) {
        size_t open = src.find(delim, start);
        if (open == quv::string::npos) {
            tokens.push_back(src.substr(start));
            return;
        }
        tokens.push_back(src.substr(start, open - start));
        size_t close = src.find(term, open + 1);
        if (close == quv::string::npos) {
            tokens.push_back(src.substr(open));
            return;
        }
        tokens.push_back(src.substr(open, close - open + 1));
        start = src.find_first_not_of(delim, close + 1);
    }
}

quv::string ToString(const void* data, unsigned len) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    quv::string text;
    text.reserve(2 * static_cast<size_t>(len));
    for (unsigned i = 0; i < len; ++i) text.append(s_hexstr + 2 * bytes[i], 2);
    return text;
}

}  // namespace string_util

}  // namespace quv::common

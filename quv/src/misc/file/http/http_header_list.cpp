#include "misc/file/http/http_header_list.h"

#include <cstring>

#include "misc/file/file_error.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv {
namespace {

bool IsVisible(unsigned char c) {
    return c > 0x20 && c < 0x7F;
}
bool IsWhite(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

bool HttpHeaderList::Less::operator()(const quv::string& a, const quv::string& b) const {
    return kiv_quv_strcasecmp(a.c_str(), b.c_str()) < 0;
}

void HttpHeaderList::AddHeader(const char* name, const char* value, bool overwrite) {
    quv::string key = name ? name : "";
    quv::string text = value ? value : "";
    auto it = m_headers.find(key);
    if (it == m_headers.end()) {
        m_headers.emplace(std::move(key), ValueList_t{std::move(text)});
    } else if (overwrite) {
        it->second.assign(1, std::move(text));
    } else {
        it->second.push_back(std::move(text));
    }
}

bool HttpHeaderList::RemoveHeader(const char* name) {
    return m_headers.erase(quv::string(name ? name : "")) > 0;
}

const char* HttpHeaderList::GetValue(const char* name, int index) const {
    auto it = m_headers.find(quv::string(name ? name : ""));
    if (it == m_headers.end() || index < 0 || static_cast<size_t>(index) >= it->second.size())
        return nullptr;
    return it->second[static_cast<size_t>(index)].c_str();
}

int32_t HttpHeaderList::EnumHeaders(Callback callback, void* usrdata) const {
    if (!callback) return file_error::kInvalidArgument;
    for (const auto& [name, values] : m_headers) {
        for (const quv::string& value : values) {
            int result = callback(name.c_str(), value.c_str(), usrdata);
            if (result != 0) return result;
        }
    }
    return 0;
}

bool HttpHeaderList::GetHeaders(char* buf, uint32_t* len) const {
    if (!buf || !len || *len == 0) return false;
    size_t limit = *len - 1;
    size_t used = 0;
    for (const auto& [name, values] : m_headers) {
        for (const quv::string& value : values) {
            size_t entry = name.size() + value.size() + 4;
            if (used + entry > limit) return false;
            std::memcpy(buf + used, name.data(), name.size());
            used += name.size();
            std::memcpy(buf + used, ": ", 2);
            used += 2;
            std::memcpy(buf + used, value.data(), value.size());
            used += value.size();
            std::memcpy(buf + used, "\r\n", 2);
            used += 2;
        }
    }
    buf[used] = '\0';
    *len = static_cast<uint32_t>(used + 1);
    return true;
}

bool HttpHeaderList::ParseRawLine(const char* buf, size_t len) {
    if (!buf || len < 2) return false;
    size_t colon = 0;
    while (colon < len && buf[colon] != ':') {
        if (!IsVisible(static_cast<unsigned char>(buf[colon]))) return false;
        ++colon;
    }
    if (colon == len || colon == 0) return false;
    size_t start = colon + 1;
    while (start < len && IsWhite(static_cast<unsigned char>(buf[start]))) ++start;
    // The value ends at an embedded NUL, as a C text would.
    size_t end = start;
    while (end < len && buf[end] != '\0') ++end;
    quv::string name(buf, colon);
    quv::string value(buf + start, end - start);
    AddHeader(name.c_str(), value.c_str(), false);
    return true;
}

int HttpHeaderList::ParseRawData(const char* buf, size_t len) {
    Clear();
    if (!buf) return 0;
    int added = 0;
    size_t line_start = 0;
    size_t i = 0;
    while (i + 1 < len) {
        if (buf[i] == '\r' && buf[i + 1] == '\n') {
            bool folded = i + 2 < len && (buf[i + 2] == ' ' || buf[i + 2] == '\t');
            if (!folded) {
                if (i > line_start && ParseRawLine(buf + line_start, i - line_start)) ++added;
                line_start = i + 2;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    if (line_start < len && ParseRawLine(buf + line_start, len - line_start)) ++added;
    return added;
}

}  // namespace quv

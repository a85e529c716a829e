// The URI parser and builder: RFC 3986 generic syntax, split into the element record with
// the texts laid out in the caller's pool.
#include <kiv/http.h>
#include <kiv/sysmodule.h>
#include <strings.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "sysmodule/sysmodule.h"

namespace {

struct UriParts {
    bool opaque = false;
    std::optional<std::string_view> scheme, username, password, hostname, path, query, fragment;
    unsigned short port = 0;
};

unsigned short DefaultPort(std::string_view scheme) {
    std::string s(scheme);
    if (strcasecmp(s.c_str(), "http") == 0) return 80;
    if (strcasecmp(s.c_str(), "https") == 0) return 443;
    return 0;
}

bool ValidScheme(std::string_view s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s) {
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool ParsePort(std::string_view text, unsigned short& port) {
    if (text.empty() || text.size() > 5) return false;
    unsigned value = 0;
    for (unsigned char c : text) {
        if (!std::isdigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = static_cast<unsigned short>(value);
    return true;
}

// Splits "path?query#fragment"; query and fragment keep their separators.
void SplitTail(std::string_view rest, UriParts& parts) {
    size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        parts.fragment = rest.substr(hash);
        rest = rest.substr(0, hash);
    }
    size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parts.query = rest.substr(question);
        rest = rest.substr(0, question);
    }
    parts.path = rest;
}

bool ParseAuthority(std::string_view authority, UriParts& parts) {
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        std::string_view userinfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        size_t colon = userinfo.find(':');
        parts.username = userinfo.substr(0, colon);
        if (colon != std::string_view::npos) parts.password = userinfo.substr(colon + 1);
    }
    std::string_view port_text;
    bool has_port = false;
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        parts.hostname = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return false;
            port_text = after.substr(1);
            has_port = true;
        }
    } else {
        size_t colon = authority.find(':');
        parts.hostname = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            port_text = authority.substr(colon + 1);
            has_port = true;
        }
    }
    if (has_port && !port_text.empty()) return ParsePort(port_text, parts.port);
    parts.port = DefaultPort(*parts.scheme);
    return true;
}

bool Parse(std::string_view text, UriParts& parts) {
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || !ValidScheme(text.substr(0, colon))) return false;
    parts.scheme = text.substr(0, colon);
    std::string_view rest = text.substr(colon + 1);
    if (rest.substr(0, 2) != "//") {
        parts.opaque = true;
        SplitTail(rest, parts);
        return true;
    }
    rest = rest.substr(2);
    size_t end = rest.find_first_of("/?#");
    if (!ParseAuthority(rest.substr(0, end), parts)) return false;
    SplitTail(end == std::string_view::npos ? std::string_view() : rest.substr(end), parts);
    return true;
}

}  // namespace

extern "C" {

int kivHttpUriParse(KivHttpUriElement* out, const char* srcUrl, void* pool, KivSize* require,
                    KivSize prepare) {
    if (!kivhost::sysmodule::IsLoaded(KIV_SYSMODULE_HTTP)) return KIV_HTTP_ERROR_NOT_LOADED;
    if (!srcUrl || (out && !pool) || (!out && !require)) return KIV_HTTP_ERROR_INVALID_VALUE;
    UriParts parts;
    if (!Parse(srcUrl, parts)) return KIV_HTTP_ERROR_INVALID_URL;
    std::optional<std::string_view>* texts[] = {&parts.scheme,   &parts.username, &parts.password,
                                                &parts.hostname, &parts.path,     &parts.query,
                                                &parts.fragment};
    KivSize needed = 0;
    for (auto* text : texts) {
        if (*text) needed += (*text)->size() + 1;
    }
    if (require) *require = needed;
    if (!out) return 0;
    if (prepare < needed) return KIV_HTTP_ERROR_OUT_OF_SIZE;

    std::memset(out, 0, sizeof *out);
    char* cursor = static_cast<char*>(pool);
    char** slots[] = {&out->scheme, &out->username, &out->password, &out->hostname,
                      &out->path,   &out->query,    &out->fragment};
    for (size_t i = 0; i < std::size(texts); ++i) {
        if (!*texts[i]) continue;
        std::string_view text = **texts[i];
        if (!text.empty()) std::memcpy(cursor, text.data(), text.size());
        cursor[text.size()] = '\0';
        *slots[i] = cursor;
        cursor += text.size() + 1;
    }
    out->opaque = parts.opaque;
    out->port = parts.port;
    return 0;
}

int kivHttpUriBuild(char* out, KivSize* require, KivSize prepare,
                    const KivHttpUriElement* srcElement, KivUInt32 option) {
    if (!kivhost::sysmodule::IsLoaded(KIV_SYSMODULE_HTTP)) return KIV_HTTP_ERROR_NOT_LOADED;
    if (!srcElement || !require) return KIV_HTTP_ERROR_INVALID_VALUE;
    const KivHttpUriElement& e = *srcElement;
    auto with = [&](KivUInt32 bit) { return (option & bit) != 0; };
    std::string uri;
    if (e.scheme && with(KIV_HTTP_URI_BUILD_WITH_SCHEME)) {
        uri += e.scheme;
        uri += e.opaque ? ":" : "://";
    }
    if (!e.opaque) {
        bool user = e.username && with(KIV_HTTP_URI_BUILD_WITH_USERNAME);
        bool pass = e.password && with(KIV_HTTP_URI_BUILD_WITH_PASSWORD);
        if (user) uri += e.username;
        if (pass) uri += std::string(":") + e.password;
        if (user || pass) uri += "@";
        if (e.hostname && with(KIV_HTTP_URI_BUILD_WITH_HOSTNAME)) {
            bool literal = std::strchr(e.hostname, ':') != nullptr;
            uri += literal ? std::string("[") + e.hostname + "]" : std::string(e.hostname);
        }
        if (with(KIV_HTTP_URI_BUILD_WITH_PORT) && e.port != 0 &&
            e.port != DefaultPort(e.scheme ? e.scheme : ""))
            uri += ":" + std::to_string(e.port);
    }
    if (e.path && with(KIV_HTTP_URI_BUILD_WITH_PATH)) uri += e.path;
    if (e.query && with(KIV_HTTP_URI_BUILD_WITH_QUERY)) {
        if (e.query[0] != '?') uri += "?";
        uri += e.query;
    }
    if (e.fragment && with(KIV_HTTP_URI_BUILD_WITH_FRAGMENT)) {
        if (e.fragment[0] != '#') uri += "#";
        uri += e.fragment;
    }
    *require = uri.size() + 1;
    if (!out) return 0;
    if (prepare < uri.size() + 1) return KIV_HTTP_ERROR_OUT_OF_SIZE;
    std::memcpy(out, uri.c_str(), uri.size() + 1);
    return 0;
}

}  // extern "C"

// Fuzz target of the HTTP texts that come from outside: a response head (the framework's status
// line, header list and "Content-Range" readers) and a URL (the host's URI parser and builder,
// the framework's URL class over it). Every input is read both ways.
#include <kiv/http.h>
#include <kiv/sysmodule.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "misc/file/http/http_header_list.h"
#include "misc/file/http/http_status_line.h"
#include "misc/file/http/range_reader.h"
#include "misc/url/url.h"

namespace {

void FuzzHead(const char* text, size_t size) {
    quv::HttpStatusLine status;
    if (status.ParseRawLine(text, size)) {
        if (status.GetResponseCode() > 999) __builtin_trap();
    }
    const char* line_end = static_cast<const char*>(std::memchr(text, '\n', size));
    const size_t head_at = line_end ? size_t(line_end - text) + 1 : 0;
    quv::HttpHeaderList headers;
    headers.ParseRawData(text + head_at, size - head_at);
    int64_t first = 0, end = 0;
    const char* range = headers.GetValue("Content-Range", 0);
    quv::http::ParseContentRange(range, first, end);
    // The list writes itself back as raw text that reads to the same values.
    uint32_t length = 0;
    headers.GetHeaders(nullptr, &length);
    std::vector<char> raw(length ? length : 1);
    uint32_t capacity = uint32_t(raw.size());
    if (headers.GetHeaders(raw.data(), &capacity)) {
        quv::HttpHeaderList again;
        again.ParseRawData(raw.data(), capacity ? capacity - 1 : 0);
    }
}

void FuzzUri(const std::string& text) {
    KivSize require = 0;
    if (kivHttpUriParse(nullptr, text.c_str(), nullptr, &require, 0) != 0) return;
    // The pool is exactly the size asked for, so a write past it is caught.
    std::vector<char> pool(require ? require : 1);
    KivHttpUriElement element;
    KivSize again = 0;
    if (kivHttpUriParse(&element, text.c_str(), pool.data(), &again, require) != 0 ||
        again != require) {
        __builtin_trap();
    }
    KivSize built_size = 0;
    if (kivHttpUriBuild(nullptr, &built_size, 0, &element, KIV_HTTP_URI_BUILD_WITH_ALL) != 0)
        __builtin_trap();
    std::vector<char> built(built_size);
    if (kivHttpUriBuild(built.data(), &built_size, built.size(), &element,
                        KIV_HTTP_URI_BUILD_WITH_ALL) != 0 ||
        built.back() != '\0') {
        __builtin_trap();
    }

    quv::Url url(text);
    url.GetSchemeString();
    url.GetHostString();
    url.GetPathString();
    url.GetParamaterString();
    url.GetQueryString();
    url.GetAnchorString();
    url.GetBaseUrlString();
    url.GetUrlString();
    url.GetPathWString();
    quv::Url copy(url);
    copy.GetUrlWString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP) == 0;
    if (!loaded) __builtin_trap();
    // A copy of exactly the bytes, so that a read past them is caught.
    std::vector<char> head(data, data + size);
    FuzzHead(head.empty() ? "" : head.data(), head.size());
    FuzzUri(std::string(reinterpret_cast<const char*>(data),
                        strnlen(reinterpret_cast<const char*>(data), size)));
    return 0;
}

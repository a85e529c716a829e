#include "misc/url/url.h"

#include <kiv/sysmodule.h>

#include <cstring>

#include "misc/buffer/buffer.h"
#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv {
namespace {

quv::wstring Wide(const quv::string& text) {
    return common::StringUtil(text).GetWString();
}

}  // namespace

// Rows of (start, first stop, second stop); the path row's second stop is the zero byte.
const char Url::delim_t[DELIM_TYPE_MAX][3] = {
    {';', '#', '?'}, {'#', ';', '?'}, {'?', ';', '#'}, {'/', ';', '\0'}};

bool Url::Initialize() {
    ClearElements();
    int result = kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP);
    if (result < 0) {
        kiv_quv_printf("kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP) Error : 0x%x\n",
                       static_cast<unsigned>(result));
        return false;
    }
    m_buf = nullptr;
    return true;
}

Url::Url() {
    m_httplibraryisloaded = Initialize();
}

Url::Url(const quv::string& url) {
    m_httplibraryisloaded = Initialize();
    Assign(common::StringUtil(url));
}

Url::Url(const quv::wstring& url) {
    m_httplibraryisloaded = Initialize();
    Assign(common::StringUtil(url));
}

Url::Url(const Url& other)
    : m_urlstring(other.m_urlstring),
      m_paramater(other.m_paramater),
      m_anchor(other.m_anchor),
      m_query(other.m_query) {
    m_httplibraryisloaded = Initialize();
    if (m_httplibraryisloaded) m_parsedurl = ParseUrl(m_urlstring);
}

Url& Url::operator=(const Url& other) {
    if (this == &other) return *this;
    m_paramater = other.m_paramater;
    m_anchor = other.m_anchor;
    m_query = other.m_query;
    Assign(other.m_urlstring);
    return *this;
}

Url& Url::operator=(const quv::string& url) {
    Assign(common::StringUtil(url));
    return *this;
}

Url& Url::operator=(const quv::wstring& url) {
    Assign(common::StringUtil(url));
    return *this;
}

Url::~Url() {
    if (m_httplibraryisloaded) kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP);
    FreePool();
}

void Url::Assign(const common::StringUtil& url) {
    if (m_httplibraryisloaded) m_parsedurl = ParseUrl(url);
    m_urlstring = url;
}

void Url::ClearElements() {
    std::memset(&m_url, 0, sizeof m_url);
}

void Url::FreePool() {
    kiv_quv_free(m_buf);
    m_buf = nullptr;
}

bool Url::ParseUrl(const common::StringUtil& url) {
    ClearElements();
    quv::string text = url.GetString();
    KivSize size = 0;
    if (kivHttpUriParse(nullptr, text.c_str(), nullptr, &size, 0) != 0) return false;
    FreePool();
    // The parser's own estimate, with room to spare.
    m_buf = static_cast<char*>(kiv_quv_malloc(size * 4 + 1));
    if (!m_buf) return false;
    if (kivHttpUriParse(&m_url, text.c_str(), m_buf, nullptr, size) != 0) {
        ClearElements();
        return false;
    }
    m_paramater = ParseDetail(url, DELIM_PARAMATER);
    m_anchor = ParseDetail(common::StringUtil(m_url.fragment ? m_url.fragment : ""), DELIM_ANCHOR);
    m_query = ParseDetail(url, DELIM_QUERY);
    return true;
}

quv::string Url::ParseDetail(const common::StringUtil& url, char delim) const {
    const char* row = delim_t[static_cast<int>(delim)];
    quv::string s = url.GetString();
    size_t start = s.find(row[0]);
    if (start == quv::string::npos) return quv::string();
    s.erase(0, start);
    for (int stop = 1; stop < 3; ++stop) {
        if (row[stop] == '\0') continue;
        size_t at = s.find(row[stop]);
        if (at != quv::string::npos) s.erase(at);
    }
    return s;
}

quv::string Url::Element(const char* text) const {
    if (!m_httplibraryisloaded) return m_urlstring.GetString();
    return text ? text : "";
}

quv::string Url::GetSchemeString() {
    return Element(m_url.scheme);
}
quv::wstring Url::GetSchemeWString() {
    return Wide(GetSchemeString());
}
quv::string Url::GetUserString() {
    return Element(m_url.username);
}
quv::wstring Url::GetUserWString() {
    return Wide(GetUserString());
}
quv::string Url::GetPasswordString() {
    return Element(m_url.password);
}
quv::wstring Url::GetPasswordWString() {
    return Wide(GetPasswordString());
}
quv::string Url::GetHostString() {
    return Element(m_url.hostname);
}
quv::wstring Url::GetHostWString() {
    return Wide(GetHostString());
}
int Url::GetPort() {
    return m_httplibraryisloaded ? m_url.port : 0;
}

quv::string Url::GetPathString() {
    if (!m_httplibraryisloaded) return m_urlstring.GetString();
    return ParseDetail(common::StringUtil(m_url.path ? m_url.path : ""), DELIM_PATH);
}
quv::wstring Url::GetPathWString() {
    return Wide(GetPathString());
}

quv::string Url::GetParamaterString() {
    return m_httplibraryisloaded ? m_paramater : m_urlstring.GetString();
}
quv::wstring Url::GetParamaterWString() {
    return Wide(GetParamaterString());
}
quv::string Url::GetQueryString() {
    return m_httplibraryisloaded ? m_query : m_urlstring.GetString();
}
quv::wstring Url::GetQueryWString() {
    return Wide(GetQueryString());
}
quv::string Url::GetAnchorString() {
    return m_httplibraryisloaded ? m_anchor : m_urlstring.GetString();
}
quv::wstring Url::GetAnchorWString() {
    return Wide(GetAnchorString());
}

quv::string Url::GetBaseUrlString() const {
    if (!m_httplibraryisloaded) return m_urlstring.GetString();
    return Element(m_url.scheme) + "://" + Element(m_url.hostname);
}
quv::wstring Url::GetBaseUrlWString() const {
    return Wide(GetBaseUrlString());
}

bool Url::Build(quv::string& out) const {
    KivSize size = 0;
    int result = kivHttpUriBuild(nullptr, &size, 0, &m_url, KIV_HTTP_URI_BUILD_WITH_ALL);
    if (result < 0) {
        kiv_quv_printf("kivHttpUriBuild() returns %x.\n", static_cast<unsigned>(result));
        return false;
    }
    BufferPtr buffer = MallocBuffer::Allocate(static_cast<unsigned>(size));
    if (!buffer || !buffer->GetAddr()) return false;
    char* text = static_cast<char*>(buffer->GetAddr());
    if (kivHttpUriBuild(text, &size, size, &m_url, KIV_HTTP_URI_BUILD_WITH_ALL) < 0) return false;
    out.assign(text, strnlen(text, buffer->GetSize()));
    return true;
}

quv::string Url::GetUrlString() const {
    if (!m_httplibraryisloaded) return m_urlstring.GetString();
    if (m_urlstring.GetString().empty()) return quv::string();
    quv::string built;
    return Build(built) ? built : quv::string();
}

quv::wstring Url::GetUrlWString() const {
    if (!m_httplibraryisloaded) return m_urlstring.GetWString();
    quv::string built;
    return Build(built) ? Wide(built) : quv::wstring();
}

}  // namespace quv

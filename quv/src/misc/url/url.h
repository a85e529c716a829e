// One URL text and its parts as the platform's URI parser finds them, plus the ;parameter,
// ?query and #anchor sections the class cuts out itself. Each object holds its own load of
// the platform HTTP module (which brings the parser) for its whole life; without it every
// text getter answers the whole text.
#pragma once

#include <kiv/http.h>

#include "common/string_types.h"
#include "common/string_util.h"

namespace quv {

class Url {
public:
    enum PARSE_DELIM_TYPE {
        DELIM_PARAMATER = 0,
        DELIM_ANCHOR = 1,
        DELIM_QUERY = 2,
        DELIM_PATH = 3,
        DELIM_TYPE_MAX = 4,
    };

    Url();
    explicit Url(const quv::string& url);
    explicit Url(const quv::wstring& url);
    // An independent copy with its own module load and parse pool.
    Url(const Url& other);
    Url& operator=(const Url& other);
    // A text that fails to parse empties every element and keeps the three sections.
    Url& operator=(const quv::string& url);
    Url& operator=(const quv::wstring& url);
    virtual ~Url();

    quv::string GetSchemeString();
    quv::wstring GetSchemeWString();
    quv::string GetUserString();
    quv::wstring GetUserWString();
    quv::string GetPasswordString();
    quv::wstring GetPasswordWString();
    quv::string GetHostString();
    quv::wstring GetHostWString();
    int GetPort();
    // The path element from its first "/" up to its first ";".
    quv::string GetPathString();
    quv::wstring GetPathWString();
    quv::string GetRelativePathString() { return GetPathString(); }
    quv::wstring GetRelativePathWString() { return GetPathWString(); }
    quv::string GetParamaterString();
    quv::wstring GetParamaterWString();
    quv::string GetQueryString();
    quv::wstring GetQueryWString();
    quv::string GetAnchorString();
    quv::wstring GetAnchorWString();
    // Scheme, "://" and host only.
    quv::string GetBaseUrlString() const;
    quv::wstring GetBaseUrlWString() const;
    // Built back from the parsed parts.
    quv::string GetUrlString() const;
    quv::wstring GetUrlWString() const;
    quv::string GetStandardizedUrlString() const { return GetUrlString(); }
    quv::wstring GetStandardizedUrlWString() const { return GetUrlWString(); }

    bool IsParsed() const { return m_parsedurl; }

private:
    // Clears the parts and loads the module; false (with a message) when it cannot be loaded.
    bool Initialize();
    bool ParseUrl(const common::StringUtil& url);
    // From the first start character of the row up to its first or second stop character.
    quv::string ParseDetail(const common::StringUtil& url, char delim) const;
    void Assign(const common::StringUtil& url);
    void ClearElements();
    void FreePool();
    // The element's text, or the whole text when the module is not loaded.
    quv::string Element(const char* text) const;
    // The URL built from the parts; a failing size query is reported on the console.
    bool Build(quv::string& out) const;

    static const char delim_t[DELIM_TYPE_MAX][3];

    KivHttpUriElement m_url;
    char* m_buf = nullptr;
    bool m_httplibraryisloaded = false;
    bool m_parsedurl = false;
    common::StringUtil m_urlstring;
    quv::string m_paramater;
    quv::string m_anchor;
    quv::string m_query;
};

}  // namespace quv

// Request or response header fields by name, with their values in the order they came;
// names compare without regard to letter case and keep the spelling they were created with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "common/string_types.h"

namespace quv {

class HttpHeaderList {
public:
    using ValueList_t = std::vector<quv::string>;
    struct Less {
        bool operator()(const quv::string& a, const quv::string& b) const;
    };
    using Callback = int (*)(const char* name, const char* value, void* usrdata);

    // Null texts are taken as empty. An existing header gets the value appended, or all its
    // values replaced when `overwrite` is set.
    void AddHeader(const char* name, const char* value, bool overwrite);
    bool RemoveHeader(const char* name);
    void Clear() { m_headers.clear(); }
    // The index-th value, or null; valid until the header changes.
    const char* GetValue(const char* name, int index) const;
    // One call per value, headers in name order; the first non-zero callback result ends the
    // walk and is returned.
    int32_t EnumHeaders(Callback callback, void* usrdata) const;
    // Raw header text ("Name: value" CR LF each) into `buf` of capacity *len; on success
    // *len becomes the text length plus its NUL.
    bool GetHeaders(char* buf, uint32_t* len) const;
    // One "Name: value" line without its line end.
    bool ParseRawLine(const char* buf, size_t len);
    // Replaces the list with the lines of a raw head (folded lines stay whole); the number
    // of header lines taken.
    int ParseRawData(const char* buf, size_t len);

private:
    std::map<quv::string, ValueList_t, Less> m_headers;
};

}  // namespace quv

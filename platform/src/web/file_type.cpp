/*
 * Looks up the text after a file name's last dot in a fixed table and returns the matching media
 * type, or null.
 */
#include "web/file_type.h"

#include <strings.h>

namespace kivweb {

// The returned pointers are string literals, so callers must not free them and may keep them.
const char* FileMediaType(const std::string& name) {
    struct Type {
        const char* extension;
        const char* type;
    };
    static const Type kTypes[] = {
        {"html", "text/html"},
        {"htm", "text/html"},
        {"shtml", "text/html"},
        {"xhtml", "application/xhtml+xml"},
        {"xht", "application/xhtml+xml"},
        {"xml", "application/xml"},
        {"xsl", "application/xml"},
        {"svg", "image/svg+xml"},
        {"css", "text/css"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"json", "application/json"},
        {"txt", "text/plain"},
        {"text", "text/plain"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"webp", "image/webp"},
        {"ico", "image/x-icon"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
        {"wasm", "application/wasm"},
        {"wav", "audio/wav"},
        {"mp3", "audio/mpeg"},
        {"ogg", "audio/ogg"},
        {"oga", "audio/ogg"},
        {"mp4", "video/mp4"},
        {"m4a", "audio/mp4"},
        {"webm", "video/webm"},
        {"ogv", "video/ogg"},
        {"pdf", "application/pdf"},
    };
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a directory: in "a.b/readme" the dot is at 1 and the
    // slash at 3, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    // Only the last part counts, so "x.tar.gz" gives "gz", which is not listed; a trailing dot
    // gives an empty string, which matches no entry.
    const std::string extension = name.substr(dot + 1);
    for (const Type& t : kTypes)
        if (strcasecmp(extension.c_str(), t.extension) == 0) return t.type;
    return nullptr;
}

}  // namespace kivweb

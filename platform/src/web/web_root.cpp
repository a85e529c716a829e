// The web root and the mapping of "file:" addresses into it.
#include "web/web_root.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "core/settings.h"

namespace kivweb {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes %XX escapes; false on a broken escape or a NUL byte.
bool PercentDecode(const std::string& in, std::string* out) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '%') {
            // Both digits must exist: in "a%4" the escape starts at 1, and 1 + 2 reaches the size
            // 3, so it is refused.
            if (i + 2 >= in.size()) return false;
            const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            // For "%2F" this gives 2 * 16 + 15 = 47, a slash.
            c = char(hi * 16 + lo);
            i += 2;
        }
        if (c == '\0') return false;
        out->push_back(c);
    }
    return true;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower((unsigned char)text[i]) != prefix[i]) return false;
    }
    return true;
}

// The path of an address after its "scheme:": '\\' read as '/', escapes decoded, "." segments
// dropped and ".." refused; a host other than `allowedHost` (or none) is refused. `suffix`
// receives the query and fragment.
bool AddressPath(std::string rest, const char* allowedHost, std::string* relative,
                 std::string* suffix) {
    // Cut before decoding, so an escaped "%3F" or "%23" stays part of the file name.
    const size_t cut = rest.find_first_of("?#");
    *suffix = cut == std::string::npos ? std::string() : rest.substr(cut);
    if (cut != std::string::npos) rest.erase(cut);
    for (char& c : rest)
        if (c == '\\') c = '/';
    if (rest.compare(0, 2, "//") == 0) {
        // With "//localhost/a" the slash is at 11, leaving host "localhost" and path "/a"; "///a"
        // has an empty host.
        const size_t slash = rest.find('/', 2);
        const std::string host =
            rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != allowedHost) return false;
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    std::string decoded;
    if (!PercentDecode(rest, &decoded)) return false;
    // A second pass, because decoding "%5C" yields a new backslash that must also split segments.
    for (char& c : decoded)
        if (c == '\\') c = '/';
    relative->clear();
    size_t start = 0;
    // `start` may equal the size, where substr gives an empty segment; it then becomes size + 1
    // and the loop ends.
    while (start <= decoded.size()) {
        size_t end = decoded.find('/', start);
        if (end == std::string::npos) end = decoded.size();
        const std::string segment = decoded.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".") continue;
        // Refuses the whole address, even where the result would stay below the root; the text is
        // already decoded, so "%2e%2e" is caught too.
        if (segment == "..") return false;
        *relative += "/" + segment;
    }
    return true;
}

// Compares text only, and expects `root` without a trailing slash. The check of the next character
// keeps "/website" out of "/web".
bool Inside(const std::string& path, const std::string& root) {
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

// `path` with every byte outside an address path's own characters percent-escaped.
std::string EscapePath(const std::string& path) {
    std::string address;
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c)) {
            address += char(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            // A space, 0x20, becomes "%20"; '%', '?' and '#' are escaped too, so PercentDecode
            // restores the same name.
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address;
}

}  // namespace

std::string WebRoot() {
    std::string root =
        kivhost::Setting("KIV_WEB_ROOT", (kivhost::RunRoot() + "/vs0/data/web").c_str());
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(root, error);
    // Normalized, then stripped of trailing slashes as Inside expects; a lone "/" is kept.
    std::string text = (error ? std::filesystem::path(root) : absolute).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool MapFileUrl(const std::string& url, const std::string& root, std::string* path,
                std::string* suffix) {
    // "file://host/path": only an empty or local host names this machine.
    std::string relative;
    if (!StartsWithNoCase(url, "file:") ||
        !AddressPath(url.substr(5), "localhost", &relative, suffix))
        return false;
    *path = Inside(relative, root) ? relative : root + relative;
    return true;
}

bool MapRootUrl(const std::string& url, const std::string& root, std::string* path) {
    const std::string scheme = std::string(kRootScheme) + ":";
    std::string relative, suffix;
    if (!StartsWithNoCase(url, scheme.c_str()) ||
        !AddressPath(url.substr(scheme.size()), "", &relative, &suffix))
        return false;
    *path = root + relative;
    return true;
}

// `suffix` is appended unescaped, so it must bring its own '?' or '#', as AddressPath returns it.
// The root itself gives "/".
std::string RootUrl(const std::string& path, const std::string& root, const std::string& suffix) {
    const std::string below = Inside(path, root) ? path.substr(root.size()) : path;
    return std::string(kRootScheme) + "://" + EscapePath(below.empty() ? "/" : below) + suffix;
}

// Canonical paths resolve symbolic links on both sides, so a link under the root that points
// outside it is refused, as are missing files and directories.
bool ResolveInRoot(const std::string& path, const std::string& root, std::string* real) {
    std::error_code error;
    const std::filesystem::path realRoot = std::filesystem::canonical(root, error);
    if (error) return false;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error || !Inside(target.string(), realRoot.string()) ||
        !std::filesystem::is_regular_file(target, error))
        return false;
    *real = target.string();
    return true;
}

// Swaps only the scheme; the rest, escapes and query included, passes through unchanged.
std::string HostFileUrl(const std::string& uri) {
    const std::string scheme = std::string(kRootScheme) + ":";
    if (!StartsWithNoCase(uri, scheme.c_str())) return uri;
    return "file:" + uri.substr(scheme.size());
}

}  // namespace kivweb

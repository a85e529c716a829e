#include "core/settings.h"

#include <cerrno>
#include <cstdlib>

namespace kivhost {

std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
}

long long SettingInt(const char* name, long long fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(value, &end, 0);
    // A number too large to hold is not read as the largest one.
    return (end != value && *end == '\0' && errno == 0) ? parsed : fallback;
}

const std::string& RunRoot() {
    static const std::string root = [] {
        std::string r = Setting("KIV_ROOT", ".");
        while (r.size() > 1 && r.back() == '/') r.pop_back();
        return r;
    }();
    return root;
}

}  // namespace kivhost

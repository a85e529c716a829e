#include "io/device_map.h"

#include <kiv/io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "core/settings.h"

namespace kivhost::io {
namespace {

constexpr char kSaveDataDevice[] = "savedata0";

struct Bindings {
    std::mutex lock;
    std::map<std::string, std::string> folders;
};

Bindings& TheBindings() {
    static Bindings* bindings = new Bindings;
    return *bindings;
}

// Length of the device name (letters, digits and '_') before the colon that starts the
// path, or 0 when there is none. Names such as ".." never name a device.
size_t DeviceLength(const char* path) {
    size_t n = 0;
    while (std::isalnum(static_cast<unsigned char>(path[n])) || path[n] == '_') ++n;
    return (n > 0 && path[n] == ':') ? n : 0;
}

// The folder behind a device, or an empty string.
std::string DeviceFolder(const std::string& device) {
    {
        Bindings& b = TheBindings();
        std::lock_guard<std::mutex> guard(b.lock);
        auto it = b.folders.find(device);
        if (it != b.folders.end()) return it->second;
    }
    // The save-data store is reached only through a mounted save, never as a whole.
    if (device == kSaveDataDevice) return "";
    std::string folder = RunRoot() + "/" + device;
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    return folder;
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// True when `path` lies in or is `folder` (both real paths).
bool Within(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Earlier runs read '\' as a separator and kept a name such as "A\B\C" as the nested folders
// A/B/C: when only that form is there (through no symbolic link), it moves to the name as
// written, and the folders left empty go.
void MoveNestedForm(const std::string& parent, const std::string& name) {
    std::string nested;
    size_t start = 0;
    for (size_t end = name.find('\\');; end = name.find('\\', start)) {
        std::string part = name.substr(start, end == std::string::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..") return;  // only plain names move
        nested += (start == 0 ? "" : "/") + part;
        if (IsLink(parent + "/" + nested)) return;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (Exists(parent + "/" + name) || !Exists(parent + "/" + nested)) return;
    if (rename((parent + "/" + nested).c_str(), (parent + "/" + name).c_str()) != 0) return;
    for (size_t cut = nested.rfind('/'); cut != std::string::npos && cut > 0;
         cut = nested.rfind('/', cut - 1)) {
        if (rmdir((parent + "/" + nested.substr(0, cut)).c_str()) != 0) break;
    }
}

}  // namespace

bool HasDevice(const char* path) {
    return path && DeviceLength(path) > 0;
}

std::string DeviceName(const char* path) {
    return path ? std::string(path, DeviceLength(path)) : std::string();
}

bool IsDurableDevice(const std::string& device) {
    return device == kSaveDataDevice;
}

bool IsConsole(const char* path) {
    return path && std::string(path, DeviceLength(path)) == "tty0";
}

int ResolvePath(const char* path, std::string* host_path, Links last) {
    if (!path) return KIV_IO_ERROR_FAULT;
    size_t device_length = DeviceLength(path);
    if (device_length == 0) return KIV_IO_ERROR_NO_DEVICE;
    std::string folder = DeviceFolder(std::string(path, device_length));
    if (folder.empty()) return KIV_IO_ERROR_NO_DEVICE;

    // Resolve "." and ".." by name; climbing above the device folder is refused.
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = path + device_length + 1;; ++p) {
        if (*p == '/' || *p == '\0') {
            if (part == "..") {
                if (parts.empty()) return KIV_IO_ERROR_NOT_FOUND;
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
            if (*p == '\0') break;
        } else {
            part += *p;
        }
    }
    std::string result = folder;
    for (const std::string& p : parts) {
        if (p.find('\\') != std::string::npos) MoveNestedForm(result, p);
        result += "/" + p;
    }

    // Symbolic links: the deepest part of the path that exists and is followed must stay inside.
    std::string real_folder = RealPath(folder);
    if (real_folder.empty()) return KIV_IO_ERROR_NO_DEVICE;
    const size_t followed =
        last == Links::kFollow || parts.empty() ? parts.size() : parts.size() - 1;
    for (size_t keep = followed + 1; keep-- > 0;) {
        std::string prefix = folder;
        for (size_t i = 0; i < keep; ++i) prefix += "/" + parts[i];
        std::string real = RealPath(prefix);
        if (real.empty()) {
            // A dangling link is followed by the file calls too: refuse it.
            struct stat st;
            if (lstat(prefix.c_str(), &st) == 0) return KIV_IO_ERROR_NOT_FOUND;
            continue;
        }
        if (!Within(real, real_folder)) return KIV_IO_ERROR_NOT_FOUND;
        break;
    }
    *host_path = result;
    return 0;
}

void BindDevice(const std::string& device, const std::string& folder) {
    Bindings& b = TheBindings();
    std::lock_guard<std::mutex> guard(b.lock);
    b.folders[device] = folder;
}

void UnbindDevice(const std::string& device) {
    Bindings& b = TheBindings();
    std::lock_guard<std::mutex> guard(b.lock);
    b.folders.erase(device);
}

}  // namespace kivhost::io

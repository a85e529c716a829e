// Fuzz target of the host's path readers: any text as a "file:" address under the web root
// and as a device path under the run root. A mapped address stays inside the web root and its
// host address maps back to the same file; a resolved device path stays inside its device
// folder.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/settings.h"
#include "io/device_map.h"
#include "web/web_root.h"

namespace {

constexpr char kWebRoot[] = "/srv/web";

std::string g_run_root;

void RemoveRunRoot() {
    rmdir((g_run_root + "/app0/sub").c_str());
    rmdir((g_run_root + "/app0").c_str());
    rmdir(g_run_root.c_str());
}

bool Inside(const std::string& path, const std::string& folder) {
    return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

void FuzzFileUrl(const std::string& url) {
    std::string path, suffix;
    if (!kivweb::MapFileUrl(url, kWebRoot, &path, &suffix)) return;
    if (!Inside(path, kWebRoot) || path.find("/../") != std::string::npos) __builtin_trap();
    // The engine's address of the file is served from that file, and is shown to the host by
    // an address that maps back to it.
    const std::string engine = kivweb::RootUrl(path, kWebRoot, suffix);
    std::string served;
    if (!kivweb::MapRootUrl(engine, kWebRoot, &served) || served != path) __builtin_trap();
    const std::string address = kivweb::HostFileUrl(engine);
    std::string again, again_suffix;
    // A path inside the root is kept as it is, so a file whose path below the root repeats the
    // root's own path has a host address that names another file: only others come back.
    const bool repeats_root = Inside(path.substr(sizeof kWebRoot - 1), kWebRoot);
    if (path != kWebRoot && !repeats_root &&
        (!kivweb::MapFileUrl(address, kWebRoot, &again, &again_suffix) || again != path ||
         again_suffix != suffix)) {
        __builtin_trap();
    }
}

void FuzzDevicePath(const std::string& text) {
    kivhost::io::HasDevice(text.c_str());
    kivhost::io::IsConsole(text.c_str());
    const std::string device = kivhost::io::DeviceName(text.c_str());
    std::string host;
    if (kivhost::io::ResolvePath(text.c_str(), &host) != 0) return;
    if (device.empty() || !Inside(host, g_run_root + "/" + device)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        char name[] = "/tmp/host_paths_fuzz_XXXXXX";
        if (!mkdtemp(name)) __builtin_trap();
        g_run_root = name;
        // One device with a folder in it, so that paths resolve below something real.
        mkdir((g_run_root + "/app0").c_str(), 0755);
        mkdir((g_run_root + "/app0/sub").c_str(), 0755);
        setenv("KIV_ROOT", g_run_root.c_str(), 1);
        std::atexit(RemoveRunRoot);
        return kivhost::RunRoot() == g_run_root;
    }();
    if (!ready) __builtin_trap();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;
    FuzzFileUrl(text);
    FuzzDevicePath(text);
    return 0;
}

// The engine's process hooks around main, as the program has them, on a run root of this
// test process's own: the host reads its settings once, at the first device call the hooks
// make, so the root, the virtual vertical blank and clock and the capture folder are set
// before them. Its media folder holds copies of the build's sample comics that a test asks for.
#include <kiv/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Kernel/AppMain.h"
#include "run_root.h"

namespace {

namespace fs = std::filesystem;

class OwnRunRoot {
public:
    OwnRunRoot() {
        const char* shared = std::getenv("KIV_ROOT");
        m_sampleComics = fs::path(shared ? shared : ".") / "host0" / "comics";
        m_root = fs::temp_directory_path() / ("vesquith_e2e_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        for (const char* device : {"host0", "savedata0", "vs0", "app0", "ux0", "captures"})
            fs::create_directories(m_root / device);
        setenv("KIV_ROOT", m_root.c_str(), 1);
        setenv("KIV_CAPTURE_DIR", (m_root / "captures").c_str(), 1);
        setenv("KIV_VBLANK", "virtual", 1);
        setenv("KIV_CLOCK", "virtual", 1);
        setenv("KIV_DISPLAY", "headless", 1);
    }
    ~OwnRunRoot() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    fs::path m_root;
    fs::path m_sampleComics;
};

OwnRunRoot g_runRoot __attribute__((init_priority(101)));

}  // namespace

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;
AppMain g_appMain __attribute__((init_priority(102)));

namespace e2e {

const fs::path& RunRoot() {
    return g_runRoot.m_root;
}

void ResetRunRoot(const std::vector<std::string>& comics) {
    for (const char* device : {"host0", "savedata0", "captures"}) {
        fs::remove_all(RunRoot() / device);
        fs::create_directories(RunRoot() / device);
    }
    const fs::path media = RunRoot() / "host0" / "comics";
    fs::create_directories(media);
    for (const std::string& comic : comics)
        fs::copy_file(g_runRoot.m_sampleComics / comic, media / comic);
}

}  // namespace e2e

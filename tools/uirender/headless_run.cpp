// The headless kernel run shared by the UI tools.
#include "headless_run.h"

#include <cstdlib>
#include <filesystem>

#include "Kernel/AppKernel.h"
#include "Kernel/AppMain.h"

namespace uirender {

HeadlessSession::HeadlessSession(const std::string& captureDir, const std::string& inputPath,
                                 const std::vector<std::string>& captures) {
    std::error_code code;
    std::filesystem::create_directories(captureDir, code);
    for (const std::string& name : captures) std::filesystem::remove(captureDir + "/" + name, code);
    // The host reads these when its session starts, at the first device call.
    setenv("KIV_DISPLAY", "headless", 1);
    setenv("KIV_VBLANK", "virtual", 1);
    setenv("KIV_CLOCK", "virtual", 1);
    setenv("KIV_CAPTURE_DIR", captureDir.c_str(), 1);
    if (!inputPath.empty())
        setenv("KIV_INPUT", inputPath.c_str(), 1);
    else
        unsetenv("KIV_INPUT");
    unsetenv("KIV_FRAMES");
    AppMain::PreMain();
}

HeadlessSession::~HeadlessSession() {
    AppMain::PostMain();
}

void HeadlessSession::Run(AppModule& module) {
    AppKernel kernel(&module);
}

}  // namespace uirender

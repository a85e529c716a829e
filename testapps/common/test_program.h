// Start-up, main loop and tear-down shared by the four test programs: the framework in the
// program's mode, the common resource, a scene with its camera, the program's plugin, the
// per-frame function, the loop, and what the program does around them.
#pragma once

#include <cstdint>

namespace quv {
class Plugin;
}

namespace testapps {

// Every program's plugin goes by this name; only its resource file tells them apart.
inline constexpr const char* kPluginName = "florin_b";
inline constexpr const char* kCommonResourceFile = "vs0:trell/common/common_resource.rco";

struct ProgramSpec {
    uint32_t start_mode = 0;  // quv::Framework::Mode
    const char* plugin_file = nullptr;
    void (*plugin_start)(quv::Plugin* plugin) = nullptr;
    void (*local_run)(void* userdata) = nullptr;
    // Right after the plugin was requested.
    void (*after_plugin_request)() = nullptr;
    // After the framework is gone.
    void (*after_teardown)() = nullptr;
};

// The whole run of a program; 0.
int RunTestProgram(const ProgramSpec& spec);

}  // namespace testapps

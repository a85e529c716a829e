// A headless framework with one plugin made from a resource text in memory, and its frames
// without drawing.
#pragma once

#include <kiv/testing.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "resource_compiler.h"
#include "thread/mutex.h"
#include "thread/sleep.h"
#include "toplevel/framework.h"
#include "widget/core/environment.h"

namespace kiv_bench {

constexpr int kPlaneColumns = 20;

// Resource text of `rows` rows of kPlaneColumns planes of the style "style_cell", each placed by
// its layout (rows past the 50th lie over the first ones).
inline std::string StyledPlanes(int rows) {
    std::string xml;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kPlaneColumns; ++c) {
            char line[160];
            std::snprintf(line, sizeof(line),
                          "<plane id=\"hash:w_%d_%d\" style=\"style_cell\"><layout_hint "
                          "pos=\"%d, %d, 0\" size=\"40, 8, 0\"/></plane>",
                          r, c, c * 44 - 440, r % 50 * 10 - 250);
            xml += line;
        }
    }
    return xml;
}

struct PluginProgram {
    // `resource` is the plugin's resource text; `name` names its plugin and its file while
    // it is compiled.
    PluginProgram(const std::string& plugin_name, const std::string& resource) : name(plugin_name) {
        const std::string path = "/tmp/kiv_" + name + "_bench.xml";
        std::ofstream(path) << resource;
        kiv::rcc::CompileResult compiled = kiv::rcc::CompileResource(path);
        std::remove(path.c_str());
        image = std::move(compiled.rco);
        kivTestReset();
        fw = std::make_unique<quv::Framework>(quv::Framework::InitParam());
        quv::Plugin::InitParam param;
        param.name = name.c_str();
        param.resource_data = image.data();
        param.resource_data_size = uint32_t(image.size());
        param.option = 0;
        quv::Plugin::LoadAsync(param, nullptr, 0);
        while (!(plugin = quv::Plugin::Find(name.c_str()))) Frame();
    }
    ~PluginProgram() { fw.reset(); }
    // One frame without drawing: finished jobs and the environment's passes (destroys pages).
    void Frame() {
        quv::thread::RMutex::main_thread_mutex.Unlock();
        quv::thread::Sleep(1);
        quv::thread::RMutex::main_thread_mutex.Lock();
        fw->Main();
        Passes();
    }
    // The environment's passes of a frame alone.
    void Passes() {
        quv::ui::Environment* env = fw->GetEnvironmentInstance();
        env->EventLoop();
        env->OnUpdatePre();
        env->OnUpdatePost();
    }
    const std::string name;
    kiv::rcc::Bytes image;
    std::unique_ptr<quv::Framework> fw;
    quv::Plugin* plugin = nullptr;
};

}  // namespace kiv_bench

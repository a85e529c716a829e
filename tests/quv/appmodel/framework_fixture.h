// A framework on the headless host for the application-object tests, with helpers that run
// frames until a condition holds and load the tests' plugin through the real job worker.
#pragma once

#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resource/cxml/library/cxml_util.h"
#include "resource/resource/library/resource_obj.h"
#include "thread/mutex.h"
#include "thread/sleep.h"
#include "toplevel/framework.h"
#include "toplevel/plugin.h"
#include "versatileparam/versatile_param.h"
#include "widget/core/environment.h"

namespace kiv::test {

inline constexpr const char* kTestPlugin = "host0:appmodel/framework_test_plugin.rco";

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { kivTestReset(); }
    void TearDown() override {
        fw.reset();
        kivTestReset();
    }
    void Start(quv::Framework::InitParam param = {}) {
        param.surface_pool_size = 0x400000;
        fw = std::make_unique<quv::Framework>(param);
    }
    // Runs frames without drawing (per-frame steps and the environment's passes) until `done`
    // holds; false after `limit` frames.
    bool FramesUntil(const std::function<bool()>& done, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            quv::thread::RMutex::main_thread_mutex.Unlock();
            quv::thread::Sleep(1);
            quv::thread::RMutex::main_thread_mutex.Lock();
            fw->Main();
            if (quv::ui::Environment* env = fw->GetEnvironmentInstance()) {
                env->EventLoop();
                env->OnUpdatePre();
                env->OnUpdatePost();
            }
        }
        return done();
    }
    static quv::Plugin::InitParam PluginParam(const char* name, int32_t option = 28) {
        quv::Plugin::InitParam p;
        p.name = name;
        p.resource_file = kTestPlugin;
        p.option = option;
        return p;
    }
    // A plugin whose resource is given in memory: `image` must outlive the plugin made from it.
    static quv::Plugin::InitParam PluginParamInMemory(const char* name,
                                                      const std::vector<uint8_t>& image) {
        quv::Plugin::InitParam p = PluginParam(name, 0);
        p.resource_file.clear();
        p.resource_data = image.data();
        p.resource_data_size = uint32_t(image.size());
        return p;
    }
    // Loads a plugin and runs frames until it is started.
    quv::Plugin* Load(const quv::Plugin::InitParam& p) {
        quv::Plugin::LoadAsync(p, nullptr, 0);
        quv::Plugin* found = nullptr;
        FramesUntil([&] { return (found = quv::Plugin::Find(p.name.c_str())) != nullptr; });
        return found;
    }
    std::unique_ptr<quv::Framework> fw;
};

}  // namespace kiv::test

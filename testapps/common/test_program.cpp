// The test programs' shared run: start-up, main loop and tear-down.
#include "common/test_program.h"

#include <new>

#include "common/main_thread_call_list.h"
#include "toplevel/framework.h"
#include "toplevel/plugin.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace testapps {

int RunTestProgram(const ProgramSpec& spec) {
    quv::Framework::InitParam init;
    quv::Framework::SampleInit(&init);
    init.mode = spec.start_mode;
    auto* framework = new (std::nothrow) quv::Framework(init);
    if (!framework) return 0;

    framework->LoadCommonResourceAsync(kCommonResourceFile, nullptr);
    // The program keeps no pointer: the environment owns the scene, the scene its camera.
    auto* scene =
        new quv::ui::Scene(quv::Framework::Instance()->GetEnvironmentInstance(), 100, nullptr);
    new quv::ui::Camera(scene, nullptr);

    {
        quv::Plugin::InitParam plugin;
        plugin.name = kPluginName;
        plugin.resource_file = spec.plugin_file;
        plugin.caller_name = "__main__";
        plugin.start_func = spec.plugin_start;
        quv::Plugin::LoadAsync(plugin, nullptr, 0);
    }
    if (spec.after_plugin_request) spec.after_plugin_request();

    quv::common::MainThreadCallList::Register(spec.local_run, nullptr);
    framework->Run();
    quv::common::MainThreadCallList::Unregister(spec.local_run, nullptr);
    delete framework;

    if (spec.after_teardown) spec.after_teardown();
    return 0;
}

}  // namespace testapps

// Fuzz target of what the framework builds from a plugin's resource: any bytes as the resource
// file of a plugin, loaded through the job worker as an application loads it, every page of its
// page table opened (widgets with their parameters, styles, layouts and the templates they use)
// and closed, every template opened under a page, then the plugin unloaded. Pages that cannot
// be built are refused; nothing crashes or reads outside the resource.
#include <kiv/testing.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "resource/cxml/library/cxml_util.h"
#include "resource/resource/library/resource_obj.h"
#include "thread/mutex.h"
#include "thread/sleep.h"
#include "toplevel/framework.h"
#include "toplevel/plugin.h"
#include "widget/core/environment.h"
#include "widget/w_scene.h"

namespace {

constexpr const char* kResource = "host0:fuzz_pages/plugin.rco";

quv::Framework* TheFramework() {
    static quv::Framework* framework = [] {
        kivTestReset();
        quv::Framework::InitParam param;
        param.surface_pool_size = 0x400000;
        return new quv::Framework(param);
    }();
    return framework;
}

// Runs frames without drawing until `done` holds, at most `limit` of them.
template <typename Done>
bool FramesUntil(quv::Framework* fw, Done done, int limit = 200) {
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

void OpenEverything(quv::Plugin* plugin) {
    quv::resource::ResourceObj* rsc = plugin->GetResource();
    if (!rsc) return;
    quv::ui::Scene* first = nullptr;
    const quv::cxml::Element pages = rsc->GetTableElement(quv::resource::TableType_Page);
    int budget = 16;
    for (quv::cxml::Element page = pages.GetFirstChild(); page && budget-- > 0;
         page = page.GetNextSibling()) {
        quv::ui::Scene* scene = plugin->PageOpen(page, quv::Plugin::PageOpenParam());
        if (scene && !first) first = scene;
        if (scene && scene != first) plugin->PageClose(page, quv::Plugin::PageCloseParam());
    }
    if (!first) return;
    const quv::cxml::Element templates = rsc->GetTableElement(quv::resource::TableType_Template);
    budget = 16;
    for (quv::cxml::Element item = templates.GetFirstChild(); item && budget-- > 0;
         item = item.GetNextSibling()) {
        uint32_t id = 0;
        if (quv::cxml::util::GetIDHash(item, "id", &id) < 0) continue;
        quv::IDParam template_id;
        template_id.m_idhash = id;
        plugin->TemplateOpen(first, template_id, quv::Plugin::TemplateOpenParam());
    }
    plugin->PageCloseAll();
}

}  // namespace

// The framework lives for the whole run: made, and its first frames run, before the first
// input, so that its start-up objects are not taken for an input's leaks. Its run root is the
// target's own, made first: the host refuses to start in a root that is not there.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* root = std::getenv("KIV_ROOT")) std::filesystem::create_directories(root);
    FramesUntil(
        TheFramework(), [] { return false; }, 5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quv::Framework* fw = TheFramework();
    const char* root = std::getenv("KIV_ROOT");
    const std::filesystem::path file =
        std::filesystem::path(root ? root : ".") / "host0" / "fuzz_pages" / "plugin.rco";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    quv::Plugin::InitParam param;
    param.name = "fuzz_pages";
    param.resource_file = kResource;
    param.option = 28;
    quv::Plugin::LoadAsync(param, nullptr, 0);
    quv::Plugin* plugin = nullptr;
    FramesUntil(fw, [&] { return (plugin = quv::Plugin::Find("fuzz_pages")) != nullptr; });
    if (plugin) {
        OpenEverything(plugin);
        quv::Plugin::UnloadAsync(plugin, nullptr, 0);
        FramesUntil(fw, [] { return quv::Plugin::Find("fuzz_pages") == nullptr; });
    }
    return 0;
}

// Plugin load and unload requests as jobs on the default queue, the plugin list, the locale
// operations and the common resource with its fallbacks.
#include <algorithm>
#include <new>

#include "graphics/text/text_util.h"
#include "job/job_queue.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "thread/mutex.h"
#include "toplevel/framework.h"
#include "toplevel/plugin_jobs.h"
#include "toplevel/plugin_mochi_cursor.h"

namespace quv {

// Returns 0 even when no plugin could be made; LoadFinishedAction learns of that from a null
// data->plugin.
int32_t Job_PluginLoad::Run() {
    m_data->framework->LoadRunAction(m_data);
    return 0;
}

void Job_PluginLoad::Finish(int32_t) {
    m_data->framework->LoadFinishedAction(m_data);
}

int32_t Job_PluginUnLoad::Run() {
    m_data->framework->UnloadRunAction(m_data);
    return 0;
}

void Job_PluginUnLoad::Finish(int32_t) {
    m_data->framework->UnloadFinishedAction(m_data);
}

// loading_plugin_count comes down once per request: in LoadFinishedAction when the job was queued,
// or here when it was not. The parameters are copied into data because the job may read them after
// this call has returned.
void Framework::RequestLoadPlugin(const Plugin::InitParam& plugin_init_param,
                                  Plugin::LoadFinishCallback finish_callback, int32_t option) {
    LoadInitAction();
    auto* data = new (std::nothrow) ConstructPluginData;
    job::JobQueue* queue = job::JobQueue::DefaultQueue();
    if (data) {
        data->framework = this;
        data->param = plugin_init_param;
        data->finish_callback = finish_callback;
        data->option = option;
        job::JobItemPtr item(new (std::nothrow) Job_PluginLoad(data));
        if (item && queue && queue->Enqueue(item) == 0) return;
    }
    // A request no job will serve must not hold the count up: shutdown waits for it.
    kiv_quv_printf("warning : plugin load request of \"%s\" could not be queued\n",
                   plugin_init_param.name.c_str());
    delete data;
    --loading_plugin_count;
}

// A given plugin wins over the name. It is stopped and taken off plugin_list before the job is
// queued, so FindPlugin no longer returns it. A name that is not found travels with the job, and
// UnloadRunAction looks it up again.
void Framework::RequestUnloadPlugin(Plugin* plugin, const char* name,
                                    Plugin::UnloadFinishCallback finish_callback, int32_t option) {
    if (!plugin && name) plugin = FindPlugin(name);
    if (plugin) UnloadPreaction(plugin);
    auto* data = new (std::nothrow) DestructPluginData;
    job::JobQueue* queue = job::JobQueue::DefaultQueue();
    if (data) {
        data->framework = this;
        data->plugin = plugin;
        data->name = name ? name : "";
        data->finish_callback = finish_callback;
        data->option = option;
        job::JobItemPtr item(new (std::nothrow) Job_PluginUnLoad(data));
        if (item && queue && queue->Enqueue(item) == 0) return;
    }
    // Without a job the detached plugin is finished here, so that it is not lost.
    kiv_quv_printf("warning : plugin unload request could not be queued\n");
    if (plugin) {
        plugin->Exit();
        const quv::string copy = plugin->name;
        delete plugin;
        if (finish_callback) finish_callback(copy.c_str());
    }
    delete data;
}

void Framework::UnloadInitAction(Plugin* plugin, const char*, int32_t) {
    if (plugin) UnloadPreaction(plugin);
}

// Gives the first plugin of that name, or null. A plugin can be found only after
// LoadFinishedAction has listed it and until UnloadPreaction takes it off.
Plugin* Framework::FindPlugin(const char* name) const {
    if (!name) return nullptr;
    for (Plugin* p : plugin_list)
        if (p->name == name) return p;
    return nullptr;
}

// The plugin must not be null. Its pages are closed only after Stop, and one that is not listed
// leaves plugin_list unchanged. active_plugin is cleared so that it does not point to a deleted
// plugin later.
void Framework::UnloadPreaction(Plugin* plugin) {
    plugin->Stop();
    plugin->PageCloseAll();
    plugin_list.erase(std::remove(plugin_list.begin(), plugin_list.end(), plugin),
                      plugin_list.end());
    if (active_plugin == plugin) active_plugin = nullptr;
}

void Framework::LoadRunAction(ConstructPluginData* data) {
    // The constructor gets the address of data->param, so data has to stay alive through the load.
    // A failed allocation leaves null here instead of throwing.
    data->plugin = new (std::nothrow) Plugin(&data->param);
}

void Framework::LoadFinishedAction(ConstructPluginData* data) {
    if (data->plugin) {
        // Grows in steps of ten: with size and capacity both at 10, the next plugin reserves 20,
        // and the nine after it need no reallocation.
        if (plugin_list.size() == plugin_list.capacity())
            plugin_list.reserve(plugin_list.size() + 10);
        // Listed before Start and the callback, so both can already find the plugin by name.
        plugin_list.push_back(data->plugin);
        data->plugin->Start();
        if (data->finish_callback) data->finish_callback(data->plugin);
    } else {
        // A plugin that could not be made is neither listed nor started.
        kiv_quv_printf("warning : plugin \"%s\" could not be made\n", data->param.name.c_str());
    }
    --loading_plugin_count;
    delete data;
}

void Framework::UnloadRunAction(DestructPluginData* data) {
    // Reached when the request found no plugin, for example because its load had not finished by
    // then. The lock covers the lookup and the change of plugin_list, which the main thread also
    // uses; Exit runs after the lock is released.
    if (!data->plugin) {
        thread::ScopedLock<thread::RMutex> lock(thread::RMutex::main_thread_mutex);
        if (Plugin* found = FindPlugin(data->name.c_str())) {
            data->plugin = found;
            UnloadPreaction(found);
        }
    }
    if (data->plugin) data->plugin->Exit();
}

// What is still needed is copied out before each delete: plugin and callback from data, then the
// name from the plugin. The text given to the callback is valid only during the call.
void Framework::UnloadFinishedAction(DestructPluginData* data) {
    Plugin* plugin = data->plugin;
    Plugin::UnloadFinishCallback callback = data->finish_callback;
    delete data;
    if (!plugin) return;
    const quv::string name = plugin->name;
    delete plugin;
    if (callback) callback(name.c_str());
}

void Framework::SetLocale(Locale locale) {
    m_locale = locale;
    graph::textutil::SetLocale(locale);
}

void Framework::SetLocaleAllPlugin(Locale locale) {
    for (Plugin* p : plugin_list) p->SetLocale(locale);
}

void Framework::LoadCommonResourceAsync(const char* path, LoadCRFinishCallback finish_callback) {
    CommonResourceInitParam param;
    param.resource_file = path ? path : "";
    LoadCommonResourceAsync(param, finish_callback);
}

// Only the pointer resource_data is passed on here, so the bytes must still exist when the load
// job runs. load_finish_callback is a single slot: a second request replaces the callback of the
// first.
void Framework::LoadCommonResourceAsync(CommonResourceInitParam& param,
                                        LoadCRFinishCallback finish_callback) {
    load_finish_callback = finish_callback;
    Plugin::InitParam init;
    init.name = Plugin::kCommonResourceName;
    init.caller_name = "__system__";
    init.resource_file = param.resource_file;
    init.resource_data = param.resource_data;
    init.resource_data_size = param.resource_data_size;
    init.private_heap_size = param.private_heap_size;
    init.private_heap = param.private_heap;
    init.surface_pool = param.surface_pool;
    init.draw_priority = param.draw_priority;
    Plugin::LoadAsync(init, CRLoadFinishCallback, 0);
}

// Without a common resource plugin nothing is requested and finish_callback is not called.
void Framework::UnLoadCommonResourceAsync(UnloadCRFinishCallback finish_callback) {
    unload_finish_callback = finish_callback;
    if (common_resource_plugin)
        Plugin::UnloadAsync(common_resource_plugin, CRUnLoadFinishCallback, 0);
}

// A plain function pointer carries no object, so the static framework pointer is used.
// common_resource_plugin is set before the callback runs, which can then already use the resource.
void Framework::CRLoadFinishCallback(Plugin* plugin) {
    framework->common_resource_plugin = plugin;
    if (framework->load_finish_callback) framework->load_finish_callback();
    mochi_cursor::SetPartsSource(plugin);
}

void Framework::CRUnLoadFinishCallback(const char*) {
    framework->common_resource_plugin = nullptr;
    // The cursor must not build its parts from a plugin that is gone.
    mochi_cursor::SetPartsSource(nullptr);
    if (framework->unload_finish_callback) framework->unload_finish_callback();
}

// -1 stands for a missing framework as well as a missing common resource; style_ids is then left
// untouched.
int32_t Framework::GetCommonResourceStyles(const char* widget_type,
                                           std::vector<quv::string>* style_ids) {
    Plugin* common = framework ? framework->common_resource_plugin : nullptr;
    return common ? common->GetResourceStyles(widget_type, style_ids) : -1;
}

int32_t Framework::GetCommonResourceTextures(std::vector<quv::string>* texture_ids) {
    Plugin* common = framework ? framework->common_resource_plugin : nullptr;
    return common ? common->GetResourceTextures(texture_ids) : -1;
}

Locale Framework::GetCommonResourceLocale() const {
    return common_resource_plugin ? common_resource_plugin->GetLocale() : m_locale;
}

int32_t Framework::SetCommonResourceLocale(Locale locale) {
    if (!common_resource_plugin) return -1;
    common_resource_plugin->SetLocale(locale);
    return 0;
}

}  // namespace quv

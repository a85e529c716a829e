// A plugin's construction on the job worker, its start, stop, exit and destruction, launch
// arguments, callbacks and interfaces, and the requests it forwards to the framework.
#include <cstdio>
#include <cstring>
#include <new>

#include "graphics/graphmem/graph_mem.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/surface/surface_pool.h"
#include "misc/allocator/heap_allocator.h"
#include "misc/module/module.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource/resource/library/resource_obj.h"
#include "toplevel/plugin.h"
#include "toplevel/plugin_host.h"
#include "toplevel/plugin_param_bridge.h"
#include "widget/core/widget.h"

namespace quv {
namespace {

memory::MemoryAllocator::AllocationBlockType HeapBlockType() {
    const PluginHost* host = PluginHost::Current();
    return host && host->IsCommonDialogMode()
               ? memory::MemoryAllocator::AllocationBlockType_User_Cdlg
               : memory::MemoryAllocator::AllocationBlockType_User;
}

memory::HeapAllocator* MakeHeap(const char* format, const quv::string& plugin_name, uint32_t size) {
    char heap_name[64];
    std::snprintf(heap_name, sizeof(heap_name), format, plugin_name.c_str());
    const memory::HeapAllocator::Option option(0, 0, false, false, HeapBlockType());
    return new (std::nothrow) memory::HeapAllocator(nullptr, size, heap_name, &option);
}

}  // namespace

const char Plugin::kCommonResourceName[] = "__system__common_resource";

Plugin::Argument Plugin::Argument::Float(float value) {
    Argument a;
    a.type = ArgumentType_Float;
    a.f = value;
    return a;
}

Plugin::Argument Plugin::Argument::String(const quv::string& text) {
    Argument a;
    a.type = ArgumentType_String;
    a.str = text;
    return a;
}

Plugin::Argument::operator int32_t() const {
    if (type == ArgumentType_Int) return i;
    if (type == ArgumentType_Float) return static_cast<int32_t>(f);
    return 0;
}

Plugin::Argument::operator float() const {
    if (type == ArgumentType_Int) return static_cast<float>(i);
    if (type == ArgumentType_Float) return f;
    return 0.0f;
}

Plugin::Argument::operator quv::string() const {
    return type == ArgumentType_String ? str : quv::string();
}

Plugin::Plugin(const InitParam* init_param)
    : name(init_param->name),
      caller_name(init_param->caller_name),
      set_param_func(init_param->set_param_func),
      init_func(init_param->init_func),
      start_func(init_param->start_func),
      stop_func(init_param->stop_func),
      exit_func(init_param->exit_func),
      arguments(init_param->arguments),
      option(init_param->option),
      param(init_param->param),
      draw_priority(init_param->draw_priority),
      locale(init_param->locale),
      resource_data(init_param->resource_data),
      resource_data_size(init_param->resource_data_size) {
    const PluginHost* host = PluginHost::Current();
    if (!init_param->module_file.empty()) {
        int32_t module_option = init_param->module_option;
        if (host && host->IsCommonDialogMode()) module_option |= Module::Option_LoadTypeCdlg;
        module = new (std::nothrow)
            Module(init_param->module_file.c_str(), nullptr, module_option, nullptr);
    }
    if (module && (init_param->module_option & Module::Option_UseInterface)) {
        if (const auto* table = static_cast<const ModuleInterface*>(
                module->GetInterface(init_param->module_interface_version))) {
            set_param_func = table->set_param_func;
            init_func = table->init_func;
            start_func = table->start_func;
            stop_func = table->stop_func;
            exit_func = table->exit_func;
        }
    }
    InitParam2 late;
    if (set_param_func) set_param_func(&late);
    if (draw_priority < 0) draw_priority = late.draw_priority;
    AppendNotifyCallback(init_param->notify_callback);
    AppendUnloadCallback(init_param->unload_callback);

    if (init_param->private_heap_size != 0) {
        private_heap = MakeHeap("KivQuvPluginPrivateHeap(%s)", name, init_param->private_heap_size);
        private_heap_created = private_heap != nullptr;
    } else {
        private_heap = init_param->private_heap;
    }
    if (init_param->decode_heap_size != 0) {
        decode_heap = MakeHeap("KivQuvPluginDecodeHeap(%s)", name, init_param->decode_heap_size);
        decode_heap_created = decode_heap != nullptr;
    } else if (init_param->decode_heap) {
        decode_heap = init_param->decode_heap;
    } else if (host && host->GetDecodeHeap()) {
        decode_heap = host->GetDecodeHeap();
    } else {
        decode_heap = private_heap;
    }
    if (init_param->surface_pool) {
        surface_pool = init_param->surface_pool;
    } else if (late.surface_pool_size != 0) {
        surface_pool_addr = GraphMem::AllocOSMemory(GraphMem::DeviceType_SystemMemory,
                                                    late.surface_pool_size, name.c_str());
        if (surface_pool_addr)
            surface_pool = new (std::nothrow)
                graph::SurfacePool(surface_pool_addr, late.surface_pool_size, name.c_str());
    } else {
        surface_pool = gutil::GetDefaultSurfacePool();
    }
    if (static_cast<int32_t>(locale) < 0) locale = host ? host->GetLocale() : Locale_JP;

    if (resource_data || !init_param->resource_file.empty()) {
        const resource::ResourceObj::Option rsc_option{
            (option & Option_ResourceLoadWithDebugSymbol) ? 4u : 0u, private_heap,
            resource::CxmlAllocator};
        rscobj = resource_data ? new (std::nothrow)
                                     resource::ResourceObj(const_cast<void*>(resource_data),
                                                           resource_data_size, locale, &rsc_option)
                               : new (std::nothrow) resource::ResourceObj(
                                     init_param->resource_file.c_str(), locale, &rsc_option);
        if (rscobj && rscobj->GetLoadStatus() != 0) {
            delete rscobj;
            rscobj = nullptr;
        }
    }
    if (rscobj) {
        if (resource_data)
            SetResourceTable_Sound();
        else
            LoadResourceTable_Sound();
        if ((option & Option_MakeSurfaceFirst) && (option & Option_RememberSurface))
            LoadTexturesFirst();
        LoadStyleTable();
        if (!resource_data) rscobj->CloseFile();
    }
    if (init_func) init_func(this);
    initialized = true;
}

void Plugin::LoadTexturesFirst() {
    if (resource_data)
        SetResourceTable_Texture();
    else
        LoadResourceTable_Texture();
    const cxml::Element table = rscobj->GetTableElement(resource::TableType_Texture);
    for (cxml::Element e = table ? table.GetFirstChild() : cxml::Element(); e;
         e = e.GetNextSibling())
        GetTexture(e);
    UnloadResourceTable_Texture();
}

void Plugin::LoadResourceTable_Texture() {
    if (rscobj && !resource_data)
        texture_table_loaded = rscobj->LoadTextureTable(16, decode_heap) == 0;
}

void Plugin::UnloadResourceTable_Texture() {
    if (!rscobj || resource_data) return;
    rscobj->UnloadTextureTable(decode_heap);
    texture_table_loaded = false;
}

void Plugin::SetResourceTable_Texture() {
    if (rscobj && resource_data) rscobj->SetTextureTable(16);
}

void Plugin::LoadResourceTable_Sound() {
    if (rscobj && !resource_data) rscobj->LoadSoundTable(16, nullptr);
}

void Plugin::UnloadResourceTable_Sound() {
    if (rscobj && !resource_data) rscobj->UnloadSoundTable(nullptr);
}

void Plugin::SetResourceTable_Sound() {
    if (rscobj && resource_data) rscobj->SetSoundTable(16);
}

void Plugin::LoadStyleTable() {
    const cxml::Element table = rscobj->GetTableElement(resource::TableType_Style);
    for (cxml::Element e = table ? table.GetFirstChild() : cxml::Element(); e;
         e = e.GetNextSibling()) {
        const char* element_name = e.GetName();
        if (!element_name || std::strlen(element_name) < 6) continue;
        VersatileParam* style = param_bridge::StyleParam(CallFactoryStyle(element_name + 6));
        if (!style) continue;
        uint32_t value = 0;
        cxml::util::GetIDHash(e, "id", &value);
        style->m_id = IDParam(value);
        style->AttachPlugin(this);
        style->Create(VersatileParam::SERIALIZER);
        style->Read(&e);
        style->Destroy(VersatileParam::SERIALIZER);
        style_param_manager.AddParam(element_name, style->m_id, style);
    }
}

Plugin::~Plugin() {
    if (rscobj) PageCloseAll();
    EndFades();
    ReleaseDebugState();
    ReleaseSurfaces();
    if (rscobj) {
        UnloadResourceTable_Sound();
        delete rscobj;
        rscobj = nullptr;
    }
    if (surface_pool_addr) {
        delete surface_pool;
        GraphMem::FreeOSMemory(GraphMem::DeviceType_SystemMemory, surface_pool_addr);
    }
    delete module;
    if (decode_heap_created) delete decode_heap;
    if (private_heap_created) delete private_heap;
    for (UnloadCallback cb : unload_callback_list) cb(param);
}

void Plugin::Start() {
    if (rscobj && (option & Option_AutoOpen)) {
        const cxml::Element table = rscobj->GetTableElement(resource::TableType_Page);
        if (const cxml::Element first = table ? table.GetFirstChild() : cxml::Element()) {
            PageOpen(first, PageOpenParam());
            if ((option & Option_AutoActivate) && initialized) PageActivate(first);
        }
    }
    if (start_func) start_func(this);
}

void Plugin::Stop() {
    if (stop_func) stop_func(this);
}

void Plugin::Exit() {
    if (option & Option_WaitWidgetActuallyDestroyed) {
        ui::Widget::WaitUntilNoneDestroying();
    }
    if (exit_func) exit_func(this);
}

bool Plugin::IsCommonResource() const {
    return std::memcmp(name.c_str(), kCommonResourceName, sizeof(kCommonResourceName)) == 0;
}

Plugin::Argument Plugin::GetArg(const char* key, bool* exist) const {
    const auto found = key ? arguments.find(key) : arguments.end();
    if (exist) *exist = found != arguments.end();
    return found != arguments.end() ? found->second : Argument();
}

void Plugin::SetInterface(int32_t version, void* interface) {
    interface_table[version] = interface;
}

void* Plugin::GetInterface(int32_t version) const {
    const auto found = interface_table.find(version);
    return found != interface_table.end() ? found->second : nullptr;
}

void Plugin::Notify(int32_t status) const {
    for (NotifyCallback cb : notify_callback_list) cb(status, param);
}

void Plugin::AppendNotifyCallback(NotifyCallback cb) {
    if (cb) notify_callback_list.push_back(cb);
}

void Plugin::AppendUnloadCallback(UnloadCallback cb) {
    if (cb) unload_callback_list.push_back(cb);
}

void Plugin::RemoveNotifyCallback(NotifyCallback cb) {
    notify_callback_list.remove(cb);
}

void Plugin::RemoveUnloadCallback(UnloadCallback cb) {
    unload_callback_list.remove(cb);
}

void Plugin::LoadAsync(const InitParam& init_param, LoadFinishCallback finish_callback,
                       int32_t option) {
    if (PluginHost* host = PluginHost::Current())
        host->RequestLoadPlugin(init_param, finish_callback, option);
}

void Plugin::UnloadAsync(Plugin* plugin, UnloadFinishCallback finish_callback, int32_t option) {
    if (PluginHost* host = PluginHost::Current())
        host->RequestUnloadPlugin(plugin, "", finish_callback, option);
}

void Plugin::UnloadAsync(const char* plugin_name, UnloadFinishCallback finish_callback,
                         int32_t option) {
    if (PluginHost* host = PluginHost::Current())
        host->RequestUnloadPlugin(nullptr, plugin_name, finish_callback, option);
}

Plugin* Plugin::Find(const char* plugin_name) {
    const PluginHost* host = PluginHost::Current();
    return host ? host->FindPlugin(plugin_name) : nullptr;
}

void Plugin::SetLocaleAll(Locale new_locale) {
    if (PluginHost* host = PluginHost::Current()) host->SetLocaleAllPlugin(new_locale);
}

}  // namespace quv

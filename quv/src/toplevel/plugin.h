// A loaded UI module of the program: its resource, handler tables and parameter sets, and the
// program-wide factory registry through which plugins build widgets by type name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "common/string_types.h"
#include "graphics/surface/surface.h"
#include "resource/cxml/library/cxml_element.h"
#include "resource/resource/library/locale.h"
#include "toplevel/factory_records.h"
#include "toplevel/handler_tables.h"
#include "toplevel/idparam.h"
#include "versatileparam/versatile_param_manager.h"

namespace quv {

namespace resource {
class ResourceObj;
}
namespace ui {
class Scene;
class AnimListener;
}  // namespace ui
namespace memory {
class HeapAllocator;
}
namespace graph {
class SurfacePool;
}
class Module;
class Timer;
class Plugin;
class Framework;

using NotifyCallback = void (*)(int32_t status, void* param);
using UnloadCallback = void (*)(void* param);

// First user data of every widget a plugin builds: its plugin, parameters, element, layouts
// and style.
class WidgetResourceInfo;

using WFactorys = std::map<quv::string, ui::FactoryFuncTable>;
using WFactorysDrawObj = std::map<quv::string, ui::FactoryFuncDrawObj>;

class Plugin {
public:
    struct InitParam2;
    using SetParamFunction = void (*)(InitParam2* param);
    using InitFunction = void (*)(Plugin* plugin);
    using StartFunction = void (*)(Plugin* plugin);
    using StopFunction = void (*)(Plugin* plugin);
    using ExitFunction = void (*)(Plugin* plugin);
    using LoadFinishCallback = void (*)(Plugin* plugin);
    using UnloadFinishCallback = void (*)(const char* name);

    struct ModuleInterface {
        SetParamFunction set_param_func;
        InitFunction init_func;
        StartFunction start_func;
        StopFunction stop_func;
        ExitFunction exit_func;
    };
    struct InitParam2 {
        int32_t draw_priority = 100;
        uint32_t surface_pool_size = 0;
        int32_t texture_load_filter = 0;
    };
    enum Option : int32_t {
        Option_None = 0,
        Option_AutoOpen = 1,
        Option_AutoActivate = 2,
        Option_RememberSurface = 4,
        Option_MakeSurfaceFirst = 8,
        Option_WaitWidgetActuallyDestroyed = 16,
        Option_ResourceLoadWithDebugSymbol = 32,
        Option_Default = 28,
    };
    enum ArgumentType : int32_t {
        ArgumentType_Int = 0,
        ArgumentType_Float = 1,
        ArgumentType_String = 2,
    };
    struct Argument {
        Argument() : type(ArgumentType_Int), i(0) {}
        Argument(int32_t value) : type(ArgumentType_Int), i(value) {}
        static Argument Float(float value);
        static Argument String(const quv::string& text);
        operator int32_t() const;
        operator float() const;
        operator quv::string() const;
        ArgumentType type;
        union {
            int32_t i;
            float f;
        };
        quv::string str;
    };
    using Arguments = std::map<quv::string, Argument>;

    struct InitParam {
        quv::string name;
        quv::string caller_name;
        SetParamFunction set_param_func = nullptr;
        InitFunction init_func = nullptr;
        StartFunction start_func = nullptr;
        StopFunction stop_func = nullptr;
        ExitFunction exit_func = nullptr;
        quv::string resource_file;
        const void* resource_data = nullptr;
        uint32_t resource_data_size = 0;
        Locale locale = Locale_Default;
        uint32_t private_heap_size = 0;
        memory::HeapAllocator* private_heap = nullptr;
        uint32_t decode_heap_size = 0;
        memory::HeapAllocator* decode_heap = nullptr;
        graph::SurfacePool* surface_pool = nullptr;
        int32_t draw_priority = -1;
        Arguments arguments;
        quv::string module_file;
        int32_t module_interface_version = 0;
        int32_t module_option = 0;
        int32_t option = Option_Default;
        NotifyCallback notify_callback = nullptr;
        UnloadCallback unload_callback = nullptr;
        void* param = nullptr;
    };

    struct AddTextureInfo {
        IDParam id;
        quv::string src;
        uint32_t type = 0;
    };

    enum PageOption : int32_t { PageOption_None = 0, PageOption_Create = 1 };
    enum TransisionType : int32_t { TransisionType_None = 0 };
    struct PageOpenParam {
        int32_t draw_layer = 0;
        int32_t draw_mask = 0;
        int32_t overwrite_draw_priority = -1;
        int32_t option = PageOption_None;
        InitEventFunctionEntry2* event_handler_table = nullptr;
        bool fade = false;
        TransisionType transision_type = TransisionType_None;
        Timer* timer = nullptr;
    };
    struct PageCloseParam {
        bool fade = false;
        TransisionType transision_type = TransisionType_None;
        Timer* timer = nullptr;
    };
    struct TemplateOpenParam {
        InitEventFunctionEntry2* event_handler_table = nullptr;
        ui::Widget* sibling = nullptr;
    };
    struct DrawOrderElement {
        DrawOrderElement(ui::Scene* page, int view_priority, int page_priority)
            : page(page), view_priority(view_priority), page_priority(page_priority) {}
        ui::Scene* page;
        int view_priority;
        int page_priority;
    };
    enum PageDebugMode : int32_t { PageDebugMode_PageVisual = 0, PageDebugMode_PageHide = 1 };

    // The name of the common resource plugin.
    static const char kCommonResourceName[];

    // Built by the load job on the job worker; a test fixture may build one directly.
    explicit Plugin(const InitParam* init_param);
    ~Plugin();
    Plugin() = default;
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Requests to the framework (main thread).
    static void LoadAsync(const InitParam& init_param, LoadFinishCallback finish_callback,
                          int32_t option);
    static void UnloadAsync(Plugin* plugin, UnloadFinishCallback finish_callback, int32_t option);
    static void UnloadAsync(const char* name, UnloadFinishCallback finish_callback, int32_t option);
    static Plugin* Find(const char* name);
    static void SetLocaleAll(Locale locale);

    resource::ResourceObj* GetResource() const { return rscobj; }
    const char* GetName() const { return name.c_str(); }
    bool IsCommonResource() const;
    bool IsInitialized() const { return initialized; }
    Argument GetArg(const char* key, bool* exist) const;
    void SetInterface(int32_t version, void* interface);
    void* GetInterface(int32_t version) const;
    void Notify(int32_t status) const;
    void AppendNotifyCallback(NotifyCallback cb);
    void AppendUnloadCallback(UnloadCallback cb);
    void RemoveNotifyCallback(NotifyCallback cb);
    void RemoveUnloadCallback(UnloadCallback cb);
    memory::HeapAllocator* GetPrivateHeap() const { return private_heap; }
    memory::HeapAllocator* GetDecodeHeap() const { return decode_heap; }
    graph::SurfacePool* GetSurfacePool() const { return surface_pool; }
    int32_t GetOption() const { return option; }
    int32_t GetDrawPriority() const { return draw_priority; }
    Locale GetLocale() const { return locale; }

    // Lifecycle steps the framework calls (Start, Stop on the main thread; Exit on the worker).
    void Start();
    void Stop();
    void Exit();

    // Resources.
    const char16_t* GetString(const IDParam& id) const;
    graph::SurfacePtr GetTexture(const IDParam& id);
    graph::SurfacePtr GetTexture(const cxml::Element& node);
    int32_t GetSound(const IDParam& id, void** addr1, size_t* size1, void** addr2, size_t* size2,
                     uint32_t* type) const;
    void SetLocale(Locale locale);
    int32_t AddResourceTexture(const IDParam& id, const char* path, const char* src);
    bool IsRegisteredID(const IDParam& id) const;
    int32_t GetResourcePages(std::vector<quv::string>* page_ids) const;
    int32_t GetOpenedPages(std::vector<quv::string>* page_ids) const;
    int32_t GetResourceStyles(const char* widget_type, std::vector<quv::string>* style_ids) const;
    int32_t GetResourceTextures(std::vector<quv::string>* texture_ids) const;

    // Widgets.
    ui::Widget* CreateWidget(ui::Widget* parent, const char* widget_type,
                             const IDParam& widget_name, const IDParam& style_id);
    ui::Widget* CreateWidgetWithStyleType(ui::Widget* parent, const char* widget_type,
                                          const IDParam& widget_name, const char* style_type,
                                          const IDParam& style_id);
    int32_t CreateStyle(const char* widget_type, const IDParam& id);
    int32_t MorphWidgetLayout(ui::Widget* widget, const cxml::Element& node, Timer* timer);
    int32_t MorphWidgetLayout(ui::Widget* widget, uint32_t index, Timer* timer);
    int32_t MorphWidgetLayout(ui::Widget* widget, const IDParam& id, Timer* timer);
    // The style type of a widget type: "style_" and at most 25 characters of the type.
    static quv::string StyleTypeName(const char* widget_type);
    // The default style of a style type: "_common_default_" and at most 31 characters.
    static IDParam DefaultStyleId(const char* style_type);

    // Pages and templates.
    ui::Scene* PageOpen(const IDParam& id, const PageOpenParam& param);
    ui::Scene* PageOpen(const cxml::Element& node, const PageOpenParam& param);
    void PageClose(const IDParam& id, const PageCloseParam& param);
    void PageClose(const cxml::Element& node, const PageCloseParam& param);
    void PageCloseAll();
    void PageActivate(const cxml::Element& node);
    void PageActivate(const IDParam& id);
    void PageInactivate(const cxml::Element& node);
    void PageInactivate(const IDParam& id);
    ui::Scene* PageRoot(const IDParam& id) const;
    ui::Scene* PageRoot(const cxml::Element& node) const;
    int32_t TemplateOpen(ui::Widget* parent, const IDParam& template_id,
                         const TemplateOpenParam& param);
    const std::vector<DrawOrderElement>& GetDrawOrder() const { return draw_order; }
    const cxml::Element& GetLastActivePageNode() const { return last_active_page_node; }
    // Closed pages still fading out.
    size_t GetFadingPageCount() const { return fading_pages.size(); }

    // Resource text of what the plugin holds.
    int32_t WriteResourceAll(FilePtr xmlfp);
    int32_t WriteResourcePageTable(FilePtr xmlfp, bool write_table);
    int32_t WriteResourceStyleTable(FilePtr xmlfp, bool write_table);
    int32_t WriteResourceTextureTable(FilePtr xmlfp, bool write_table);
    int32_t WritePage(FilePtr xmlfp, const IDParam& id);

    // Page debug editing.
    int32_t SetPageDebugMode(const IDParam& id, PageDebugMode mode, bool on);
    static void PageDebugFocusCB(ui::Widget* curr, ui::Widget* pre, void* data);
    static void DrawVisualParams(void* user_data);
    static void WidgetDebugDeleteCb(ui::Widget* obj, void* data);

    // Factory registry, filled on the main thread while the framework is constructed and only
    // read afterwards. A null name counts as the empty name; registering a name again replaces
    // its record.
    static void RegistFactoryTable(const char* name, ui::FactoryFuncTable handler);
    static void RemoveFactoryTable(const char* name);
    static void RegistFactoryDrawObj(const char* name, ui::FactoryFuncDrawObj handler);
    static void RemoveFactoryDrawObj(const char* name);
    static const WFactorys* GetWFactoryTable();
    // What the creator of that kind in the record of `name` makes; null for an unknown name or
    // a record without such a creator.
    static ui::Widget* CallFactoryWidget(const char* name, ui::Widget* parent);
    static ui::WidgetParam* CallFactoryWidgetParam(const char* name);
    static ui::WidgetLayoutParam* CallFactoryLayout(const char* name);
    static ui::WidgetStyleParam* CallFactoryStyle(const char* name);
    static ui::WidgetHandlerParam* CallFactoryHandler(const char* name);
    static graph::DrawObj* CallFactoryDrawObj(const char* name);
    static graph::DrawObjParam* CallFactoryDrawObjParam(const char* name);

    // Hooks the framework calls around all plugin work, at start-up and at shutdown.
    static void Init();
    static void End();

    // Handler tables (kept, not copied) and the index built from them.
    void SetInitEventHandler(const InitEventFunctionEntry* table);
    void SetEventHandler(const EventFunctionEntry* table);
    void SetLayoutHandler(const LayoutFunctionEntry* table);
    // The init-event function recorded for the value of `id`.
    ui::HandlerCB GetInitEventHandler(const IDParam& id) const;
    ui::HandlerCB GetEventHandler(const char* name) const;
    ui::LayoutCB GetLayoutHandler(const char* name) const;

    bool initialized = false;
    quv::string name;
    quv::string caller_name;
    SetParamFunction set_param_func = nullptr;
    InitFunction init_func = nullptr;
    StartFunction start_func = nullptr;
    StopFunction stop_func = nullptr;
    ExitFunction exit_func = nullptr;
    Module* module = nullptr;
    const InitEventFunctionEntry* init_event_handler_table = nullptr;
    const EventFunctionEntry* event_handler_table = nullptr;
    // Identifier value → index, shared by the init-event and the event table.
    std::map<uint32_t, int32_t> event_handler_name_table;
    const LayoutFunctionEntry* layout_handler_table = nullptr;
    std::map<quv::string, int32_t> layout_handler_name_table;
    std::map<int32_t, void*> interface_table;
    std::map<uint32_t, ui::Widget*> widget_table;
    std::map<quv::string, ui::Widget*> create_page_table;
    std::map<uint32_t, graph::Surface*> surface_table;
    std::map<uint32_t, AddTextureInfo> add_texture_table;
    std::vector<DrawOrderElement> draw_order;
    resource::ResourceObj* rscobj = nullptr;
    VersatileParamManager style_param_manager;
    memory::HeapAllocator* private_heap = nullptr;
    bool private_heap_created = false;
    memory::HeapAllocator* decode_heap = nullptr;
    bool decode_heap_created = false;
    void* surface_pool_addr = nullptr;
    graph::SurfacePool* surface_pool = nullptr;
    Arguments arguments;
    int32_t option = Option_None;
    std::list<NotifyCallback> notify_callback_list;
    std::list<UnloadCallback> unload_callback_list;
    void* param = nullptr;
    cxml::Element last_active_page_node;
    int32_t draw_priority = 100;
    Locale locale = Locale_Default;
    bool texture_table_loaded = false;
    const void* resource_data = nullptr;
    uint32_t resource_data_size = 0;

    // The scene page debug editing draws in, made once by Init.
    static ui::Scene* s_debug_visual_scene;

private:
    friend class Framework;
    void LoadStyleTable();
    void LoadTexturesFirst();
    graph::SurfacePtr LoadTexture(const void* addr, size_t size, uint32_t type, bool is_compressed,
                                  size_t origsize);
    // Encoded bytes of a texture element: from memory, or read from the resource file into a
    // buffer that `release` frees.
    bool TextureBytes(const cxml::Element& node, const void** addr, size_t* size,
                      void** owned) const;
    void FreeTextureBytes(void* owned) const;
    void SetNodeEntity_Surface(uint32_t value, graph::Surface* surface);
    graph::Surface* GetNodeEntity_Surface(uint32_t value) const;
    // The record of a texture added from a file, or null.
    const AddTextureInfo* GetNodeEntity_AddTexture(const IDParam& id) const;
    void SetNodeEntity_AddTexture(const IDParam& id, const AddTextureInfo& info);
    // The texture and sound tables: read from a file resource (and dropped again), or taken
    // in place from a resource in memory.
    void LoadResourceTable_Texture();
    void UnloadResourceTable_Texture();
    void SetResourceTable_Texture();
    void LoadResourceTable_Sound();
    void UnloadResourceTable_Sound();
    void SetResourceTable_Sound();
    // The open page of an identifier value (an element's "id"); clearing stores null.
    void SetNodeEntity_Widget(const IDParam& id, ui::Widget* widget);
    void SetNodeEntity_Widget(const cxml::Element& node, ui::Widget* widget);
    ui::Widget* GetNodeEntity_Widget(const IDParam& id) const;
    ui::Widget* GetNodeEntity_Widget(const cxml::Element& node) const;
    void ClearNodeEntity_ForEachWidget(const cxml::Element& node);
    // The pages created by code, by identifier text.
    void SetNodeEntity_CreatePage(const IDParam& id, ui::Widget* widget);
    ui::Widget* GetNodeEntity_CreatePage(const IDParam& id) const;
    void ReleaseSurfaces();
    int32_t DebugSymbolText(uint32_t value, quv::string* text) const;
    void ReadIdentifierTexts(IDParam* id) const;

    void InstantiateWidget(const cxml::Element& node, ui::Widget* parent_widget, bool is_template,
                           InitEventFunctionEntry2* event_handler_table, ui::Widget* sibling);
    // The factory record of `name`, or null; records stay put once the framework is built.
    static const ui::FactoryFuncTable* FindFactory(const char* name);
    // CreateWidgetWithStyleType with the widget type's record already found.
    ui::Widget* CreateWidgetFromRecord(const ui::FactoryFuncTable* record, ui::Widget* parent,
                                       const IDParam& widget_name, const char* style_type,
                                       const IDParam& style_id);
    void InstantiateWidget_Layout(const cxml::Element& node, ui::Widget* widget,
                                  WidgetResourceInfo* wri, const ui::FactoryFuncTable* record);
    void InstantiateWidget_InitEventHandler(const IDParam& id, ui::Widget* widget,
                                            InitEventFunctionEntry2* table);
    void InstantiateWidget_EventHandler(const cxml::Element& node, ui::Widget* widget,
                                        const char* event_name, int32_t event_type);
    void InstantiateWidget_LayoutHandler(const cxml::Element& node, ui::Widget* widget,
                                         const char* layout_name);
    void InstantiateWidget_Texture(const cxml::Element& node, ui::Widget* widget, int32_t texno,
                                   const char* name, const graph::SurfacePtr& default_texture);
    void InstantiateWidget_Style(const cxml::Element& node, ui::Widget* widget);
    void InstantiateWidget_HandlerAll(const cxml::Element& node, ui::Widget* widget);
    void InstantiateWidget_String(const cxml::Element& node, const char* str_name,
                                  ui::Widget* widget);
    VersatileParam* FindStyle(const char* style_type, const IDParam& style_id) const;
    // The value of an identifier-reference attribute; 0 without one.
    static uint32_t RefValue(const cxml::Element& node, const char* attr);

    void SetDrawOrder_Insert(ui::Scene* page, int view_priority, int page_priority);
    void SetDrawOrder_Remove(ui::Scene* page);
    void AdjustPageDrawOrder(ui::Scene* page, const IDParam& id, int overwrite_draw_priority);
    ui::Scene* MakePageScene(const IDParam& id, int32_t overwrite_draw_priority);
    void FadeIn(ui::Scene* scene, const Timer* timer);
    void CloseScene(ui::Widget* scene, const PageCloseParam& param);
    static void OnAnimPageHideFin(Timer*, ui::AnimListener*, void* data1, void* data2, void* data3);
    // Pages still fading out when the plugin goes are destroyed with it.
    void EndFades();
    static void FadingPageDeleted(ui::Widget* w, void* data);
    std::vector<ui::Widget*> fading_pages;
    // Templates being opened right now, and the nesting depth of instantiation.
    std::vector<uint32_t> opening_templates;
    int32_t instantiate_depth = 0;
    // The elements built so far by the page or template being opened, each built once: links
    // of a damaged resource that lead to an element twice would otherwise build without end.
    // Their offsets, ascending: a build meets them in document order, so the record grows at
    // its end without a heap block per element.
    std::vector<int32_t> built_elements;
    // The plain layout set the page builds attach to one widget after another.
    struct DeleteLayout {
        void operator()(ui::WidgetLayoutParam* layout) const;
    };
    std::unique_ptr<ui::WidgetLayoutParam, DeleteLayout> kept_layout;
    // The factory that made it: widgets of another layout factory make their own.
    ui::FactoryLayout kept_layout_factory = nullptr;
    // Records the element; false when the build has built it already.
    bool MarkBuilt(int32_t offset);
    // Builds with an empty record of built elements, and gives the outer build's back after.
    template <typename Build>
    void BuildOnce(Build build);

    int32_t WritePageTable(FilePtr xmlfp, bool write_table, bool write_template);
    int32_t WriteStyleTable(FilePtr xmlfp, bool write_table);
    int32_t WriteTextureTable(FilePtr xmlfp, bool write_table);
    int32_t WriteWidget(ui::Widget* widget, FilePtr xmlfp, uint32_t indent_level,
                        bool write_template);
    // Releases the page-debug focus state when it belongs to this plugin.
    void ReleaseDebugState();
};

}  // namespace quv

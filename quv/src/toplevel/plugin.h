// A loaded UI module of the program: its resource, handler tables and parameter sets, and the
// program-wide factory registry through which plugins build widgets by type name.
#pragma once

#include <cstdint>
#include <map>

#include "common/string_types.h"
#include "graphics/surface/surface.h"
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
}

using WFactorys = std::map<quv::string, ui::FactoryFuncTable>;
using WFactorysDrawObj = std::map<quv::string, ui::FactoryFuncDrawObj>;

class Plugin {
public:
    Plugin() = default;
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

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

    // The string or texture of an identifier of the plugin's resource; null or empty when the
    // plugin has none.
    const char16_t* GetString(const IDParam& id) const;
    graph::SurfacePtr GetTexture(const IDParam& id);

    quv::string name;
    const InitEventFunctionEntry* init_event_handler_table = nullptr;
    const EventFunctionEntry* event_handler_table = nullptr;
    // Identifier value → index, shared by the init-event and the event table.
    std::map<uint32_t, int32_t> event_handler_name_table;
    const LayoutFunctionEntry* layout_handler_table = nullptr;
    std::map<quv::string, int32_t> layout_handler_name_table;
    resource::ResourceObj* rscobj = nullptr;
    VersatileParamManager style_param_manager;

    // The scene page debug editing draws in, made once by Init.
    static ui::Scene* s_debug_visual_scene;
};

}  // namespace quv

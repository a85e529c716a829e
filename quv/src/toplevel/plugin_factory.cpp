// The program-wide factory registry and the plugin start-up and shutdown hooks.
#include "toplevel/plugin.h"
#include "toplevel/plugin_page_debug.h"

#include "widget/w_camera.h"
#include "widget/w_scene.h"
#include "widget/wutil.h"

namespace quv {
namespace {

// Constructed on first use, so that registrations made during static initialisation find it,
// and destroyed at exit.
WFactorys& FactoryTable() {
    static WFactorys table;
    return table;
}

WFactorysDrawObj& FactoryDrawObjTable() {
    static WFactorysDrawObj table;
    return table;
}

quv::string NameOf(const char* name) {
    return name != nullptr ? quv::string(name) : quv::string();
}

template <typename Table>
const typename Table::mapped_type* FindRecord(const Table& table, const char* name) {
    if (name == nullptr) return nullptr;
    const auto found = table.find(name);
    return found != table.end() ? &found->second : nullptr;
}

// The result of the record's creator `creator`, or null.
template <typename Table, typename Creator, typename... Args>
auto Call(const Table& table, const char* name, Creator creator, Args... args)
    -> decltype((FindRecord(table, name)->*creator)(args...)) {
    const auto* record = FindRecord(table, name);
    if (record == nullptr || record->*creator == nullptr) return nullptr;
    return (record->*creator)(args...);
}

}  // namespace

ui::Scene* Plugin::s_debug_visual_scene = nullptr;

void Plugin::RegistFactoryTable(const char* name, ui::FactoryFuncTable handler) {
    FactoryTable()[NameOf(name)] = handler;
}

void Plugin::RemoveFactoryTable(const char* name) {
    FactoryTable().erase(NameOf(name));
}

void Plugin::RegistFactoryDrawObj(const char* name, ui::FactoryFuncDrawObj handler) {
    FactoryDrawObjTable()[NameOf(name)] = handler;
}

void Plugin::RemoveFactoryDrawObj(const char* name) {
    FactoryDrawObjTable().erase(NameOf(name));
}

const WFactorys* Plugin::GetWFactoryTable() {
    return &FactoryTable();
}

const ui::FactoryFuncTable* Plugin::FindFactory(const char* name) {
    return FindRecord(FactoryTable(), name);
}

ui::Widget* Plugin::CallFactoryWidget(const char* name, ui::Widget* parent) {
    return Call(FactoryTable(), name, &ui::FactoryFuncTable::m_factory_widget, parent);
}

ui::WidgetParam* Plugin::CallFactoryWidgetParam(const char* name) {
    return Call(FactoryTable(), name, &ui::FactoryFuncTable::m_factory_param);
}

ui::WidgetLayoutParam* Plugin::CallFactoryLayout(const char* name) {
    return Call(FactoryTable(), name, &ui::FactoryFuncTable::m_factory_layout);
}

ui::WidgetStyleParam* Plugin::CallFactoryStyle(const char* name) {
    return Call(FactoryTable(), name, &ui::FactoryFuncTable::m_factory_style);
}

ui::WidgetHandlerParam* Plugin::CallFactoryHandler(const char* name) {
    return Call(FactoryTable(), name, &ui::FactoryFuncTable::m_factory_handler);
}

graph::DrawObj* Plugin::CallFactoryDrawObj(const char* name) {
    return Call(FactoryDrawObjTable(), name, &ui::FactoryFuncDrawObj::m_factory_drawobj);
}

graph::DrawObjParam* Plugin::CallFactoryDrawObjParam(const char* name) {
    return Call(FactoryDrawObjTable(), name, &ui::FactoryFuncDrawObj::m_factory_objparam);
}

void Plugin::Init() {
    if (s_debug_visual_scene != nullptr) return;
    // Page debug editing draws here, in front of the pages, for the whole program's life.
    auto* scene = new ui::Scene(ui::wutil::TargetEnv(), 15, nullptr);
    scene->m_name = IDParam("debug_visual");
    auto* camera = new ui::Camera(scene, nullptr);
    camera->SetDrawOrder(ui::Camera::DRAW_ORDER_TABLE);
    s_debug_visual_scene = scene;
    // An environment that terminates destroys it: a later Init makes a new one.
    scene->AddDeleteCallback([](ui::Widget*, void*) { s_debug_visual_scene = nullptr; }, nullptr);
}

void Plugin::End() {
    page_debug::End();
}

}  // namespace quv

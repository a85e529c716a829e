// The per-widget part of a widget's description: its style, its main texture and the further
// texture and label slots its class adds, each named by an identifier of the plugin.
#pragma once

#include <cstdint>
#include <list>

#include "common/string_types.h"
#include "graphics/surface/surface.h"
#include "versatileparam/versatile_param.h"

namespace quv::ui {

class Widget;

struct ObjInfo {
    const char* m_name;
    int32_t m_obj;
};

// A slot of the widget: the attribute naming it, the part number on the widget and the
// texture or string read for it.
struct ParamInfo : ObjInfo {
    IDParam m_id;
};

class WidgetParam : public VersatileParam {
public:
    WidgetParam();
    const char* GetParamName() const override { return m_param_name; }
    ~WidgetParam() override;
    // Hands the widget its textures and strings; the style is the plugin's to apply.
    int32_t Set() override;
    int32_t Get() override;
    // Registers "style", "texture", then every texture slot and every label slot.
    int32_t Create(int mode) override;
    // Writes the element under the widget's own type name; -1 without a widget.
    int32_t Write(FilePtr file, uint32_t type, uint32_t indent) override;

    int32_t Init();
    // Records the widget and takes note of its destruction.
    int32_t Attach(Widget* widget);
    // The plugin's string or texture for the identifier's value; none without a plugin.
    const char16_t* GetString(const IDParam& id) const;
    graph::SurfacePtr GetTexture(const IDParam& id) const;
    static void delete_cb(Widget* widget, void* data);

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    Widget* m_widget;
    IDParam m_style;
    IDParam m_texture;
    IDParam m_label;
    std::list<ParamInfo> m_textureList;
    std::list<ParamInfo> m_labelList;
};

}  // namespace quv::ui

// A style shared by every widget using it: the widget colour and one draw-object set per draw
// object of the widget class, applied to all widgets of its list.
#pragma once

#include <cstdint>
#include <vector>

#include "common/join_order_list.h"
#include "math/vector.h"
#include "versatileparam/versatile_param.h"

namespace quv::graph {
class DrawObjParam;
}

namespace quv::ui {

class Widget;

class WidgetStyleParam : public VersatileParam {
public:
    WidgetStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    ~WidgetStyleParam() override;
    // Applies the style to every widget of the list; -1 when it has none.
    int32_t Set() override;
    // Reads the first widget back; -1 when the list is empty.
    int32_t Get() override;
    // Registers "color", then makes each child set and registers it under its name.
    int32_t Create(int mode) override;
    int32_t Destroy(int mode) override;
    int32_t OnUpdate() override;
    int32_t OnDraw() override;
    int32_t AttachPlugin(Plugin* plugin) override;
    // Reads the colour and the children's identifiers and elements, then each child set.
    int32_t Read(const cxml::Element* element) override;
    // With child sets, the element with one child element per set.
    int32_t Write(FilePtr file, uint32_t type, uint32_t indent) override;
    // Applies each child set to the widget's draw object of the set's m_drawobj_id, then the
    // colour to the widget.
    virtual int32_t SetEach(Widget* widget);
    virtual int32_t GetEach(Widget* widget);
    virtual graph::DrawObjParam* GetDrawObjParam(int index) const;

    int32_t Init();
    // Joins the widget and makes child set i govern its draw object i; -1 (the widget stays)
    // when a child set cannot.
    int32_t AddWidget(Widget* widget);
    // Removes the widget and its draw objects from the child sets; -1 when it is not listed.
    int32_t DelWidget(Widget* widget);
    static void delete_cb(Widget* widget, void* data);

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    common::JoinOrderList<Widget> m_list;
    // Owned by the subclass that adds them.
    std::vector<graph::DrawObjParam*> m_children;
    math::v4 m_color;

protected:
    // Appends a child set, growing the vector by ten entries when it is full.
    void AddChild(graph::DrawObjParam* child, const char* name, int32_t drawobj_id);
};

}  // namespace quv::ui

// The list item ("list_item"): the widget a list view shows in one cell, with a background
// plane, the cell it is bound to and the grab and drag reports to its list view.
#pragma once

#include <cstdint>

#include "common/property_list.h"
#include "widget/core/widget.h"

namespace quv::ui {

class ListView;
namespace listview {
class Cell;
}

class ListItem : public Widget {
public:
    enum : int32_t { OBJ_BG = 0, OBJ_LIST_ITEM_END = 1 };

    ListItem(Widget* parent, CreateParam* param);
    ~ListItem() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    using Widget::GetTexture;
    using Widget::SetTexture;
    int32_t SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) override;
    int32_t GetTexture(graph::SurfacePtr& surface, int32_t obj, uint32_t index) override;
    uint32_t CheckState() override;
    void UpdateSize() override;
    void UpdateGrab(bool is_abort) override;
    int32_t HandleGestureMultiEvent(Event* e) override;

    int32_t GetSegmentIndex() const;
    int32_t GetCellIndex() const;
    ListView* GetListView() const;
    // The nearest enclosing item of `widget`, never `widget` itself.
    static ListItem* GetListItem(Widget* widget);
    bool BeginDrag(int32_t touch_id);
    int32_t EndDrag(int32_t touch_id);

    listview::Cell* m_cell = nullptr;
    common::property_list::PropertyList m_property_list;

protected:
    static const char* const m_widget_type;
};

Widget* FactoryListItem(Widget* parent);

}  // namespace quv::ui

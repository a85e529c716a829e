// The general scrolling container ("scroll_view"): its scrollable area follows the bounding box
// of the content children that are neither ignored nor going away, and in automatic snap mode
// every content child gets a snap point at its centre, so that scrolling rests on a child.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "widget/w_scroll_view_base.h"

namespace quv::ui {

class ScrollView : public ScrollViewBase {
public:
    ScrollView(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ScrollViewBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    void OnViewLayoutUpdated(bool dirty) override;
    void OnChildRegistered(Widget* child) override;
    void OnChildRemoved(Widget* child) override;

    virtual void UpdateViewBox();
    virtual void UpdateAutoSnapPoint();
    virtual bool IsIgnored(Widget* child);

    // The view, where applications put the content.
    Widget* GetViewParent() { return GetInternalWidget(); }
    // Destroys every content child.
    void Clear();
    void SetAutoSnap(bool on);
    bool IsAutoSnap() const { return m_is_auto_snap; }
    void AddSnapChild(Widget* child);
    void DelSnapChild(Widget* child);
    // The automatic snap point of `child`, or -1.
    int32_t GetSnapID(Widget* child) const;
    void AddIgnoredChild(Widget* child);
    void DelIgnoredChild(Widget* child);

protected:
    static const char* const m_widget_type;
    bool IsContentChild(const Widget* child) const;

    std::map<Widget*, int32_t> m_snap_map;
    std::vector<Widget*> m_ignore_list;
    bool m_is_auto_snap = false;
};

Widget* FactoryScrollView(Widget* parent);

}  // namespace quv::ui

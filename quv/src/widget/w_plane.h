// The basic visible widget: one textured rectangle whose size follows the widget or, on chosen
// axes, whose picture the widget follows.
#pragma once

#include <memory>

#include "graphics/drawobj/plane_obj.h"
#include "widget/core/widget.h"

namespace quv::ui {

class Plane : public Widget {
public:
    enum : int32_t { OBJ_PLANE = 0 };

    Plane(Widget* parent, CreateParam* param);
    ~Plane() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    uint32_t CheckState() override;
    void UpdateSize() override;
    void Update() override;
    void OnDraw(graph::DrawInfo& info) override;
    void UpdateAdjustSize() override;

    // The draw object of number `obj`, or null.
    virtual graph::DrawObj* GetDrawObj(int obj);
    // -1 when there is no draw object `obj`; a new texture sends the plane back to preparing.
    virtual int SetTexture(const graph::SurfacePtr& surface, int obj, unsigned index);
    virtual int GetTexture(graph::SurfacePtr& surface, int obj, unsigned index);

    graph::PlaneObj* GetPlaneObj() const { return m_planeobj.get(); }

protected:
    static const char* const m_widget_type;
    std::unique_ptr<graph::PlaneObj> m_planeobj;
};

// Creates a plane under `parent`; null when it cannot be allocated.
Widget* FactoryPlane(Widget* parent);

}  // namespace quv::ui

// The pieces a progress bar is built from: the bar widget with a plane whose border columns
// never overlap on a narrow bar, and the signal widget that scrolls a repeating texture over
// the fore bar.
#pragma once

#include "graphics/drawobj/plane_obj.h"
#include "widget/core/widget.h"

namespace quv::ui::progressbar {

// A plane that draws a three-column texture with each border at most half its width.
class BarObj : public graph::PlaneObj {
public:
    explicit BarObj(const graph::DrawStyle& style) : PlaneObj(style) {}
    bool IsInherit(const char* type) const override {
        return type == m_drawobj_type || PlaneObj::IsInherit(type);
    }
    const char* GetDrawObjType() const override { return m_drawobj_type; }
    static const char* DrawObjType() { return m_drawobj_type; }
    void OnDraw(const math::matrix& world, const math::v4& color, graph::DrawInfo& info) override;

    bool m_bAdjusted = false;

protected:
    // The plain plane's draw, while the border ratio may stand reduced.
    virtual void DrawPlane(const math::matrix& world, const math::v4& color,
                           graph::DrawInfo& info) {
        PlaneObj::OnDraw(world, color, info);
    }

private:
    static const char* const m_drawobj_type;
};

// The signal's plane: drawn by the shared signal shader.
class ProgressSignalObj : public graph::PlaneObj {
public:
    explicit ProgressSignalObj(const graph::DrawStyle& style);
    bool IsInherit(const char* type) const override {
        return type == m_drawobj_type || PlaneObj::IsInherit(type);
    }
    const char* GetDrawObjType() const override { return m_drawobj_type; }
    static const char* DrawObjType() { return m_drawobj_type; }

private:
    static const char* const m_drawobj_type;
};

// A widget of one size-synced plane, drawn untinted: what Bar and ProgressSignal share.
class PlanePart : public Widget {
public:
    PlanePart(Widget* parent, CreateParam* param, graph::PlaneObj* plane);
    uint32_t CheckState() override;
    void UpdateSize() override;
    void OnDraw(graph::DrawInfo& info) override;
    using Widget::SetTexture;
    int32_t SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) override;
    int32_t GetTexture(graph::SurfacePtr& surface, int32_t obj, uint32_t index) override;
    using Widget::GetTexture;
};

class Bar : public PlanePart {
public:
    Bar(Widget* parent, CreateParam* param);
    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

private:
    static const char* const m_widget_type;
};

class ProgressSignal : public PlanePart {
public:
    // Hidden until its animation starts.
    ProgressSignal(Widget* parent, CreateParam* param);
    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    // Slides the texture one texture width per `animTime` milliseconds, endlessly; a
    // running animation restarts.
    void StartAnim(float animTime);
    void StopAnim();
    bool IsAnim() const { return m_bAnim; }
    static void AnimFunc(Timer* timer, AnimListener* listener, void* widget, void*, void*);

    bool m_bAnim = false;

private:
    static const char* const m_widget_type;
};

}  // namespace quv::ui::progressbar

// The style sets of the slide, image slide and scroll bars: one plane-object set per part
// and the bar's animation time and easing ("anim_time", "anim_func"), the scroll bar's also
// its minimum slider length ("min_size"). Each applies its bar values only to its own class.
#pragma once

#include <cstdint>

#include "versatileparam/planeobj_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::ui {

class BarAnimStyleParam : public WidgetStyleParam {
public:
    static constexpr int kMaxPlanes = 3;
    int32_t Create(int mode) override;
    // The widget style; then, on a widget of the set's class only, the animation values.
    int32_t SetEach(Widget* widget) override;
    int32_t GetEach(Widget* widget) override;

    float m_animTime = 150.0f;
    int32_t m_animFunc = 0;
    graph::PlaneObjParam m_planeObj[kMaxPlanes];

protected:
    // Names the first `count` plane sets and makes them the child sets of the parts 0, 1, ...
    BarAnimStyleParam(const char* const* names, int count);
    // The bar's own values to and from a widget of its class.
    virtual void Apply(Widget* widget) = 0;
    virtual void Read(Widget* widget) = 0;
    virtual const char* BarType() const = 0;
    // Keys a bar registers before the animation keys.
    virtual void CreateOwnKeys() {}
};

class SlideBarStyleParam : public BarAnimStyleParam {
public:
    SlideBarStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

protected:
    void Apply(Widget* widget) override;
    void Read(Widget* widget) override;
    const char* BarType() const override;
};

class ImageSlideBarStyleParam : public BarAnimStyleParam {
public:
    ImageSlideBarStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

protected:
    void Apply(Widget* widget) override;
    void Read(Widget* widget) override;
    const char* BarType() const override;
};

class ScrollBarStyleParam : public BarAnimStyleParam {
public:
    ScrollBarStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    float m_fMinSize = 0.0f;

protected:
    void Apply(Widget* widget) override;
    void Read(Widget* widget) override;
    const char* BarType() const override;
    void CreateOwnKeys() override;
};

class ScrollBar2dStyleParam : public BarAnimStyleParam {
public:
    ScrollBar2dStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

protected:
    void Apply(Widget* widget) override;
    void Read(Widget* widget) override;
    const char* BarType() const override;
};

}  // namespace quv::ui

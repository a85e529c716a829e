// The bar widgets' style sets.
#include "widget/w_bar_style_param.h"

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/w_image_slide_bar.h"
#include "widget/w_scroll_bar.h"
#include "widget/w_scroll_bar2d.h"
#include "widget/w_slide_bar.h"

namespace quv::ui {

// Moves style values between resources and bar widgets. Create registers the animation time and
// function, and any keys of the subclass, with m_visual and m_serial where these exist. SetEach
// hands the values to a widget through Apply, and GetEach fetches them back through Read. Both
// first ask whether the widget inherits from the class BarType names, which is what makes the
// static casts in Apply and Read valid, so BarType and the cast type must change together.
const char SlideBarStyleParam::m_param_name[] = "style_slidebar";
const char ImageSlideBarStyleParam::m_param_name[] = "style_image_slidebar";
const char ScrollBarStyleParam::m_param_name[] = "style_scrollbar";
const char ScrollBar2dStyleParam::m_param_name[] = "style_scrollbar2d";

namespace {
// Position is meaning here: it becomes the plane's index, and the image slide bar takes just the
// first two names.
const char* const kSlideBarObjs[] = {"base_obj", "bar_obj", "slider_obj"};
const char* const kScrollBarObjs[] = {"base_obj", "slider_obj"};
}  // namespace

BarAnimStyleParam::BarAnimStyleParam(const char* const* names, int count) {
    // The list must hold at least count names; planes past kMaxPlanes are not added.
    for (int i = 0; i < count && i < kMaxPlanes; ++i) {
        m_planeObj[i].Init();
        AddChild(&m_planeObj[i], names[i], i);
    }
}

int32_t BarAnimStyleParam::Create(int mode) {
    // A negative result from the base class ends the call before any bar key is registered.
    if (int32_t result = WidgetStyleParam::Create(mode); result < 0) return result;
    // Runs first, so the scroll bar's min_size is registered ahead of the animation keys.
    CreateOwnKeys();
    if (m_visual != nullptr) {
        // The member is passed by address, so this object has to stay in place while the
        // registration is in use. The limits 1 to 3000 are given here and not to m_serial.
        m_visual->AddParam("anim_time", &m_animTime, 1.0f, 3000.0f, 0);
        m_visual->AddParam("anim_func", &m_animFunc, 0, 53, 0);
    }
    if (m_serial != nullptr) {
        m_serial->AddParam("anim_time", &m_animTime, ResourceParam::SEMANTIC_FLOAT);
        m_serial->AddParam("anim_func", &m_animFunc, ResourceParam::SEMANTIC_INT);
    }
    return 0;
}

int32_t BarAnimStyleParam::SetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::SetEach(widget); result < 0) return result;
    // A resource may give this style to any widget; the bar values are its class's.
    if (widget->IsInherit(BarType())) Apply(widget);
    return 0;
}

int32_t BarAnimStyleParam::GetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::GetEach(widget); result < 0) return result;
    // For a widget of another class the members keep their earlier values and the result is still
    // 0.
    if (widget->IsInherit(BarType())) Read(widget);
    return 0;
}

SlideBarStyleParam::SlideBarStyleParam() : BarAnimStyleParam(kSlideBarObjs, 3) {}
const char* SlideBarStyleParam::BarType() const {
    return SlideBar::TypeName();
}
void SlideBarStyleParam::Apply(Widget* widget) {
    static_cast<SlideBar*>(widget)->SetSliderAnim(m_animTime, m_animFunc);
}
void SlideBarStyleParam::Read(Widget* widget) {
    static_cast<SlideBar*>(widget)->GetSliderAnim(&m_animTime, &m_animFunc);
}

// A count of 2 stops after base_obj and bar_obj, so this style has no slider_obj.
ImageSlideBarStyleParam::ImageSlideBarStyleParam() : BarAnimStyleParam(kSlideBarObjs, 2) {}
const char* ImageSlideBarStyleParam::BarType() const {
    return ImageSlideBar::TypeName();
}
void ImageSlideBarStyleParam::Apply(Widget* widget) {
    // The time and function drive the bar here, where the slide bar's style gives them to the
    // slider.
    static_cast<ImageSlideBar*>(widget)->SetBarAnim(m_animTime, m_animFunc);
}
void ImageSlideBarStyleParam::Read(Widget* widget) {
    static_cast<ImageSlideBar*>(widget)->GetBarAnim(&m_animTime, &m_animFunc);
}

ScrollBarStyleParam::ScrollBarStyleParam() : BarAnimStyleParam(kScrollBarObjs, 2) {}
const char* ScrollBarStyleParam::BarType() const {
    return ScrollBar::TypeName();
}
// Either registry may be absent, so each is tested on its own.
void ScrollBarStyleParam::CreateOwnKeys() {
    if (m_visual != nullptr) m_visual->AddParam("min_size", &m_fMinSize, 0.0f, 1000.0f, 0);
    if (m_serial != nullptr)
        m_serial->AddParam("min_size", &m_fMinSize, ResourceParam::SEMANTIC_FLOAT);
}
void ScrollBarStyleParam::Apply(Widget* widget) {
    auto* bar = static_cast<ScrollBar*>(widget);
    bar->SetSliderMinSize(m_fMinSize);
    bar->SetSliderAnim(m_animTime, m_animFunc);
}
void ScrollBarStyleParam::Read(Widget* widget) {
    auto* bar = static_cast<ScrollBar*>(widget);
    m_fMinSize = bar->GetSliderMinSize();
    bar->GetSliderAnim(&m_animTime, &m_animFunc);
}

// Shares the scroll bar's two planes, but its Apply and Read carry the animation pair alone,
// without a minimum size.
ScrollBar2dStyleParam::ScrollBar2dStyleParam() : BarAnimStyleParam(kScrollBarObjs, 2) {}
const char* ScrollBar2dStyleParam::BarType() const {
    return ScrollBar2d::TypeName();
}
void ScrollBar2dStyleParam::Apply(Widget* widget) {
    static_cast<ScrollBar2d*>(widget)->SetSliderAnim(m_animTime, m_animFunc);
}
void ScrollBar2dStyleParam::Read(Widget* widget) {
    static_cast<ScrollBar2d*>(widget)->GetSliderAnim(&m_animTime, &m_animFunc);
}

}  // namespace quv::ui

// A push button that shows an image beside, above, below or behind its label, with a back
// image plane through which a replaced image cross-fades.
#pragma once

#include "misc/timer/timer.h"
#include "widget/w_button.h"

namespace quv::graph {
class PlaneObj;
}

namespace quv::ui {

enum LayoutType : int32_t {
    LAYOUT_OVERLAY = 0,  // image and label share one box
    LAYOUT_FRONT = 1,    // image left of the label, or above it
    LAYOUT_BACK = 2,     // image right of the label, or below it
    MIN_LAYOUT_TYPE = 0,
    MAX_LAYOUT_TYPE = 2,
    NUM_LAYOUT_TYPES = 3,
};

class ImageButton : public Button {
public:
    enum : int32_t { OBJ_IMAGE_BACK = 2, OBJ_IMAGE = 3, OBJ_IMAGE_BTN_END = 4 };

    ImageButton(Widget* parent, CreateParam* param);
    ~ImageButton() override = default;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Button::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    // Steps a running cross-fade.
    void Update() override;
    using Button::GetString;
    using Button::SetString;
    // A new front image with a fade length moves the old one to the back plane and fades.
    int32_t SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) override;
    int32_t SetTexture(const graph::SurfacePtr& surface) override {
        return SetTexture(surface, OBJ_IMAGE, 0);
    }
    // Places image and label by the layout types; never waits for the text layout.
    bool UpdateObjsSize() override;

    void SetLayoutType(LayoutType x, LayoutType y) {
        m_layout_type_x = x;
        m_layout_type_y = y;
    }
    void GetLayoutType(LayoutType* x, LayoutType* y) const {
        *x = m_layout_type_x;
        *y = m_layout_type_y;
    }
    void SetTextureSize(const math::v3& size);
    // `msec` 0 switches the fade off and shows the front image alone.
    void SetTextureCrossFadeAnim(float msec, int32_t func);

    // The layout steps of one axis, and their shared position rules: against the low end of
    // `area` (front on x, back on y) or the high end; a negative or NaN size keeps `pos`.
    void OverlayHorizontal() { LayoutAxis(0, LAYOUT_OVERLAY); }
    void OverlayVertical() { LayoutAxis(1, LAYOUT_OVERLAY); }
    void FrontHorizontal() { LayoutAxis(0, LAYOUT_FRONT); }
    void FrontVertical() { LayoutAxis(1, LAYOUT_FRONT); }
    void BackHorizontal() { LayoutAxis(0, LAYOUT_BACK); }
    void BackVertical() { LayoutAxis(1, LAYOUT_BACK); }
    math::v3 GetFrontPosX(const math::v3& size, const math::v3& area, const math::v3& pos) const {
        return EndPos(0, size, area, pos, false);
    }
    math::v3 GetBackPosX(const math::v3& size, const math::v3& area, const math::v3& pos) const {
        return EndPos(0, size, area, pos, true);
    }
    math::v3 GetFrontPosY(const math::v3& size, const math::v3& area, const math::v3& pos) const {
        return EndPos(1, size, area, pos, true);
    }
    math::v3 GetBackPosY(const math::v3& size, const math::v3& area, const math::v3& pos) const {
        return EndPos(1, size, area, pos, false);
    }

    LayoutType m_layout_type_x = LAYOUT_OVERLAY;
    LayoutType m_layout_type_y = LAYOUT_OVERLAY;
    graph::SurfacePtr m_surf_image;
    graph::SurfacePtr m_surf_image_back;
    Timer m_cross_fade_timer;
    float m_cross_fade_total_time = 0.0f;
    graph::PlaneObj* m_image_obj = nullptr;
    graph::PlaneObj* m_image_back_obj = nullptr;
    graph::TextObj* m_label_obj = nullptr;
    math::v3 m_disp_area;
    math::v2 m_objs_offs;

protected:
    static const char* const m_widget_type;

private:
    graph::PlaneObj* PlanePart(int32_t obj);
    void LayoutAxis(int axis, LayoutType type);
    math::v3 EndPos(int axis, const math::v3& size, const math::v3& area, const math::v3& pos,
                    bool high_end) const;
    // The label's text extent on `axis`; 0 while the layout has none.
    float LabelContentSize(int axis) const;
    void SetPlaneAlpha(graph::PlaneObj* plane, float alpha);
};

Widget* FactoryImageButton(Widget* parent);

}  // namespace quv::ui

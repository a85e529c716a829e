// The image button: its two image planes, the per-axis layout and the cross-fade.
#include "widget/w_image_button.h"

#include <cmath>
#include <new>

#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"

namespace quv::ui {

using math::v2;
using math::v3;
using math::v4;

// Keeps an image and a label laid out inside a button and fades from one image to the next. Two
// planes carry the images: SetTexture moves the old picture to the back one and restarts the
// timer, and Update then writes opposite alphas to both until the timer ends. UpdateObjsSize
// stores the free area, its offset and the part pointers, then lays out x and y separately. The
// public one-axis layout calls read those stored values, so they need an earlier UpdateObjsSize.
const char* const ImageButton::m_widget_type = "image_button";

namespace {

constexpr uint32_t kImageDrawStyle = 0x111;

float Lane(const v3& v, int axis) {
    return v.mVec[axis];
}
v3 WithLane(v3 v, int axis, float value) {
    v.mVec[axis] = value;
    return v;
}

}  // namespace

ImageButton::ImageButton(Widget* parent, CreateParam* param) : Button(parent, param) {
    m_cross_fade_timer.InitTimer(0, 0, 0, -1, nullptr);
    m_cross_fade_timer.DoTick();
    // The planes are appended in the order of their ids, the back one (2) before the front one
    // (3).
    for (int i = 0; i < 2; ++i) {
        auto* plane =
            new (std::nothrow) graph::PlaneObj(graph::DrawStyle::FromWord(kImageDrawStyle));
        if (!plane) continue;
        plane->SetScaleMode(graph::PlaneObj::SCALE_ASPECT_SIZE, graph::PlaneObj::SCALE_ASPECT_SIZE);
        DrawPart part;
        part.draw_obj = common::SharedPtr<graph::DrawObj>(plane);
        m_draw_parts.push_back(part);
    }
    // Applied last, when the image planes are already among the draw parts.
    SetStyleType(m_style_type);
}

// Gives null both for a missing part and for one that is not a plane, so callers have a single
// test to make.
graph::PlaneObj* ImageButton::PlanePart(int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    return o && o->IsInherit(graph::PlaneObj::DrawObjType()) ? static_cast<graph::PlaneObj*>(o)
                                                             : nullptr;
}

void ImageButton::SetTextureSize(const v3& size) {
    // Both planes get the same size, so the picture does not jump during a fade. An overlay axis
    // that fills its area replaces this extent at the next layout; front and back layouts keep it
    // and fit the label around it.
    for (int32_t obj : {OBJ_IMAGE_BACK, OBJ_IMAGE})
        if (graph::PlaneObj* plane = PlanePart(obj)) plane->SetSize(size);
}

void ImageButton::SetPlaneAlpha(graph::PlaneObj* plane, float alpha) {
    if (plane) plane->SetColor(plane->GetColor().insert_w(alpha));
}

void ImageButton::SetTextureCrossFadeAnim(float msec, int32_t func) {
    m_cross_fade_timer.InitTimer(msec, func, Timer::REPEAT_NONE, -1, nullptr);
    // Moves the new timer to its end, so that choosing a fade length does not itself start a fade;
    // SetTexture does that with ResetTimer.
    m_cross_fade_timer.SetTime(msec);
    m_cross_fade_timer.DoTick();
    // Compares the former length with the new one, so the assignment below has to stay last. Going
    // from 300 to 0 restores the alphas a cut-off fade may have left halfway.
    if (m_cross_fade_total_time != 0 && msec == 0) {
        SetPlaneAlpha(PlanePart(OBJ_IMAGE_BACK), 0.0f);
        SetPlaneAlpha(PlanePart(OBJ_IMAGE), 1.0f);
    }
    m_cross_fade_total_time = msec;
}

int32_t ImageButton::SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) {
    if (obj == OBJ_IMAGE && m_cross_fade_total_time != 0) {
        m_cross_fade_timer.ResetTimer();
        // The old front surface must be saved before it is overwritten, or the new image would
        // fade into itself.
        m_surf_image_back = m_surf_image;
        m_surf_image = surface;
        ButtonBase::SetTexture(m_surf_image_back, OBJ_IMAGE_BACK, index);
        // The fade starts with the old image fully shown, so nothing changes on screen until
        // Update takes its first step.
        SetPlaneAlpha(PlanePart(OBJ_IMAGE_BACK), 1.0f);
        SetPlaneAlpha(PlanePart(OBJ_IMAGE), 0.0f);
    } else if (obj == OBJ_IMAGE_BACK) {
        m_surf_image_back = surface;
    } else if (obj == OBJ_IMAGE) {
        m_surf_image = surface;
    }
    // All paths end here; after a fade has been set up, this call puts the new surface on the
    // front plane.
    return ButtonBase::SetTexture(surface, obj, index);
}

void ImageButton::Update() {
    ButtonBase::Update();
    // Tested before the tick, so the tick that finishes the fade still writes its last alphas, and
    // later frames leave the colours alone.
    if (m_cross_fade_timer.GetState() == Timer::STATE_FINISHED) return;
    m_cross_fade_timer.DoTick();
    const float x = m_cross_fade_timer.GetValue();
    SetPlaneAlpha(PlanePart(OBJ_IMAGE_BACK), 1.0f - x);
    SetPlaneAlpha(PlanePart(OBJ_IMAGE), x);
}

bool ImageButton::UpdateObjsSize() {
    const StyleVars& s = m_style_vars;
    // With a width of 200 and margins of 10 left and 30 right, the area is 160 wide and the offset
    // is -20. Half the offset, -10, is the area's centre, as it spans -90 to 70. Margins larger
    // than the button give 0, not a negative size.
    m_disp_area =
        (m_size.xyz() - v3(s.left_margin + s.right_margin, s.top_margin + s.bottom_margin, 0))
            .max(v3(0, 0, 0));
    m_objs_offs = v2(s.left_margin - s.right_margin, s.bottom_margin - s.top_margin);
    m_image_back_obj = PlanePart(OBJ_IMAGE_BACK);
    m_image_obj = PlanePart(OBJ_IMAGE);
    graph::DrawObj* label = GetDrawObj(OBJ_LABEL);
    m_label_obj = label && label->IsInherit(graph::TextObj::DrawObjType())
                      ? static_cast<graph::TextObj*>(label)
                      : nullptr;
    LayoutAxis(0, m_layout_type_x);
    LayoutAxis(1, m_layout_type_y);
    return true;
}

float ImageButton::LabelContentSize(int axis) const {
    if (!m_label_obj) return 0.0f;
    bool adjust = false;
    m_label_obj->GetLayoutAttribute(
        axis == 0 ? graph::TextLayoutAttribute_AdjustX : graph::TextLayoutAttribute_AdjustY,
        adjust);
    v2 size(0, 0);
    if (adjust) {
        // A failed measurement counts as no extent, so layout goes on at once with 0.
        if (m_label_obj->GetBounds(size) != 0) return 0.0f;
    } else {
        m_label_obj->GetLayoutAttribute(graph::TextLayoutAttribute_Size, size);
    }
    return axis == 0 ? size.extract_x() : size.extract_y();
}

v3 ImageButton::EndPos(int axis, const v3& size, const v3& area, const v3& pos,
                       bool high_end) const {
    const float sz = Lane(size, axis);
    // Written as a negation so that NaN, which fails every comparison, leaves here as well.
    if (!(sz >= 0)) return pos;
    const float o = axis == 0 ? m_objs_offs.extract_x() : m_objs_offs.extract_y();
    const float d = Lane(area, axis) - sz;
    // For an area of 160, a size of 40 and an offset of -20, the high end gives (-20 + 120) / 2 =
    // 50, so the part spans 30 to 70. The low end gives -70, a span of -90 to -50.
    return WithLane(pos, axis, (o + (high_end ? d : -d)) * 0.5f);
}

void ImageButton::LayoutAxis(int axis, LayoutType type) {
    const uint32_t adjust = axis == 0 ? m_adjust_x : m_adjust_y;
    // An adjust mode in neither group changes nothing: the sizes and positions read below are
    // written back as they were.
    const bool fill = adjust == ADJUST_NONE || adjust == ADJUST_PARENT;
    const bool content = adjust == ADJUST_CONTENT || adjust == ADJUST_CONTENT_ASPECT;
    v3 img_size, img_pos, label_size, label_pos;
    // Starts from the current values, because only the lane of this axis is replaced and the other
    // axis must survive.
    if (m_image_obj) img_size = m_image_obj->GetSize(), img_pos = m_image_obj->GetPos();
    if (m_label_obj) label_size = m_label_obj->GetSize(), label_pos = m_label_obj->GetPos();
    const float d = Lane(m_disp_area, axis);
    const float c = (axis == 0 ? m_objs_offs.extract_x() : m_objs_offs.extract_y()) * 0.5f;
    if (type != LAYOUT_FRONT && type != LAYOUT_BACK) {
        if (fill) {
            img_size = WithLane(img_size, axis, d);
            label_size = WithLane(label_size, axis, d);
            if (d != 0)
                img_pos = WithLane(img_pos, axis, c), label_pos = WithLane(label_pos, axis, c);
        } else if (content) {
            label_size = WithLane(label_size, axis, LabelContentSize(axis));
            img_pos = WithLane(img_pos, axis, c);
            label_pos = WithLane(label_pos, axis, c);
        }
    } else if (fill || content) {
        // The label gets what the image leaves (never below 0), or its text's extent.
        label_size =
            WithLane(label_size, axis,
                     fill ? std::fmax(d - Lane(img_size, axis), 0.0f) : LabelContentSize(axis));
        // In the content case the area is just the two parts together, which packs them around the
        // centre. With an image of 40, a label of 100 and no offset, a front layout on x puts the
        // image at -70 to -30 and the label at -30 to 70.
        const v3 area = fill ? m_disp_area : label_size + img_size;
        // The image's end: low on x for front, high (top) on y for front.
        const bool image_high = (type == LAYOUT_FRONT) == (axis == 1);
        img_pos = EndPos(axis, img_size, area, WithLane(img_pos, axis, c), image_high);
        label_pos = EndPos(axis, label_size, area, WithLane(label_pos, axis, c), !image_high);
    }
    if (m_image_obj) {
        m_image_obj->SetSize(img_size);
        m_image_obj->SetPos(img_pos);
        // The back plane copies the front one's box, so both pictures of a fade cover the same
        // place.
        if (m_image_back_obj) {
            m_image_back_obj->SetSize(img_size);
            m_image_back_obj->SetPos(img_pos);
        }
    }
    if (m_label_obj) {
        m_label_obj->SetSize(label_size);
        m_label_obj->SetPos(label_pos);
    }
}

Widget* FactoryImageButton(Widget* parent) {
    return new (std::nothrow) ImageButton(parent, nullptr);
}

}  // namespace quv::ui

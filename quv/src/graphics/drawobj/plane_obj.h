// The plane draw object: a textured rectangle laid out inside its size by scale modes,
// alignment and offset, drawn as one shared quad or as a nine-slice grid.
#pragma once

#include "graphics/drawobj/drawobj.h"

namespace quv::graph {

// Keeps a plane's layout inputs, their derived scale and translation, and the vertex data to draw.
// Changes are recorded as pending flags, so several setters before a draw cost one rebuild,
// carried out by Update or OnDraw. Draw runs later from the render stage and relies on OnDraw
// having prepared the layout and strips. Textures sit in fixed slots, of which slot 0 supplies the
// picture size for layout and borders.
class PlaneObj : public DrawObj {
public:
    // One set of values serves both axes: 1 aligns to the left or bottom, 2 to the right or top,
    // and 0 centres.
    enum AlignMode : int32_t {
        ALIGN_NONE = 0,
        ALIGN_MINUS = 1,
        ALIGN_PLUS = 2,
        ALIGN_CENTER = 0,
        ALIGN_LEFT = 1,
        ALIGN_RIGHT = 2,
        ALIGN_BOTTOM = 1,
        ALIGN_TOP = 2,
    };
    // Chosen separately for x and y. The ASPECT modes fit a picture into a box and keep its
    // proportions, and the REGION modes measure the texture region instead of the whole surface.
    enum ScaleMode : int32_t {
        SCALE_SIZE = 0,
        SCALE_SURFACE = 1,
        SCALE_VALUE = 2,
        SCALE_ASPECT_SIZE = 3,
        SCALE_ASPECT_VALUE = 4,
        SCALE_REGION = 5,
        SCALE_REGION_ASPECT_SIZE = 6,
        SCALE_REGION_ASPECT_VALUE = 7,
        SCALE_MODE_MAX = 8,
    };
    // The names give columns, then rows: DIV_1_3 splits the height alone, DIV_3_1 the width alone.
    enum DivMode : int32_t { DIV_NONE = 0, DIV_1_3 = 1, DIV_3_1 = 2, DIV_3_3 = 3 };

    // Written straight into vertex memory, so its fields must stay in step with the vertex layout
    // requested in PlaneLayout.
    struct VertexData {
        float position[3];
        float texcoord[2];
        float normal[3];
    };
    static constexpr unsigned kSlots = 4;

    explicit PlaneObj(const DrawStyle& style = DEFAULT_PLANEOBJ_DRAW_STYLE);
    ~PlaneObj() override;

    bool IsInherit(const char* type) const override {
        return type == m_drawobj_type || DrawObj::IsInherit(type);
    }
    const char* GetDrawObjType() const override { return m_drawobj_type; }
    static const char* DrawObjType() { return m_drawobj_type; }

    void OnDraw(const quv::math::matrix& world, const quv::math::v4& color,
                DrawInfo& info) override;
    void Draw(const quv::math::matrix& world, const quv::math::v4& color, Light* light) override;
    void SetTexture(const SurfacePtr& surface, uint32_t index) override;
    void GetTexture(SurfacePtr& out, uint32_t index) override;
    void SetPos(quv::math::v3 pos) override;
    void SetSize(quv::math::v3 size) override;
    void Update() override;

    int32_t SetTexRegion(const quv::math::v4& region);
    const quv::math::v4& GetTexRegion() const { return m_tex_region; }
    void SetAlign(AlignMode x, AlignMode y);
    void SetOffset(const quv::math::v3& offset);
    void SetScaleMode(ScaleMode x, ScaleMode y);
    void SetScaleValue(const quv::math::v3& value);
    void SetDivMode(DivMode mode);
    void SetDivBorderRatioH(float ratio);
    void SetDivBorderRatioV(float ratio);
    void SetDivBorderScale(float scale);
    DivMode GetDivMode() const { return m_div_mode; }
    AlignMode GetAlignX() const { return m_align_x; }
    AlignMode GetAlignY() const { return m_align_y; }
    const quv::math::v3& GetOffset() const { return m_offset; }
    ScaleMode GetScaleModeX() const { return m_scale_mode_x; }
    ScaleMode GetScaleModeY() const { return m_scale_mode_y; }
    const quv::math::v3& GetScaleValue() const { return m_scale_value; }
    float GetDivBorderRatioH() const { return m_div_border_ratio_h; }
    float GetDivBorderRatioV() const { return m_div_border_ratio_v; }
    float GetDivBorderScale() const { return m_div_border_scale; }
    // Takes effect at the next SetTexture call; surfaces already in a slot are not changed.
    void SetForceRepeatS() { m_tex_repeat_s = true; }
    void SetForceRepeatT() { m_tex_repeat_t = true; }
    // Results of the last layout, so after a setter they stay stale until Update or a visible
    // OnDraw runs.
    quv::math::v3 GetScale() const { return m_gl_scale; }
    quv::math::v3 GetTrans() const { return m_gl_trans; }
    // The three nine-slice strips, null without division.
    const arl::VertexArray* DivArrays() const { return m_div_va; }

    int32_t SetMinFilter(TextureFilter f, uint32_t index);
    int32_t SetMagFilter(TextureFilter f, uint32_t index);
    int32_t SetWrapS(TextureWrap w, uint32_t index);
    int32_t SetWrapT(TextureWrap w, uint32_t index);
    // The slot surface's stored values in the GPU library's encoding; -1 for an empty slot.
    int32_t GetMinFilter(uint32_t index) const;
    int32_t GetMagFilter(uint32_t index) const;
    int32_t GetWrapS(uint32_t index) const;
    int32_t GetWrapT(uint32_t index) const;

    static unsigned LiveCount() { return s_refCount; }

protected:
    // A layout or strip rebuild waits for the next draw.
    bool IsLayoutPending() const {
        return m_div_mode_changed || m_req_update_layout || m_req_update_pos;
    }
    // The strips are rebuilt at the next draw.
    void MarkDivChanged() { m_div_mode_changed = true; }
    // The horizontal border ratio, stored without a rebuild.
    void PutDivBorderRatioH(float ratio) { m_div_border_ratio_h = ratio; }

private:
    void UpdateLayout();
    void CreateDivVertices();
    void DeleteDivVertices();
    void UpdateDivVerticesTexcoord();
    void UpdateDivVerticesPosition();
    Surface* Slot(uint32_t index) const {
        return index < kSlots ? m_tex_surface[index].get() : nullptr;
    }
    // A stored texture parameter of the slot's surface, -1 for an empty slot.
    int32_t SlotParam(uint32_t index, uint32_t Surface::TexParam::*field) const;

    // Asks OnDraw to create or free the strips and refresh both their texture coordinates and
    // positions.
    bool m_div_mode_changed = false;
    bool m_req_update_layout = false;
    // Covers strip positions alone; without strips the flag is simply cleared at the next draw.
    bool m_req_update_pos = false;
    bool m_tex_repeat_s = false;
    bool m_tex_repeat_t = false;
    // Offset in the first two components and size in the last two, as fractions of the texture;
    // the default covers it whole.
    quv::math::v4 m_tex_region{0, 0, 1, 1};
    SurfacePtr m_tex_surface[kSlots];
    // Drawn width and height with z fixed at 1 by the layout; zero until the first layout has run.
    quv::math::v3 m_gl_scale{0, 0, 0};
    quv::math::v3 m_gl_trans{0, 0, 0};
    AlignMode m_align_x = ALIGN_NONE, m_align_y = ALIGN_NONE;
    quv::math::v3 m_offset{0, 0, 0};
    ScaleMode m_scale_mode_x = SCALE_SIZE, m_scale_mode_y = SCALE_SIZE;
    quv::math::v3 m_scale_value{1, 1, 1};
    DivMode m_div_mode = DIV_NONE;
    // Fraction of the texture taken by one border, so a third splits it into equal parts.
    float m_div_border_ratio_h = 1.0f / 3.0f;
    float m_div_border_ratio_v = 1.0f / 3.0f;
    // Multiplies the on-screen border size without changing which texels the border shows.
    float m_div_border_scale = 1.0f;
    // Owned array of three strips; null selects the shared quad in Draw.
    arl::VertexArray* m_div_va = nullptr;

    static const char* const m_drawobj_type;
    // The count and the quad are plain statics with no locking, so planes must not be created,
    // drawn or destroyed on several threads at once.
    static unsigned s_refCount;
    static arl::VertexArray* s_pVertexArray;
};

}  // namespace quv::graph

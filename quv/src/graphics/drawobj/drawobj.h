// The draw-object base: style word, geometry, colour, shared material and shader, the
// dirty-frame counter, delete callbacks, draw-call registration and the shared draw state.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/arl/gxm/light_material.h"
#include "graphics/drawobj/basic_shader.h"
#include "graphics/drawobj/render_stage.h"
#include "graphics/surface/surface.h"

namespace quv::graph {

struct DrawStyle {
    uint32_t blend : 4;
    uint32_t depth : 4;
    uint32_t lighting : 4;
    uint32_t face_cull : 2;
    uint32_t scissor : 1;
    uint32_t reserved1 : 17;

    static DrawStyle FromWord(uint32_t word);
    uint32_t Word() const;
};

extern const DrawStyle DEFAULT_DRAW_STYLE;
extern const DrawStyle DEFAULT_PLANEOBJ_DRAW_STYLE;
extern const DrawStyle DEFAULT_TEXTOBJ_DRAW_STYLE;

struct DrawInfo {
    float m_z = 0;
    int32_t m_depth_curr = 0;
    int32_t m_depth_peak = 0;
    int32_t m_depth_obj = 0;
    int32_t m_depth_sibling = 0;
    uint32_t m_option = 0;
    Light* m_light = nullptr;
};

// The stage that collects the draw calls registered now; null outside a camera's draw.
extern RenderStage* g_renderstage;
extern quv::common::SharedPtr<DrawEnv> g_drawenv;
void InitDrawCalls();
void DeinitDrawCalls();
quv::common::SharedPtr<DrawEnv>& DrawCalls();

class DrawObj {
public:
    using DeleteCB = void (*)(DrawObj* object, void* data);
    struct DeleteCBInfo {
        DeleteCB func;
        void* data;
    };
    struct DrawCallbackArg {
        DrawObj* self;
        const quv::math::matrix* world_mat;
        quv::math::v4 color;
        Light* light;
    };

    explicit DrawObj(const DrawStyle& style);
    virtual ~DrawObj();
    DrawObj(const DrawObj&) = delete;
    DrawObj& operator=(const DrawObj&) = delete;

    virtual bool IsInherit(const char* type) const { return type == m_drawobj_type; }
    virtual const char* GetDrawObjType() const { return m_drawobj_type; }
    static const char* DrawObjType() { return m_drawobj_type; }

    virtual void OnDraw(const quv::math::matrix&, const quv::math::v4&, DrawInfo&) {}
    virtual void Draw(const quv::math::matrix&, const quv::math::v4&, Light*) {}
    virtual void SetTexture(const SurfacePtr&, uint32_t) {}
    virtual void GetTexture(SurfacePtr&, uint32_t) {}
    virtual void SetPos(quv::math::v3 pos);
    virtual void SetSize(quv::math::v3 size);
    virtual void SetColor(quv::math::v4 color) { m_color = color; }
    virtual void Update() {}
    virtual void UpdateState() {}
    virtual void UpdatePost(const quv::math::matrix&) {
        if (m_dirty > 0) --m_dirty;
    }

    void SetDrawStyle(const DrawStyle& style) { m_draw_style = style; }
    const DrawStyle& GetDrawStyle() const { return m_draw_style; }
    quv::math::v3 GetPos() const { return m_pos; }
    quv::math::v3 GetSize() const { return m_size; }
    quv::math::v4 GetColor() const { return m_color; }
    void SetRot(quv::math::v3 angles);
    quv::math::v3 GetRot() const;
    void SetMaterial(const MaterialPtr& material) { m_material = material; }
    void SetShader(const ShaderPtr& shader) { m_shader = shader; }
    void SetDirty() { m_dirty = s_dirty_count & 3u; }
    bool IsDirty() const { return m_dirty != 0; }
    unsigned DirtyCount() const { return m_dirty; }
    bool IsPrepare() const { return m_prepare; }
    void SetPrepare(bool prepare);
    void AddDeleteCB(DeleteCB func, void* data);
    bool DelDeleteCB(DeleteCB func, void* data);
    bool HasDeleteCB(DeleteCB func, const void* data) const;

    static void EnterSafety() { s_safety = true; }
    static void FinishSafety() { s_safety = false; }
    static bool IsSafety() { return s_safety; }
    static void SetDirtyCount(uint32_t count) { s_dirty_count = count; }

    static void DrawCallback(DrawCallbackArg* arg);

protected:
    // Restarts the dirty counter unless the safety phase is on.
    void Touch() {
        if (!s_safety) SetDirty();
    }
    // Blend, depth function and cull mode of the style into the GPU layer.
    void BindDrawStyle();
    // The common part of OnDraw: false when nothing is to be drawn; else the call's colour.
    bool Drawable(const quv::math::v4& color, quv::math::v4& out) const;
    // Registers `Draw` with the collecting stage under the info's depth key.
    void Register(const quv::math::matrix& world, const quv::math::v4& color, DrawInfo& info);

    DrawStyle m_draw_style;
    quv::math::v3 m_pos;
    quv::math::v3 m_size;
    quv::math::v4 m_color;
    quv::math::v4* m_rot = nullptr;
    uint32_t m_dirty : 2;
    uint32_t m_prepare : 1;
    uint32_t m_visible : 1;
    MaterialPtr m_material;
    ShaderPtr m_shader;
    std::vector<DeleteCBInfo> m_list_delete_cb;

    static const char* const m_drawobj_type;
    static bool s_safety;
    static uint32_t s_dirty_count;
};

}  // namespace quv::graph

// What the toolkit requires of renderers: the renderer interface, its context and factory, the
// renderer base, the renderer tree node and the hit box.
#pragma once

#include "UiSystem/source/DataBag.h"
#include "UiSystem/source/Gadget.h"

namespace UiSystem {

class IGadgetRendererContext {
public:
    virtual ~IGadgetRendererContext() = default;
};

class IGadgetRenderer : public IDataAwareness {
public:
    virtual bool Parse(UiAttributeParser* parser) = 0;
    virtual bool PostParse() = 0;
    virtual void AdoptDataPlug(DataPlugHelper* plug) = 0;
    virtual bool Update() = 0;
    virtual bool UpdateWithRendererContext(IGadgetRendererContext* context) = 0;
    virtual bool CanRender() const = 0;
    virtual bool Render() const = 0;
    virtual void TriggerAnimation(void* name, void* functor, void* trigger) = 0;
    virtual void CancelAnimation(void* name) = 0;
    virtual bool IsAnimating(void* name) const = 0;
    virtual float GetAnimationProgress(void* name) const = 0;
    virtual IGadgetRendererContext* GetRendererContext() = 0;
    virtual void Notify() = 0;
};

class IGadgetRendererFactory {
public:
    virtual ~IGadgetRendererFactory() = default;
    virtual IGadgetRenderer* CreateGadgetRenderer(const char* type) const = 0;
    virtual void DestroyGadgetRenderer(IGadgetRenderer* renderer) const = 0;
    virtual void UpdateAnimations() const = 0;
};

enum RendererBoundsFlags : int32_t {
    kBoundsParsed = 0x02,
    kBoundsSized = 0x04,
    kBoundsHotspot = 0x08,
    kBoundsColdspot = 0x10,
};

struct RendererBounds {
    float x = 0, y = 0, z = 0, width = 0, height = 0, depth = 0;
    int32_t flags = 0;

    void Init(float cx, float cy, float, float w, float h, float, int32_t f) {
        x = cx;
        y = cy;
        width = w;
        height = h;
        flags = f;
    }
    void Reconfigure(float cx, float cy, float, float w, float h, float) {
        x = cx;
        y = cy;
        width = w;
        height = h;
    }
    // Edges count as inside.
    bool Contains(float px, float py, float) const {
        return px >= x - width / 2 && px <= x + width / 2 && py >= y - height / 2 &&
               py <= y + height / 2;
    }
    bool IsHotspot() const { return (flags & kBoundsHotspot) != 0; }
    bool IsColdspot() const { return (flags & kBoundsColdspot) != 0; }
};

struct RendererNode {
    IGadgetRenderer* renderer = nullptr;
    Vector<RendererNode*> children;
    RendererBounds bounds;  // the bounds its renderer is given while it parses
};

using RendererNodes = Vector<RendererNode*>;

class GadgetRendererBase : public IGadgetRenderer {
public:
    static constexpr unsigned kNameSize = 40;

    ~GadgetRendererBase() override { m_gadget = nullptr; }
    bool CanRender() const override;

    void SetBoundsOrigin(float x, float y) {
        if (m_bounds) {
            m_bounds->x = x;
            m_bounds->y = y;
        }
    }
    void SetBoundsSize(float w, float h) {
        if (m_bounds) {
            m_bounds->width = w;
            m_bounds->height = h;
        }
    }
    GadgetBase* GetGadget() const { return m_gadget; }
    void SetGadget(GadgetBase* gadget) { m_gadget = gadget; }
    RendererBounds* GetBounds() const { return m_bounds; }
    void SetBounds(RendererBounds* bounds) { m_bounds = bounds; }
    RendererNodes* GetChildNodes() const { return m_childNodes; }
    void SetChildNodes(RendererNodes* nodes) { m_childNodes = nodes; }
    const char* GetId() const { return m_id; }
    const char* GetTypeName() const { return m_type; }
    void SetNames(const char* id, const char* type);

private:
    GadgetBase* m_gadget = nullptr;
    RendererBounds* m_bounds = nullptr;
    RendererNodes* m_childNodes = nullptr;
    char m_id[kNameSize] = {};
    char m_type[kNameSize] = {};
};

}  // namespace UiSystem

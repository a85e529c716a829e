// The "carouselhighlight" and "bkmkcarouselhighlight" renderers: a box sized from the focused
// cover and scaled by a modification, whose corners follow morphs. They are never drawn; their
// animations still run and count.
#pragma once

#include "Ui/ConstructedBoxRenderer.h"

class IBookmarkSelectorView;

class CarouselHighlightRenderer : public ConstructedBoxRenderer {
public:
    bool IsListening() const override { return true; }
    void OnAlert(UiSystem::DataHeader const*, bool) override {}
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override { return ConstructedBoxRenderer::PostParse(); }
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override;
    bool Update() override { return true; }
    bool Render() const override { return false; }
    void SetModification(float m) override { m_scale = m; }
    void SetSize(FwVector4 const&) override {}
    DynamicVerts const* GetVerts() const override { return &m_verts; }
    void SetVerts(DynamicVerts const* verts) override;
    // Sizes the box from the focused item.
    virtual void SetSize();

    CarouselHighlightRenderer();
    ~CarouselHighlightRenderer() override;
    float Scale() const { return m_scale; }

protected:
    int PlugValue() const;

    UiSystem::DataPlugHelper* m_indexPlug = nullptr;
    float m_baseHeight = 0;
    float m_scale = 0.84f;
    FwVector4 m_corners[4] = {};
    DynamicVerts m_verts;
};

class BkmkCarouselHighlightRenderer : public CarouselHighlightRenderer {
public:
    BkmkCarouselHighlightRenderer() { m_scale = 0.742f; }
    bool Update() override;
    bool Render() const override { return false; }
    void SetSize(FwVector4 const&) override {}
    void SetSize() override;

private:
    IBookmarkSelectorView* Selector();
    bool m_notSelectorLogged = false;
};

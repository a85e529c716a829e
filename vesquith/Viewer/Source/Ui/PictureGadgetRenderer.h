// The picture renderer: a texture named by its plug (or a flat colour) as a rectangle, a
// rotated rectangle or a free quadrilateral, optionally clipped; the base of the textured
// renderers.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"

class Texture;

class PictureGadgetRenderer : public ViewerGadgetRendererBase {
public:
    PictureGadgetRenderer();
    ~PictureGadgetRenderer() override;

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override;
    bool UpdateWithRendererContext(UiSystem::IGadgetRendererContext* context) override;
    bool Render() const override;
    UiSystem::IGadgetRendererContext* GetRendererContext() override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;
    void SetColour(Colour c) override { m_colour = c; }
    void SetAlpha(float a) override { m_colour = WithAlpha(m_colour, a); }
    DynamicVerts const* GetVerts() const override { return &m_corners; }
    void SetVerts(DynamicVerts const* corners) override;

    virtual void Draw(bool textured, bool split, bool blendA, bool blendB) const;
    virtual void DrawRectangle(bool blendA, bool blendB, float* px, float* py, float* pwidth,
                               bool ignoreCustomUv) const;
    virtual void DrawRotated() const;
    virtual void DrawQuad(bool blendA, bool blendB) const;
    virtual void SetWidth(float w) { m_pictureWidth = w; }
    virtual void SetHeight(float h) { m_pictureHeight = h; }
    virtual float GetWidth() const { return m_pictureWidth; }
    virtual float GetHeight() const { return m_pictureHeight; }
    void SetTextureBlending(bool flag) const;

    Colour GetColour() const { return m_colour; }
    bool IsRectangleMode() const { return m_rectangleMode; }
    float GetRotation() const { return m_rotation ? *m_rotation : 0.0f; }
    UiSystem::DataPlugHelper* GetPlug() const { return m_plug; }
    // The resource the plug's text names, looked up through the gadget and its ancestors.
    UiResources::IResource* PluggedResource() const;

protected:
    // The gadget's "busy" picture in this picture's box, filtered (the flat colour without it).
    void DrawBusy() const;
    // The gadget's picture `id` in this picture's box, not split; nothing while it is missing
    // or loading.
    void DrawResource(char const* id, bool filtered) const;
    // The texture in this picture's box, split into quarters when a side is above 64 texels.
    void DrawTexture(Texture const& texture, bool blendA, bool blendB) const;
    // Every attribute but the animations.
    void ParseWithoutAnimations(UiSystem::UiAttributeParser* parser);
    void SetCustomUv(FwVector2 uvMin, FwVector2 uvMax) {
        m_customUv = true;
        m_uvMin = uvMin;
        m_uvMax = uvMax;
    }
    void ClearCustomUv() { m_customUv = false; }

    bool m_rectangleMode = true;
    float m_pictureWidth = -1.0f, m_pictureHeight = -1.0f;
    float m_rotationSpeed = 0;
    float* m_rotation;  // its own block, so that the const draw can advance it
    float m_clipWidth = 0, m_clipHeight = 0;
    Colour m_colour = 0xFFFFFFFFu;
    UiSystem::DataPlugHelper* m_plug = nullptr;
    DynamicVerts m_corners;
    bool m_filtered = false;
    bool m_customUv = false;
    FwVector2 m_uvMin{0, 0}, m_uvMax{1, 1};
};

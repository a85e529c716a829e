// One cover slot of a cover carousel: the cover of the row at the focused index plus the slot's
// offset, cropped to the cover picture and drawn under a glass sheen.
#pragma once

#include "Frontend/CarouselRenderers.h"
#include "Ui/PictureGadgetRenderer.h"

struct CoverDataRow;

// Its carousel owns the slot's place: once placed, the slot stays where the carousel put it
// (in canvas units) instead of following its parent renderer.
class RendererComicCover : public PictureGadgetRenderer, public ICarouselCover {
public:
    static constexpr unsigned kDefaultCoverSide = 128;
    using PictureGadgetRenderer::SetPosition;

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override { return true; }
    bool Render() const override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;
    // Chooses the row and the crop; the carousel then reads the cover size.
    void SetIndexOffset(int offset) override;
    float GetNaturalWidth() const override { return float(m_coverWidth); }
    float GetNaturalHeight() const override { return float(m_coverHeight); }

    float GetX() const override { return m_placed ? m_x : PictureGadgetRenderer::GetX(); }
    float GetY() const override { return m_placed ? m_y : PictureGadgetRenderer::GetY(); }
    float GetWidth() const override { return PictureGadgetRenderer::GetWidth(); }
    float GetHeight() const override { return PictureGadgetRenderer::GetHeight(); }
    void SetWidth(float width) override { PictureGadgetRenderer::SetWidth(width); }
    void SetHeight(float height) override { PictureGadgetRenderer::SetHeight(height); }
    void SetPosition(float x, float y) override;

    int GetIndexOffset() const { return m_indexOffset; }
    int GetRowIndex() const { return m_rowIndex; }
    unsigned GetCoverWidth() const { return m_coverWidth; }
    unsigned GetCoverHeight() const { return m_coverHeight; }
    bool HasCustomUv() const { return m_customUv; }
    FwVector2 UvMin() const { return m_uvMin; }
    FwVector2 UvMax() const { return m_uvMax; }

private:
    CoverDataRow* Row(int index) const;

    int m_indexOffset = 0;
    int m_rowIndex = -1;
    bool m_showBusy = false;
    unsigned m_coverWidth = 256;
    unsigned m_coverHeight = 256;
    bool m_placed = false;
};

// The integer value of a renderer's plug (0 without one or for another type).
int PlugInt(UiSystem::DataPlugHelper* plug);

// One cover slot of a cover carousel: the cover of the row at the focused index plus the slot's
// offset, cropped to the cover image and drawn under a glass sheen.
#pragma once

#include "Ui/PictureGadgetRenderer.h"

struct CoverDataRow;

class RendererComicCover : public PictureGadgetRenderer {
public:
    static constexpr unsigned kDefaultCoverSide = 128;

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override { return true; }
    bool Render() const override;
    // Chooses the row and the crop; the carousel then reads the cover size.
    void SetIndexOffset(int offset);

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
};

// The integer value of a renderer's plug (0 without one or for another type).
int PlugInt(UiSystem::DataPlugHelper* plug);

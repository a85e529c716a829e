// The large cover of the comic detail screens: the comic at the focused browse index plus an
// offset, with optional shadow strips at its sides and a busy picture while it loads.
#pragma once

#include "Ui/PictureGadgetRenderer.h"

class ComicThumbPictureGadgetRenderer : public PictureGadgetRenderer {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Render() const override;
    void SetVerts(DynamicVerts const* corners) override;

    int GetIndexOffset() const { return m_indexOffset; }

private:
    void DrawShadow(unsigned coverImageWidth, int shadowWidth, bool leftSide) const;

    int m_indexOffset = 0;
    int m_shadowLeftWidth = 0;
    int m_shadowRightWidth = 0;
    bool m_showBusy = false;
    Texture* m_shadeTexture = nullptr;
};

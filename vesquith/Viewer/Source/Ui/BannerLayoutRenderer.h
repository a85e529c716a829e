// The column of three store banners of the top menu, or the default promotion picture while
// fewer than three banners are known.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"

class Texture;

class BannerLayoutRenderer : public ViewerGadgetRendererBase {
public:
    static constexpr float kBannerPosY[3] = {0.739f, 0.448f, 0.151f};

    bool PostParse() override;
    bool Update() override { return IsGadgetVisible(); }
    bool Render() const override;

private:
    Texture* m_defaultPromo = nullptr;
};

// The banner column.
#include "Ui/BannerLayoutRenderer.h"

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/FrontendServices.h"
#include "Ui/RenderingHelpers.h"
#include "UiSystem/source/GadgetAbilities.h"

// Draws three banners from the gadget's data rows, or one default picture in the gadget's own
// rectangle while there are fewer than three rows. PostParse must have run for that picture to be
// known; Render asks the loader for the banner images anew on each call.
bool BannerLayoutRenderer::PostParse() {
    UiResources::IResource* promo =
        GetGadget() ? GetGadget()->FindResource("defaultPromo") : nullptr;
    m_defaultPromo = promo ? static_cast<Texture*>(promo->Get()) : nullptr;
    return true;
}

bool BannerLayoutRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    auto* data = GetGadget()->Find<UiSystem::IDataAbility>();
    if (!data || data->GetNumRows() < 3) {
        if (!m_defaultPromo) return false;
        RenderingHelpers::DrawImage(m_defaultPromo, m_x, m_y, m_width, m_height);
        return true;
    }
    NetworkImageLoader* loader = NetworkImageLoader::ms_pSingleton;
    for (int i = 0; i < 3 && loader; ++i) {
        auto* row = static_cast<BannersDataSource::BannerData*>(data->GetRowDataVoid(i));
        if (!row) continue;
        FwStd::IntrusivePtr<Texture> image = loader->GetImage(row->banner.imageId, -1, -1, true);
        // A banner whose image is not ready leaves its place empty; the others do not move up. On
        // a screen 1000 high the places are 739, 448 and 151, at least 291 apart, and a banner is
        // about 276 high, so they never overlap.
        if (image && image->IsReady())
            RenderingHelpers::DrawImage(
                image.Get(), m_x, kBannerPosY[i] * Platform::ms_screenHeight,
                Platform::ms_screenWidth * 0.375f, Platform::ms_screenHeight * 0.2757353f);
    }
    return true;
}

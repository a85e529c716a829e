// The backdrop: the cover band of the chosen comic, else the default halves.
#include "Ui/BackdropRenderer.h"

#include <algorithm>

#include "Fp/FwBaseAssert.h"
#include "Graphics/Graphics.h"
#include "Ui/FrontendServices.h"
#include "Ui/RenderingHelpers.h"

namespace {

// Shows a band of the chosen comic's cover, or two default pictures when there is no comic to
// show. PostParse looks up the defaults, Update sets the texture window from the cover's width,
// and Render draws with it. Update and Render both ask ShowsComic first, which also guarantees
// them a loaded set to call.
float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

}  // namespace

bool BackdropRenderer::PostParse() {
    UiSystem::GadgetBase* gadget = GetGadget();
    m_defaultLeft = gadget ? gadget->FindResource("defaultBackdrop1") : nullptr;
    m_defaultRight = gadget ? gadget->FindResource("defaultBackdrop2") : nullptr;
    if (!m_defaultLeft || !m_defaultRight)
        FwBasePrintf("BackdropRenderer \"%s\": a default backdrop is missing and is not drawn\n",
                     GetId());
    // A missing half does not fail the parse, since DrawDefault skips a null resource.
    return true;
}

bool BackdropRenderer::ShowsComic() const {
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    return !m_plainBackdrop && set && m_comicIndex >= 0 &&
           m_comicIndex < set->GetNumFilteredItems();
}

bool BackdropRenderer::Update() {
    if (!ShowsComic() || !IsGadgetVisible()) return false;
    MetadataInfo const* metadata = nullptr;
    if (MediaLoadedSet::ms_pSingleton->GetItem(m_comicIndex, &metadata, nullptr) == 2 && metadata) {
        // The window is centred and w / 512 wide: a width of 256 gives u from 0.25 to 0.75, and
        // from 512 on the clamp holds it at 0 to 1. The v band is fixed.
        const float w = float(metadata->GetThumbImageWidth("cover_hd"));
        SetCustomUv(FwVector2(Clamp01(0.5f - w / 1024), Clamp01(0.3125f)),
                    FwVector2(Clamp01(0.5f + w / 1024), Clamp01(0.6875f)));
    }
    return true;
}

void BackdropRenderer::DrawDefault(UiResources::IResource* resource, float x) const {
    Texture* texture = resource ? static_cast<Texture*>(resource->Get()) : nullptr;
    if (!texture) return;
    if (Graphics* g = Graphics::ms_pSingleton) g->SetTexture(&texture->GetMetaData());
    float px = x, py = 136, width = 240;
    DrawRectangle(false, false, &px, &py, &width, true);
}

bool BackdropRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    if (ShowsComic()) {
        FwStd::IntrusivePtr<Texture> cover;
        unsigned width = 0;
        if (MediaLoadedSet::ms_pSingleton->GetDisplayItem(true, m_comicIndex, nullptr, &cover,
                                                          width) == 2) {
            if (cover && cover->IsReady()) {
                if (Graphics* g = Graphics::ms_pSingleton) g->SetTexture(&cover->GetMetaData());
                TextureMetaData const& m = cover->GetMetaData();
                // The second flag depends on the longer side: 64 by 64 gives false, 64 by 96 gives
                // true.
                Draw(true, std::max(m.width, m.height) > 64, false, false);
            } else {
                // While the cover is not ready the picture is still drawn, with the first flag
                // false, and the return below keeps the defaults from appearing in the meantime.
                Draw(false, false, false, false);
            }
            return true;
        }
    }
    // The two positions are 240 apart, the width DrawDefault passes, so the halves meet edge to
    // edge.
    DrawDefault(m_defaultLeft, 120);
    DrawDefault(m_defaultRight, 360);
    return true;
}

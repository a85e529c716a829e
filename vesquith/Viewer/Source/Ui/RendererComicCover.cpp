// The cover slot: row choice, crop and drawing.
#include "Ui/RendererComicCover.h"

#include <algorithm>
#include <cstring>

#include "Graphics/Graphics.h"
#include "Ui/CoverDataRow.h"
#include "Ui/RenderingHelpers.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/GadgetAbilities.h"

int PlugInt(UiSystem::DataPlugHelper* plug) {
    UiSystem::DataPlug<int>* value = plug ? plug->GetPlug<int>() : nullptr;
    return value ? value->GetValue() : 0;
}

namespace {

float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

}  // namespace

bool RendererComicCover::Parse(UiSystem::UiAttributeParser* p) {
    PictureGadgetRenderer::Parse(p);
    if (p->FindAttribute("offset")) m_indexOffset = p->GetAttributeValueS32(0);
    m_showBusy = p->FindAttribute("busyindicator") && p->GetAttributeValue() &&
                 std::strcmp(p->GetAttributeValue(), "yes") == 0;
    return true;
}

CoverDataRow* RendererComicCover::Row(int index) const {
    auto* data = GetGadget() ? GetGadget()->Find<UiSystem::IDataAbility>() : nullptr;
    if (!data || index < 0 || index >= data->GetNumRows()) return nullptr;
    return static_cast<CoverDataRow*>(data->GetRowDataVoid(index));
}

void RendererComicCover::SetPosition(float x, float y) {
    m_placed = true;
    SetAbsolutePosition(FwVector4(x, y, 0, 0));
}

void RendererComicCover::SetRelativePosition(PositionGadgetRendererContext const* context) {
    if (!m_placed) PictureGadgetRenderer::SetRelativePosition(context);
}

void RendererComicCover::SetIndexOffset(int offset) {
    m_indexOffset = offset;
    m_coverWidth = m_coverHeight = kDefaultCoverSide;
    ClearCustomUv();
    m_rowIndex = PlugInt(m_plug) + offset;
    CoverDataRow* row = Row(m_rowIndex);
    if (!row || !row->texture) return;
    // A cover without a height has no crop: the slot keeps its default size.
    if (row->sdHeight <= 0 || row->sdWidth <= 0) return;
    m_coverWidth = unsigned(row->sdWidth);
    m_coverHeight = unsigned(row->sdHeight);
    SetWidth(float(m_coverWidth));
    // The cover picture lies centred in a 256 x 256 texture, as wide and as high as its
    // metadata says; the slot shows the whole of it (a band cut from its height would leave
    // out the page's top and bottom and stretch the rest to the slot).
    const float base = 256.0f;
    const float uSpan = float(m_coverWidth) / base;
    const float vSpan = float(m_coverHeight) / base;
    SetCustomUv(FwVector2(Clamp01(0.5f - uSpan / 2), Clamp01(0.5f - vSpan / 2)),
                FwVector2(Clamp01(0.5f + uSpan / 2), Clamp01(0.5f + vSpan / 2)));
}

bool RendererComicCover::Render() const {
    if (!IsGadgetVisible()) return false;
    CoverDataRow* row = Row(m_rowIndex);
    if (!row) return true;
    Graphics* g = Graphics::ms_pSingleton;
    Texture* texture = row->texture.Get();
    if (!m_showBusy && texture) {
        if (texture->IsReady()) {
            if (g) g->SetTexture(&texture->GetMetaData());
            TextureMetaData const& m = texture->GetMetaData();
            Draw(true, std::max(m.width, m.height) > 64, false, false);
            if (g) g->SetAlphaBlendState(true);
            RenderingHelpers::DrawGlassOverlay(m_x - m_pictureWidth / 2, m_y - m_pictureHeight / 2,
                                               m_pictureWidth, m_pictureHeight);
            if (g) g->SetAlphaBlendState(false);
        } else {
            Draw(false, false, false, false);
        }
    } else if (m_showBusy && !texture) {
        DrawBusy();
    }
    return true;
}

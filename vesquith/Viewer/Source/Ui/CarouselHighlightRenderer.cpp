// The carousel highlight renderers.
#include "Ui/CarouselHighlightRenderer.h"

#include <cmath>

#include "Ui/FrontendServices.h"
#include "Ui/GadgetViews.h"
#include "Ui/RendererInputs.h"
#include "UiSystem/source/DataPlug.h"

// Computes the size and corners of a highlight box from the focused cover. m_verts points into the
// object's own m_corners, so a corner written by SetVerts shows at once through GetVerts. The base
// class does not size itself in Update; its SetSize has to be called, whereas the bookmark variant
// calls its own from Update while it is visible and its selector is settled. Both read the item
// index from the adopted plug and finish with Make.
CarouselHighlightRenderer::CarouselHighlightRenderer() {
    for (int i = 0; i < 4; ++i) m_verts.corner[i] = &m_corners[i];
}

CarouselHighlightRenderer::~CarouselHighlightRenderer() {
    if (m_indexPlug) UiSystem::ReleaseDataPlugHelper(m_indexPlug);
}

bool CarouselHighlightRenderer::Parse(UiSystem::UiAttributeParser* p) {
    // Not the box's parse: the corners, the base height and the animations.
    ViewerGadgetRendererBase::Parse(p);
    static char const* const kNames[4][2] = {
        {"tlx", "tly"}, {"trx", "try"}, {"blx", "bly"}, {"brx", "bry"}};
    // Declared outside the loop so that a corner without attributes repeats the one before it:
    // with only tlx 10 and tly 20 given on a relative gadget, all four corners become (10, 20). A
    // y is read only when its x is present.
    float x = 0, y = 0;
    FwVector4 corners[4];
    for (int i = 0; i < 4; ++i) {
        if (p->FindAttribute(kNames[i][0])) {
            x = p->GetAttributeValueFloat(0);
            if (!IsRelative()) x = ScreenX(x);
            if (p->FindAttribute(kNames[i][1])) {
                y = p->GetAttributeValueFloat(0);
                if (!IsRelative()) y = ScreenY(y);
            }
        }
        corners[i] = FwVector4(x, y, 0, 0);
    }
    DynamicVerts verts;
    for (int i = 0; i < 4; ++i) verts.corner[i] = &corners[i];
    // SetVerts copies the values, so pointing at the local corners is enough.
    SetVerts(&verts);
    m_baseHeight = p->FindAttribute("baseheight") ? p->GetAttributeValueFloat(0) : 0;
    return true;
}

// Takes over the plug: the one held before is released here, the new one in the destructor or by
// the next call.
void CarouselHighlightRenderer::AdoptDataPlug(UiSystem::DataPlugHelper* plug) {
    if (m_indexPlug) UiSystem::ReleaseDataPlugHelper(m_indexPlug);
    m_indexPlug = plug;
}

void CarouselHighlightRenderer::SetVerts(DynamicVerts const* verts) {
    if (!verts) return;
    for (int i = 0; i < 4; ++i)
        if (verts->corner[i]) m_corners[i] = *verts->corner[i];
    // The centre comes from the top left and bottom right corners alone: (10, 50) and (30, 20)
    // give (20, 35). Null corners in the input keep their old values.
    m_x = m_corners[0].x + (m_corners[3].x - m_corners[0].x) / 2;
    m_y = m_corners[3].y + (m_corners[0].y - m_corners[3].y) / 2;
}

int CarouselHighlightRenderer::PlugValue() const {
    return PlugInt(m_indexPlug);
}

void CarouselHighlightRenderer::SetSize() {
    // Stays zero when there is no plug or no usable item, and Make still runs with that width.
    m_boxWidth = 0;
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    MetadataInfo const* metadata = nullptr;
    if (m_indexPlug && set && set->GetItem(PlugValue(), &metadata, nullptr) == 2 && metadata) {
        const float w = float(metadata->GetThumbImageWidth("cover_sd"));
        // Rounds to thousandths, then adds 1: a cover 200 wide at scale 0.84 gives 168 + 1 = 169.
        m_boxWidth = std::floor(w * m_scale * 1000 + 0.5f) / 1000 + 1;
        m_boxHeight = std::floor(m_baseHeight * m_scale * 1000 + 0.5f) / 1000 + 1;
        if (!IsRelative()) m_boxHeight = ScreenY(m_boxHeight);
    }
    Make();
}

IBookmarkSelectorView* BkmkCarouselHighlightRenderer::Selector() {
    return FindView<IBookmarkSelectorView>(GetGadget(), GetId(), m_notSelectorLogged);
}

bool BkmkCarouselHighlightRenderer::Update() {
    IBookmarkSelectorView* selector = Selector();
    if (IsGadgetVisible() && selector && selector->IsSettled()) SetSize();
    return true;
}

void BkmkCarouselHighlightRenderer::SetSize() {
    IBookmarkSelectorView* selector = Selector();
    // Checked here as well as in Update because SetSize is public; until the selector settles, the
    // box keeps its last size.
    if (!IsGadgetVisible() || !selector || !selector->IsSettled()) return;
    m_boxWidth = 0;
    float w = 0, h = 0;
    if (m_indexPlug && selector->GetBookmarkMediaItemSize(PlugValue(), w, h) == 0) {
        m_boxHeight = m_baseHeight * m_scale;
        m_boxWidth = w * m_scale + 2;
    }
    Make();
}

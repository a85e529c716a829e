// The bookmark thumbnail and preview renderers.
#include "Ui/BookmarkThumbPictureRenderer.h"

#include "Fp/FwBaseAssert.h"
#include "Textures/Texture.h"
#include "Ui/FrontendServices.h"
#include "Ui/GadgetViews.h"
#include "Ui/RendererInputs.h"
#include "UiSystem/source/Gadget.h"
#include "UiSystem/source/UiManager.h"

// Fills one thumbnail slot and drives the larger comic preview, both through a selector found in
// PostParse. The thumbnail polls: Update asks the selector for the item at the plug's index plus
// the slot's offset and stores the answer in m_state and m_thumbnail, and Render just switches on
// that state. The preview sends its rectangle to the selector in PostParse, so Parse must have run
// before. Its Render then draws the current previewer or signals the busy gadget.
bool BookmarkThumbPictureRenderer::Parse(UiSystem::UiAttributeParser* p) {
    PictureGadgetRenderer::Parse(p);
    m_indexOffset = p->FindAttribute("offset") ? p->GetAttributeValueS32(0) : 0;
    return true;
}

bool BookmarkThumbPictureRenderer::PostParse() {
    m_selector = FindBookmarkSelector(GetId(), m_selectorLogged);
    m_state = IBookmarkSelectorView::kItemNone;
    return true;
}

void BookmarkThumbPictureRenderer::SetSize(FwVector4 const& v) {
    m_pictureWidth = v.x;
    m_pictureHeight = v.y;
}

bool BookmarkThumbPictureRenderer::Update() {
    // Reset first, so that a hidden slot, a missing selector or an index out of range ends as
    // kItemNone and no picture is drawn.
    m_state = IBookmarkSelectorView::kItemNone;
    if (!IsGadgetVisible() || !m_selector) return true;
    // The offset can be negative: plug 0 with offset -1 gives -1, which fails the range check and
    // leaves the slot empty.
    const int index = PlugInt(m_plug) + m_indexOffset;
    if (index >= 0 && index < m_selector->GetBookmarkedComicCount()) {
        // Drops this slot's reference to the previous cover before the selector is handed the
        // pointer to fill.
        m_thumbnail = FwStd::IntrusivePtr<Texture>();
        m_state = m_selector->GetBookmarkMediaItem(index, &m_thumbnail);
    }
    return true;
}

bool BookmarkThumbPictureRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    switch (m_state) {
        case IBookmarkSelectorView::kItemReady: {
            if (!m_thumbnail.Get() || !m_thumbnail->IsReady()) {
                Draw(false, false, false, false);
                break;
            }
            // Only the unshifted slot, and not the black backing card, takes the slides.
            bool slideLeft = false, slideRight = false;
            // The left slide wins when both animations run. DrawTexture takes the right flag
            // before the left one.
            if (m_indexOffset == 0 && m_colour != 0xFF000000u) {
                slideLeft = m_animations.IsAnimating("slideleft");
                if (!slideLeft) slideRight = m_animations.IsAnimating("slideright");
            }
            DrawTexture(*m_thumbnail, slideRight, slideLeft);
            break;
        }
        case IBookmarkSelectorView::kItemNoArchive:
            DrawResource("bkmkNoArchive", false);
            break;
        case IBookmarkSelectorView::kItemLoading:
            DrawResource("busybig", true);
            break;
        default:
            break;
    }
    return true;
}

bool BkmkComicPreviewRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    m_previewWidth = p->FindAttribute("width") ? p->GetAttributeValueFloat(0) : 0;
    m_previewHeight = p->FindAttribute("height") ? p->GetAttributeValueFloat(0) : 0;
    if (!IsRelative()) {
        m_previewWidth = ScreenX(m_previewWidth);
        m_previewHeight = ScreenY(m_previewHeight);
    }
    m_scissorOffset = p->FindAttribute("scissor_offset") ? p->GetAttributeValueS32(0) : 0;
    return true;
}

bool BkmkComicPreviewRenderer::PostParse() {
    m_selector = FindBookmarkSelector(GetId(), m_selectorLogged);
    if (m_selector) {
        m_selector->SetPreviewPosition(FwFloatToInt(m_x), FwFloatToInt(m_y),
                                       FwFloatToInt(m_previewWidth), FwFloatToInt(m_previewHeight));
        m_selector->SetScissorRegionOffset(m_scissorOffset);
    }
    return true;
}

bool BkmkComicPreviewRenderer::Render() const {
    IComicPreviewView* previewer = m_selector ? m_selector->GetCurrentPreviewer() : nullptr;
    if (!IsGadgetVisible() || !previewer) return false;
    UiSystem::GadgetBase* busy = FindFrontendGadget("bkmkpreviewbusy");
    if (!busy && !m_busyLogged) {
        FwBasePrintf("%s: no gadget \"bkmkpreviewbusy\"; the preview shows no busy mark\n",
                     GetId());
        m_busyLogged = true;
    }
    auto tell = [&](UiSystem::EventType event) {
        if (busy) busy->HandoffEvent(GetGadget(), event);
    };
    if (previewer->IsReady()) {
        tell(UiSystem::kHide);
        previewer->Render();
    } else if (m_selector->IsPreviewRequestPending() || previewer->IsLoading()) {
        // A non-null previewer implies a non-null m_selector, so the selector needs no test of its
        // own here.
        tell(UiSystem::kShow);
    } else {
        tell(UiSystem::kHide);
    }
    return true;
}

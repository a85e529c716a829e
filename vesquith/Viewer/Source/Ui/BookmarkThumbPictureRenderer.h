// The "bkmkthumbpicture" renderer: one thumbnail slot of the bookmark selector, showing the
// cover of the bookmarked comic at its offset from the focused one, a no-archive picture or a
// busy picture.
#pragma once

#include "Textures/Texture.h"
#include "Ui/PictureGadgetRenderer.h"

class IBookmarkSelectorView;

class BookmarkThumbPictureRenderer : public PictureGadgetRenderer {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;
    void SetSize(FwVector4 const& v) override;

    int GetState() const { return m_state; }

private:
    IBookmarkSelectorView* m_selector = nullptr;
    FwStd::IntrusivePtr<Texture> m_thumbnail;
    int m_state = 4;
    int m_indexOffset = 0;
    bool m_selectorLogged = false;
};

// The "bkmkcomicpreview" renderer: hands the selector's previewers their place, lets the current
// one draw the page, and shows the busy gadget while it loads.
class BkmkComicPreviewRenderer : public ViewerGadgetRendererBase {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Render() const override;

private:
    float m_previewWidth = 0, m_previewHeight = 0;
    IBookmarkSelectorView* m_selector = nullptr;
    int m_scissorOffset = 0;
    bool m_selectorLogged = false;
    mutable bool m_busyLogged = false;
};

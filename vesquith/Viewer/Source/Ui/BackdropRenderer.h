// The full-screen backdrop of the top menus: a band of the last-read comic's cover, or the two
// default backdrop halves.
#pragma once

#include "Ui/PictureGadgetRenderer.h"

class BackdropRenderer : public PictureGadgetRenderer {
public:
    BackdropRenderer() { m_filtered = true; }
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;

    void SetComicIndex(int index) { m_comicIndex = index; }
    int GetComicIndex() const { return m_comicIndex; }
    void SetPlainBackdrop(bool plain) { m_plainBackdrop = plain; }
    bool IsPlainBackdrop() const { return m_plainBackdrop; }
    FwVector2 UvMin() const { return m_uvMin; }
    FwVector2 UvMax() const { return m_uvMax; }

private:
    bool ShowsComic() const;
    void DrawDefault(UiResources::IResource* resource, float x) const;

    int m_comicIndex = -1;
    bool m_plainBackdrop = false;
    UiResources::IResource* m_defaultLeft = nullptr;
    UiResources::IResource* m_defaultRight = nullptr;
};

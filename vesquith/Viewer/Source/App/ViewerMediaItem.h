// ViewerMediaItem: one comic shown outside the carousels (the continue-reading and end-of-comic
// thumbnails), the screens' display item over the application's media item.
#pragma once

#include "App/MediaItem.h"
#include "Frontend/MediaitemGadget.h"

class ViewerMediaItem : public DisplayMediaItem {
public:
    ViewerMediaItem() = default;
    ViewerMediaItem(const ViewerMediaItem&) = delete;
    ViewerMediaItem& operator=(const ViewerMediaItem&) = delete;

    // False for a missing path or one the media item cannot hold.
    bool Initialise(const char* path) override;
    void Reset() override { m_item.Reset(); }
    bool Load() override { return m_item.Load(); }
    void ReleaseCover() override { m_item.ReleaseCover(); }
    bool HasCover() const override { return m_item.HasCover(); }
    TexturePtr GetCover() const override { return m_item.GetCover(); }
    const char* GetPath() const override { return m_item.GetArchivePath(); }
    bool GetDisplayName(char* out, unsigned size) const override;
    bool GetPublisherName(char* out, unsigned size) const override;
    bool GetSummary(char* out, unsigned size) const override;
    // The application's metadata carries no lock of its own: nothing is locked.
    bool IsLocked() const override { return false; }

    // What the load task works on.
    MediaItem& GetMediaItem() { return m_item; }

private:
    MediaItem m_item;
};

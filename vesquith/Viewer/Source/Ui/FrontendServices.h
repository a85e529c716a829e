// What the renderers use of the reader application: the front-end manager (UI archive, locales,
// options, dates), the library's browse model and metadata, and bookmarks and banners as far as
// they draw them.
#pragma once

#include "App/FrontendManager.h"
#include "App/MediaLoadedSet.h"
#include "App/MetadataInfo.h"
#include "Fp/FwCrc.h"
#include "Fp/FwSingleton.h"
#include "Fp/String.h"
#include "Textures/Texture.h"

// One stored bookmark, as far as the renderers read it.
struct Bookmark {
    char title[64] = {};
};

// The stored bookmarks, grouped by comic.
class BookmarkManager : public FwSingleton<BookmarkManager> {
public:
    // The bookmark, or null.
    Bookmark const* GetBookmark(int group, int index) const;
};

// Downloaded store banners.
class NetworkImageLoader : public FwSingleton<NetworkImageLoader> {
public:
    // The banner image of the id; empty for id 0 or an image not held.
    FwStd::IntrusivePtr<Texture> GetImage(unsigned int id, int width, int height, bool keep);
};

// A row of the banner data source ("dsBanners"); the source answers null until it is known.
struct BannerDataRow {
    unsigned int imageId = 0;
};

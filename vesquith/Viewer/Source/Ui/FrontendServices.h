// What the renderers use of the reader application: the front-end manager (UI archive, locales,
// options, dates) and the library's filtered view, bookmarks and banners as far as they draw them.
#pragma once

#include "App/BannersDataSource.h"
#include "App/BookmarkManager.h"
#include "App/FrontendManager.h"
#include "App/NetworkImageLoader.h"
#include "Fp/FwCrc.h"
#include "Fp/FwSingleton.h"
#include "Fp/String.h"
#include "Textures/Texture.h"

// The metadata of one comic, as far as the renderers read it.
class MetadataInfo {
public:
    enum Element { kPublisher = 3, kMediaType = 4, kSummary = 13, kCredits = 15 };
    // Sizes of the thumbnails "cover_sd" and "cover_hd"; 0 when absent.
    unsigned int GetThumbImageWidth(char const* name) const;
    unsigned int GetThumbImageHeight(char const* name) const;
    // The localised text of the index-th entry of an element (a credit's role for the credit
    // list); false when the element is missing.
    bool GetElementLocalised(int element, String& out, int index, bool* found) const;
    // The text of the index-th entry of an element as stored (a credit's name for the credit
    // list, the publisher's name for the publisher).
    char const* GetElementData(int element, int index) const;
    // Title with issue number and subtitle.
    void MakeDisplayName(String& out) const;
    int GetCreditCount() const;
    DateTime const* GetFirstPublicationDate() const;
    // The record was cleared (its leading text is empty).
    bool IsCleared() const;
};

// The filtered view of the media library.
class MediaLoadedSet : public FwSingleton<MediaLoadedSet> {
public:
    // 0 while rebuilt, -1 while unknown.
    int GetNumFilteredItems() const;
    // 2 ready (outputs filled when asked), 1 loading, 0 out of range or outside the window.
    int GetItem(int index, MetadataInfo const** metadata, FwStd::IntrusivePtr<Texture>* cover);
    int GetDisplayItem(bool hd, int index, char const** name, FwStd::IntrusivePtr<Texture>* cover,
                       unsigned int& coverWidth);
    // Items in the series or group of a row; -2 when unknown.
    int GetFilterItemCount(unsigned int row);
    // 1 while no media is available.
    int GetMediaState() const;
    // 0 no filter, 1 virtual, 2 on an element with an empty value, 3 with a value.
    int GetFilterType() const;
    // The element of the current filter level; -2 without one.
    int GetFilterKeyElement() const;
};

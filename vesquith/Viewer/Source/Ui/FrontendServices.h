// What the renderers use of the reader application: the front-end manager (UI archive, locale
// manager) and the locale lookup. The application defines the lookup; tests answer it from
// tables.
#pragma once

#include "Fp/FwCrc.h"
#include "Fp/FwSingleton.h"
#include "Fp/String.h"
#include "Textures/Texture.h"

class Locale;

using LanguageId = int;
constexpr LanguageId kCurrentLanguage = 8;

class LocaleManager {
public:
    // True with `out` set to the text of the key (preferred table first, then all); `out`
    // unchanged otherwise.
    bool Lookup(FwHashedString const& key, String& out, Locale* preferred,
                LanguageId language) const;
};

namespace UiSystem {
class UiManager;
}

// A date and time as stored: year, month, day, hour, minute, second.
struct DateTime {
    unsigned short field[6] = {};
};

// One option of the options screen; its value object answers GetValue.
class Option {
public:
    // False without a value object.
    bool GetValue(int& value) const;
};

// The option sets read from the options file.
class OptionsManager {
public:
    // Null when the set has no option of that tag.
    Option* GetOption(int set, char const* tag) const;
};

class FrontendManager : public FwSingleton<FrontendManager> {
public:
    UiSystem::UiManager* GetUiManager() const { return m_uiManager; }
    void SetUiManager(UiSystem::UiManager* manager) { m_uiManager = manager; }
    OptionsManager* GetOptionsManager() const { return m_optionsManager; }
    // The date as text in the order the options choose (at most size - 1 characters).
    void GetFormattedDate(DateTime const* date, char* out, unsigned int size) const;
    void SetOptionsManager(OptionsManager* manager) { m_optionsManager = manager; }
    LocaleManager* GetLocaleManager() const { return m_localeManager; }
    void SetLocaleManager(LocaleManager* manager) { m_localeManager = manager; }
    // The id of the registered UI archive; -1 until registered.
    int GetUiArchiveId() const { return m_uiArchiveId; }
    void SetUiArchiveId(int id) { m_uiArchiveId = id; }

private:
    LocaleManager* m_localeManager = nullptr;
    UiSystem::UiManager* m_uiManager = nullptr;
    OptionsManager* m_optionsManager = nullptr;
    int m_uiArchiveId = -1;
};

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

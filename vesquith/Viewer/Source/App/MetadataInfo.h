// MetadataInfo: the metadata of one comic (type, genres, series, credits, launch data) with the
// fixed type and genre tag tables by which the library files and filters its items.
#pragma once

#include <cstdint>

#include "Fp/String.h"
#include "Os/DateTime.h"

class TransientLocale;
namespace Memory {
class MemoryPool;
}

class MetadataInfo {
public:
    enum Element : int32_t {
        kElementRecentlyAdded = -4,
        kElementUnread = -3,
        kElementNone = -2,
        kElementAll = -1,
        kElementPublisher = 3,
        kElementType = 4,
        kElementItem = 5,
        kElementGenre = 7,
        kElementSeries = 8,
        kElementSeriesNumber = 10,
        kElementArc = 11,
        kElementArcNumber = 12,
        kElementSummary = 13,
        kElementChapter = 14,
        kElementCredit = 15,
        kElementExtra = 18,
    };
    enum TypeFlags : uint32_t {
        kTypeAll = 0,
        kTypePreviews = 1,
        kTypeComics = 2,
        kTypeManga = 3,
        kTypeBandeDessinee = 4,
        kTypeFumetti = 5,
        kTypeComicEuropeo = 6,
        kTypeGraphicNovels = 7,
        kTypeCount = 8,
    };
    enum GenreFlags : uint32_t {
        kGenreAll = 0,
        kGenreUnread = 1,
        kGenreRecentlyAdded = 2,
        kGenreUnclassified = 6,
        kGenreHorror = 24,
        kGenreCount = 54,
    };
    struct TagDefinition {
        char tag[64];
        uint32_t flag;
    };
    static const TagDefinition kTypeDefinitions[kTypeCount];
    static const TagDefinition kGenreDefinitions[kGenreCount];

    static constexpr uint32_t kLaunchDataNone = 0xFFFFFFFFu;
    static constexpr uint32_t kLaunchKindChapter = 1;
    static constexpr uint32_t kLaunchKindExtra = 2;

    struct IterableElement {
        IterableElement* next;
        char tag[80];
        char data[80];
    };
    struct Genre {
        Genre* next;
        char tag[80];
    };
    struct Thumb {
        Thumb* next;
        char name[80];
        uint32_t quality;  // 0 standard, 1 high definition
        uint32_t tileWidth;
        uint32_t tileHeight;
        uint32_t imageWidth;
        uint32_t size;  // inside a book container's covers section; 0 for comic archives
        uint32_t offset;
    };

    MetadataInfo();
    MetadataInfo(const MetadataInfo&) = delete;
    MetadataInfo& operator=(const MetadataInfo&) = delete;

    void Clear(Memory::MemoryPool* pool);

    static IterableElement* GetElementAtIndex(IterableElement* head, int index);
    const void* GetElementData(Element element, int index) const;
    bool GetElementLocalised(Element element, String& out, int index, bool* hasMore) const;
    void SetLocale(TransientLocale* locale);
    TransientLocale* GetLocale() const { return m_locale; }

    void MakeDisplayName(String& out) const;
    void MakeCatalogueName(String& out) const;

    unsigned GetThumbImageWidth(const char* name) const;
    unsigned GetThumbImageHeight(const char*) const { return 256; }
    bool HasChapters() const { return m_chapters != nullptr; }
    // The "internal" element gave both the format and the kit version.
    bool HasFormatVersion() const { return m_hasVersion != 0; }
    // Length of a list element (genres, chapters, credits, extras); 0 for other elements.
    int GetElementCount(Element element) const;
    const DateTime* GetFirstPublicationDate() const { return &m_publishDate; }
    // Clear leaves the leading text empty.
    bool IsCleared() const { return m_launchData[0] == '\0'; }
    bool HasExtras() const { return m_extras != nullptr; }
    bool HasCredits() const { return true; }

    uint32_t GetLaunchDataId(const char* launchData) const;
    const char* GetLaunchDataFromId(uint32_t id) const;

    static uint32_t GetTypeFlagByTag(const char* tag);
    static const char* GetTypeTagByFlag(uint32_t flag);
    static uint32_t GetGenreFlagByTag(const char* tag);
    static const char* GetGenreTagByFlag(uint32_t flag);

    // Allocates a zeroed list node from the pool (the FwMem entry when null); null when exhausted.
    static void* AllocateNode(unsigned size, Memory::MemoryPool* pool);
    static void FreeNode(void* node, Memory::MemoryPool* pool);
    // Frees a list from its end to its head.
    template <class T>
    static void Delete(T*& head, Memory::MemoryPool* pool) {
        while (head) {
            T** link = &head;
            while ((*link)->next) link = &(*link)->next;
            FreeNode(*link, pool);
            *link = nullptr;
        }
    }

    uint8_t m_isValid;
    float m_version;
    float m_sdkVersion;
    uint8_t m_hasVersion;
    char m_launchData[80];
    Thumb* m_thumbs;
    char m_typeTag[80];
    char m_itemTag[20];
    Genre* m_genres;
    char m_seriesTag[20];
    char m_seriesName[164];
    int32_t m_seriesNumber;
    uint8_t m_showSeriesNumber;
    char m_arcTag[20];
    int32_t m_arcNumber;
    uint8_t m_showArcNumber;
    char m_summaryTag[20];
    IterableElement* m_chapters;
    IterableElement* m_credits;
    char m_publisher[164];
    DateTime m_publishDate;
    IterableElement* m_extras;
    uint32_t m_ageRating;
    char m_language[8];
    uint8_t m_showLanguage;
    TransientLocale* m_locale;
    // The record owns m_locale (one the locale manager could not take, read on another thread
    // than its own) and destroys it when cleared.
    uint8_t m_ownsLocale;

private:
    void ZeroFields();
    // Turns a type or genre key of the item locale into the fixed table tag.
    void NormaliseTag(char* tag, unsigned capacity, const char* kind, bool isType) const;
};

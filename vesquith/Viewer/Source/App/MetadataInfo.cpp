// MetadataInfo: element access, key resolution through the locale manager, display names,
// launch-data ids and the type and genre tag tables.
#include "App/MetadataInfo.h"

#include <cstdio>
#include <cstring>

#include "App/LocaleManager.h"
#include "Fp/FwCrc.h"
#include "Fp/FwMem.h"
#include "Fp/StringUtils.h"
#include "memory/memory_pool.h"

// Turns the metadata of one comic into display text, sortable names, launch ids and table tags.
// The element getters hand out raw fields or list nodes, and GetElementLocalised resolves a tag
// into text, on which MakeDisplayName and MakeCatalogueName build. SetLocale attaches a locale and
// rewrites the type and genre tags into rows of the two tables, so those tags must be filled in
// before it runs. Clear releases the lists and the locale and returns the object to its zeroed
// state; it needs the pool the nodes came from.
const MetadataInfo::TagDefinition MetadataInfo::kTypeDefinitions[kTypeCount] = {
    {"metadata_doctype_All", 0},
    {"metadata_doctype_Previews", 1},
    {"metadata_doctype_Comics", 2},
    {"metadata_doctype_Manga", 3},
    {"metadata_doctype_Bande dessin\xC3\xA9"
     "es",
     4},
    {"metadata_doctype_Fumetti", 5},
    {"metadata_doctype_Comic europeo", 6},
    {"metadata_doctype_Graphic novels", 7},
};

// Rows 0 to 5 lack the "metadata_genre_" prefix that NormaliseTag puts before each genre, so a
// comic's own genre text cannot turn into "all" or "unread". A new row needs kGenreCount raised
// with it.
const MetadataInfo::TagDefinition MetadataInfo::kGenreDefinitions[kGenreCount] = {
    {"all", 0},
    {"unread", 1},
    {"recently_added", 2},
    {"reserved1", 3},
    {"reserved2", 4},
    {"reserved3", 5},
    {"metadata_genre_Unclassified", 6},
    {"metadata_genre_Action/Adventure", 7},
    {"metadata_genre_Adult", 8},
    {"metadata_genre_Anthology", 9},
    {"metadata_genre_Anthropomorphic", 10},
    {"metadata_genre_Art", 11},
    {"metadata_genre_Biography", 12},
    {"metadata_genre_Children", 13},
    {"metadata_genre_Classic", 14},
    {"metadata_genre_Crime", 15},
    {"metadata_genre_Cult", 16},
    {"metadata_genre_Drama", 17},
    {"metadata_genre_Espionage", 18},
    {"metadata_genre_Fantasy", 19},
    {"metadata_genre_Fiction", 20},
    {"metadata_genre_Game-Strategy", 21},
    {"metadata_genre_Historical Fiction", 22},
    {"metadata_genre_History", 23},
    {"metadata_genre_Horror", 24},
    {"metadata_genre_Humour", 25},
    {"metadata_genre_Military", 26},
    {"metadata_genre_Music", 27},
    {"metadata_genre_Mystery", 28},
    {"metadata_genre_Non-Fiction", 29},
    {"metadata_genre_Reality", 30},
    {"metadata_genre_Romance", 31},
    {"metadata_genre_Science-Fiction", 32},
    {"metadata_genre_Sports", 33},
    {"metadata_genre_Superhero", 34},
    {"metadata_genre_Sword and Sorcery", 35},
    {"metadata_genre_Thriller", 36},
    {"metadata_genre_Vampire", 37},
    {"metadata_genre_Video-Games", 38},
    {"metadata_genre_War", 39},
    {"metadata_genre_Western", 40},
    {"metadata_genre_Wrestling", 41},
    {"metadata_genre_Hentai (Adult)", 42},
    {"metadata_genre_Josei (Young Women)", 43},
    {"metadata_genre_Kaito (Gentleman Thief)", 44},
    {"metadata_genre_Kodomo (Children)", 45},
    {"metadata_genre_Mecha (Robots)", 46},
    {"metadata_genre_Period Drama", 47},
    {"metadata_genre_Seinen (Young Men)", 48},
    {"metadata_genre_Sentai (Heroes)", 49},
    {"metadata_genre_Shojo (Girls)", 50},
    {"metadata_genre_Shonen (Boys)", 51},
    {"metadata_genre_Supernatural", 52},
    {"metadata_genre_Other (Miscellaneous)", 53},
};

namespace {

void Trim(char* text) {
    StringUtils::LTrim(text, text);
    StringUtils::RTrim(text, text);
}

// A String without a buffer is left alone, as Trim works in place on the characters.
void TrimString(String& out) {
    if (out.Begin()) Trim(out.Begin());
}

// A null tag and a tag without a row give the same `missing` value, so the caller cannot tell an
// unknown tag from a real match on that fallback row.
uint32_t FlagByTag(const MetadataInfo::TagDefinition* table, unsigned rows, const char* tag,
                   uint32_t missing) {
    if (!tag) return missing;
    for (unsigned i = 0; i < rows; ++i)
        if (Utf8StrNCaseCmp(table[i].tag, tag, -1) == 0) return table[i].flag;
    return missing;
}

// An unknown flag gives an empty string, not null, so NormaliseTag can copy the result without a
// check.
const char* TagByFlag(const MetadataInfo::TagDefinition* table, unsigned rows, uint32_t flag) {
    for (unsigned i = 0; i < rows; ++i)
        if (table[i].flag == flag) return table[i].tag;
    return "";
}

// False covers a missing manager and a null key as well as a failed lookup; GetElementLocalised
// then falls back to the stored name for a series and fails for other elements.
bool LookupKey(const char* key, String& out, TransientLocale* locale) {
    LocaleManager* manager = LocaleManager::ms_pSingleton;
    if (!manager || !key) return false;
    return manager->Lookup(FwHashedString(key), out, locale, kLanguageNone);
}

}  // namespace

MetadataInfo::MetadataInfo() {
    ZeroFields();
}

// Frees nothing: the list and locale pointers are simply overwritten. Clear therefore releases
// them first, and only the constructor, which has nothing to release, calls this directly.
void MetadataInfo::ZeroFields() {
    m_isValid = 0;
    m_version = 0;
    m_sdkVersion = 0;
    m_hasVersion = 0;
    std::memset(m_launchData, 0, sizeof m_launchData);
    m_thumbs = nullptr;
    std::memset(m_typeTag, 0, sizeof m_typeTag);
    std::memset(m_itemTag, 0, sizeof m_itemTag);
    m_genres = nullptr;
    std::memset(m_seriesTag, 0, sizeof m_seriesTag);
    std::memset(m_seriesName, 0, sizeof m_seriesName);
    m_seriesNumber = 0;
    m_showSeriesNumber = 0;
    std::memset(m_arcTag, 0, sizeof m_arcTag);
    m_arcNumber = 0;
    m_showArcNumber = 0;
    std::memset(m_summaryTag, 0, sizeof m_summaryTag);
    m_chapters = nullptr;
    m_credits = nullptr;
    std::memset(m_publisher, 0, sizeof m_publisher);
    m_publishDate = DateTime();
    m_extras = nullptr;
    m_ageRating = 0;
    std::memset(m_language, 0, sizeof m_language);
    m_showLanguage = 0;
    m_locale = nullptr;
    m_ownsLocale = 0;
}

void* MetadataInfo::AllocateNode(unsigned size, Memory::MemoryPool* pool) {
    void* node = pool ? pool->MemoryAllocate(size) : FwMem::CallAllocCallback(size, 8, nullptr, 0);
    // Zeroed memory gives a new node a null next pointer and empty strings, so it is a valid list
    // of one before its fields are filled.
    if (node) std::memset(node, 0, size);
    return node;
}

// The pool must be the one given to AllocateNode, with null meaning the callback allocator in
// both.
void MetadataInfo::FreeNode(void* node, Memory::MemoryPool* pool) {
    if (!node) return;
    if (pool)
        pool->MemoryDeallocate(node);
    else
        FwMem::CallFreeCallback(node);
}

void MetadataInfo::Clear(Memory::MemoryPool* pool) {
    m_isValid = 0;
    Delete(m_thumbs, pool);
    Delete(m_genres, pool);
    Delete(m_chapters, pool);
    Delete(m_credits, pool);
    Delete(m_extras, pool);
    // An owned locale is destroyed here, while a shared one is handed back to the manager, if that
    // still exists. This must come before ZeroFields, which wipes both m_locale and m_ownsLocale.
    if (m_locale && m_ownsLocale)
        LocaleManager::Destroy(m_locale);
    else if (m_locale && LocaleManager::ms_pSingleton)
        LocaleManager::ms_pSingleton->Remove(m_locale);
    ZeroFields();
}

// Index 0 is the head. With three nodes, index 2 takes two steps to the last one and index 3 runs
// off the end and gives null.
MetadataInfo::IterableElement* MetadataInfo::GetElementAtIndex(IterableElement* head, int index) {
    if (index < 0) return nullptr;
    while (head && index-- > 0) head = head->next;
    return head;
}

// The result's real type depends on the element: text for tags, a number for the two number
// elements, a node for chapters, credits and extras. Single fields ignore the index and are never
// null, only empty. The pointers refer into this object or its nodes, so they do not outlive
// Clear.
const void* MetadataInfo::GetElementData(Element element, int index) const {
    switch (element) {
        case kElementPublisher:
            return m_publisher;
        case kElementType:
            return m_typeTag;
        case kElementItem:
            return m_itemTag;
        case kElementGenre: {
            if (index < 0) return nullptr;
            const Genre* genre = m_genres;
            while (genre && index-- > 0) genre = genre->next;
            return genre ? genre->tag : nullptr;
        }
        case kElementSeries:
            return m_seriesTag;
        case kElementSeriesNumber:
            return &m_seriesNumber;
        case kElementArc:
            return m_arcTag;
        case kElementArcNumber:
            return &m_arcNumber;
        case kElementSummary:
            return m_summaryTag;
        case kElementChapter:
            return GetElementAtIndex(m_chapters, index);
        case kElementCredit:
            return GetElementAtIndex(m_credits, index);
        case kElementExtra:
            return GetElementAtIndex(m_extras, index);
        default:
            return nullptr;
    }
}

int MetadataInfo::GetElementCount(Element element) const {
    int count = 0;
    switch (element) {
        case kElementGenre:
            for (const Genre* genre = m_genres; genre; genre = genre->next) ++count;
            return count;
        case kElementChapter:
        case kElementCredit:
        // Each step walks from the head again, so the cost grows with the square of the list
        // length. The loop ends because an index past the last node gives null.
        case kElementExtra:
            while (GetElementData(element, count)) ++count;
            return count;
        default:
            // Single fields count as 0 even when they are filled in.
            return 0;
    }
}

// hasMore is written only for a genre or credit found at the index, so the caller must set it
// beforehand. Numbers, chapters and extras have no key to resolve and give false.
bool MetadataInfo::GetElementLocalised(Element element, String& out, int index,
                                       bool* hasMore) const {
    const char* key = nullptr;
    if (element == kElementGenre) {
        const Genre* genre = m_genres;
        for (int i = 0; genre && i < index; ++i) genre = genre->next;
        // A negative index leaves the loop above at the head, so it has to be rejected here.
        if (genre && index >= 0) {
            if (hasMore) *hasMore = genre->next != nullptr;
            key = genre->tag;
        }
    } else if (element == kElementCredit) {
        if (const IterableElement* credit = GetElementAtIndex(m_credits, index)) {
            if (hasMore) *hasMore = credit->next != nullptr;
            key = credit->tag;
        }
    } else if (element != kElementSeriesNumber && element != kElementArcNumber &&
               element != kElementChapter && element != kElementExtra) {
        key = static_cast<const char*>(GetElementData(element, index));
    }
    if (!key) return false;
    if (LookupKey(key, out, m_locale)) {
        TrimString(out);
        return true;
    }
    // Only a series has a plain name to fall back on, so its title can be shown even when no
    // locale or manager can resolve its tag.
    if (element != kElementSeries) return false;
    // The extra byte ends the text when the name fills its whole array without a terminator.
    char name[sizeof m_seriesName + 1] = {};
    std::memcpy(name, m_seriesName, sizeof m_seriesName);
    out.SetTo(name);
    TrimString(out);
    return true;
}

// Replaces a comic's own tag by the matching table tag, going through its English text. With kind
// "doctype" and English text "Manga", the formed key is "metadata_doctype_Manga", which gives flag
// 3 and then that row's tag. Text without a row ends as kTypePreviews or kGenreUnclassified.
// m_locale must be set, which SetLocale ensures.
void MetadataInfo::NormaliseTag(char* tag, unsigned capacity, const char* kind, bool isType) const {
    char found[80] = {};
    String text(found, sizeof found);
    const Locale* locale = m_locale;
    // Without an English text the tag stays as it was.
    if (!locale->Lookup(kLanguageEnglish, FwHashedString(tag), text)) return;
    char formed[80];
    std::snprintf(formed, sizeof formed, "metadata_%s_%s", kind, found);
    const uint32_t flag = isType ? GetTypeFlagByTag(formed) : GetGenreFlagByTag(formed);
    StringUtils::StrCopy(tag, isType ? GetTypeTagByFlag(flag) : GetGenreTagByFlag(flag),
                         int(capacity));
}

// Leaves m_ownsLocale alone, so whoever attaches the locale decides whether Clear destroys it.
// Null detaches the locale and keeps the tags.
void MetadataInfo::SetLocale(TransientLocale* locale) {
    m_locale = locale;
    if (!locale) return;
    NormaliseTag(m_typeTag, sizeof m_typeTag, "doctype", true);
    for (Genre* genre = m_genres; genre; genre = genre->next)
        NormaliseTag(genre->tag, sizeof genre->tag, "genre", false);
}

// With all parts present the result reads "Foo #3 : Bar #2 : Baz [en]": series, arc, item and
// language.
void MetadataInfo::MakeDisplayName(String& out) const {
    out.Truncate(0);
    char buffer[256];
    String part(buffer, sizeof buffer);
    if (!GetElementLocalised(kElementSeries, part.Truncate(0), 0, nullptr)) return;
    out.Append(part);
    char number[24];
    if (m_seriesNumber >= 0 && m_showSeriesNumber) {
        std::snprintf(number, sizeof number, " #%d", m_seriesNumber);
        out.Append(number);
    }
    // The check for empty text avoids a separator with nothing after it. The arc number sits
    // inside this block, so it is not shown without an arc title.
    if (GetElementLocalised(kElementArc, part.Truncate(0), 0, nullptr) && *part.Begin()) {
        out.Append(" : ").Append(part);
        if (m_arcNumber >= 0 && m_showArcNumber) {
            std::snprintf(number, sizeof number, " #%d", m_arcNumber);
            out.Append(number);
        }
    }
    if (GetElementLocalised(kElementItem, part.Truncate(0), 0, nullptr) && *part.Begin())
        out.Append(" : ").Append(part);
    if (m_showLanguage) {
        char language[sizeof m_language + 1] = {};
        std::memcpy(language, m_language, sizeof m_language);
        out.Append(" [").Append(language).Append("]");
    }
}

void MetadataInfo::MakeCatalogueName(String& out) const {
    out.Truncate(0);
    char buffer[256];
    String part(buffer, sizeof buffer);
    if (!GetElementLocalised(kElementSeries, part.Truncate(0), 0, nullptr)) return;
    out.Append(part);
    // Unlike the display name, this ignores m_showSeriesNumber. Padding to eight digits makes text
    // order follow issue order: "Foo00000002" sorts before "Foo00000010", where "Foo2" would sort
    // after "Foo10". A negative number is left out.
    if (m_seriesNumber >= 0) {
        char number[24];
        std::snprintf(number, sizeof number, "%08d", m_seriesNumber);
        out.Append(number);
    }
}

unsigned MetadataInfo::GetThumbImageWidth(const char* name) const {
    if (!name) return 0;
    const size_t length = std::strlen(name);
    for (const Thumb* thumb = m_thumbs; thumb; thumb = thumb->next) {
        const size_t own = strnlen(thumb->name, sizeof thumb->name);
        // Only the shorter of the two lengths is compared, so "page1" finds a thumb named
        // "page1.png" and the reverse. The first match in list order wins.
        if (std::strncmp(thumb->name, name, own < length ? own : length) == 0)
            return thumb->imageWidth;
    }
    return 0;
}

// Id 0 is the comic's main launch data; other ids hold the list index in the upper 16 bits and the
// kind in the low byte. The third chapter, index 2, gives 0x20000 | kLaunchKindChapter. The main
// data is compared first, so a chapter with the same string also gets 0.
uint32_t MetadataInfo::GetLaunchDataId(const char* launchData) const {
    if (!m_isValid || !launchData) return kLaunchDataNone;
    if (std::strncmp(launchData, m_launchData, sizeof m_launchData) == 0) return 0;
    const IterableElement* lists[2] = {m_chapters, m_extras};
    const uint32_t kinds[2] = {kLaunchKindChapter, kLaunchKindExtra};
    for (int list = 0; list < 2; ++list) {
        uint32_t index = 0;
        for (const IterableElement* e = lists[list]; e; e = e->next, ++index)
            if (std::strncmp(launchData, e->data, sizeof e->data) == 0)
                return index << 16 | kinds[list];
    }
    return kLaunchDataNone;
}

const char* MetadataInfo::GetLaunchDataFromId(uint32_t id) const {
    if (!m_isValid) return nullptr;
    if (id == 0) return m_launchData;
    IterableElement* list = nullptr;
    // Kinds must fit in this low byte and differ from 0, or ids built by GetLaunchDataId would not
    // decode to the same entry.
    switch (id & 0xFF) {
        case kLaunchKindChapter:
            list = m_chapters;
            break;
        case kLaunchKindExtra:
            list = m_extras;
            break;
        default:
            return nullptr;
    }
    // An id whose index is past the end of the list, for example after the comic lost a chapter,
    // gives null.
    const IterableElement* e = GetElementAtIndex(list, int(id >> 16));
    return e ? e->data : nullptr;
}

uint32_t MetadataInfo::GetTypeFlagByTag(const char* tag) {
    return FlagByTag(kTypeDefinitions, kTypeCount, tag, kTypePreviews);
}

const char* MetadataInfo::GetTypeTagByFlag(uint32_t flag) {
    return TagByFlag(kTypeDefinitions, kTypeCount, flag);
}

uint32_t MetadataInfo::GetGenreFlagByTag(const char* tag) {
    return FlagByTag(kGenreDefinitions, kGenreCount, tag, kGenreUnclassified);
}

const char* MetadataInfo::GetGenreTagByFlag(uint32_t flag) {
    return TagByFlag(kGenreDefinitions, kGenreCount, flag);
}

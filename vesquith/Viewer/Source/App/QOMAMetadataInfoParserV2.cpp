// QOMAMetadataInfoParserV2: the element grammar of "metadata.xml" and its document frame.
#include "App/QOMAMetadataInfoParserV2.h"

#include <cstring>

#include "App/LocaleManager.h"
#include "Fp/FpXml/FpXmlParser.h"

namespace {

// Fills a metadata record from the XML text of a comic archive. ParseDocument finds the container,
// enters its first child, takes the two version numbers there and lets Parse walk the following
// elements. Parse picks a handler by tag name; handlers copy attributes into fixed-size fields or
// append nodes allocated with the given pool to the record's lists. The first handler that fails
// ends the walk and makes the result false. Locale texts are attached whether or not the walk
// succeeded, but the series name and the valid mark are set only on success.
template <class T>
void Append(T*& head, T* node) {
    // Walking the links rather than the nodes makes an empty list no special case and keeps
    // document order. The new node must arrive with a null next; callers copy it from a zeroed
    // local.
    T** link = &head;
    while (*link) link = &(*link)->next;
    *link = node;
}

bool CopyText(const char* text, char* field, unsigned size) {
    const size_t length = std::strlen(text);
    // The terminator needs a byte too, so 8 characters do not fit a field of 8. Text that is too
    // long is refused whole and the field keeps its former content.
    if (length >= size) return false;
    std::memcpy(field, text, length + 1);
    return true;
}

// Makes the first element of that name below the current one current (depth first).
bool FindBelow(FpXmlParser& parser, const char* name, int depth) {
    // Bounds the recursion on deeply nested input; children of elements beyond this depth are not
    // searched.
    constexpr int kMaxDepth = 32;
    for (bool found = parser.FindChildElement(nullptr); found;
         found = parser.FindNextChildElement(nullptr)) {
        const char* tag = parser.GetChildTagName();
        if (tag && std::strcmp(tag, name) == 0) return parser.IntoElement();
        if (depth < kMaxDepth && parser.IntoElement()) {
            // On success the parser stays inside the match, so no level may step out again. Only a
            // failed branch returns to its parent, where the loop goes on with the next sibling.
            if (FindBelow(parser, name, depth + 1)) return true;
            parser.OutOfElement();
        }
    }
    return false;
}

// A "comicinfo" element anywhere in the document becomes current.
bool FindComicInfo(FpXmlParser& parser) {
    // The root itself may be the container, so it is tested before the search goes below it.
    if (!parser.FindElement(nullptr)) return false;
    const char* tag = parser.GetTagName();
    return (tag && std::strcmp(tag, "comicinfo") == 0) || FindBelow(parser, "comicinfo", 0);
}

}  // namespace

bool QOMAMetadataInfoParserV2::CopyAttribute(const char* name, char* field, unsigned size) const {
    return m_parser.FindAttribute(name) && CopyText(m_parser.GetAttributeValue(), field, size);
}

bool QOMAMetadataInfoParserV2::Parse(MetadataInfo& metadata, Memory::MemoryPool* pool) {
    // ParseLanguage reports no failure, so clearing here is what makes a missing or overlong
    // language read as empty instead of a leftover.
    std::memset(metadata.m_language, 0, sizeof metadata.m_language);
    using Handler = bool (QOMAMetadataInfoParserV2::*)(MetadataInfo&, Memory::MemoryPool*);
    static const struct {
        const char* name;
        Handler handler;
    } kHandlers[] = {
        {"launch", &QOMAMetadataInfoParserV2::ParseLaunch},
        {"thumb", &QOMAMetadataInfoParserV2::ParseThumbs},
        {"type", &QOMAMetadataInfoParserV2::ParseType},
        {"item", &QOMAMetadataInfoParserV2::ParseItem},
        {"genre", &QOMAMetadataInfoParserV2::ParseGenre},
        {"series", &QOMAMetadataInfoParserV2::ParseSeries},
        {"arc", &QOMAMetadataInfoParserV2::ParseArc},
        {"summary", &QOMAMetadataInfoParserV2::ParseSummary},
        {"agerating", &QOMAMetadataInfoParserV2::ParseAgeRating},
        {"language", &QOMAMetadataInfoParserV2::ParseLanguage},
        {"chapter", &QOMAMetadataInfoParserV2::ParseChapter},
        {"credit", &QOMAMetadataInfoParserV2::ParseCredit},
        {"extra", &QOMAMetadataInfoParserV2::ParseExtra},
        {"publish", &QOMAMetadataInfoParserV2::ParsePublish},
    };
    bool result = true;
    // The current element is handled before the first move, since the parser already stands on it.
    // Tags without a row, such as "internal", are passed over and do not affect the result.
    do {
        const char* tag = m_parser.GetTagName();
        for (const auto& row : kHandlers)
            if (tag && std::strcmp(tag, row.name) == 0) {
                result = (this->*row.handler)(metadata, pool);
                break;
            }
    } while (result && m_parser.FindNextElement(nullptr));
    return result;
}

bool QOMAMetadataInfoParserV2::ParseLaunch(MetadataInfo& metadata, Memory::MemoryPool*) {
    return CopyAttribute("data", metadata.m_launchData, sizeof metadata.m_launchData);
}

// An image with a missing attribute, an overlong name or an unknown quality is skipped, not
// treated as an error. The element fails only when no image is usable or a node cannot be
// allocated.
bool QOMAMetadataInfoParserV2::ParseThumbs(MetadataInfo& metadata, Memory::MemoryPool* pool) {
    bool any = false;
    for (bool found = m_parser.FindChildElement("image"); found;
         found = m_parser.FindNextChildElement("image")) {
        // Collected in a local first, so a skipped image takes no node from the pool.
        MetadataInfo::Thumb thumb{};
        const char* quality = nullptr;
        if (!m_parser.FindChildAttribute("name") ||
            !CopyText(m_parser.GetChildAttributeValue(), thumb.name, sizeof thumb.name))
            continue;
        if (!m_parser.FindChildAttribute("quality")) continue;
        quality = m_parser.GetChildAttributeValue();
        if (std::strcmp(quality, "sd") == 0)
            thumb.quality = 0;
        else if (std::strcmp(quality, "hd") == 0)
            thumb.quality = 1;
        else
            continue;
        uint32_t* values[] = {&thumb.tileWidth, &thumb.tileHeight, &thumb.imageWidth};
        const char* names[] = {"tile_width", "tile_height", "img_width"};
        bool complete = true;
        for (int i = 0; i < 3 && complete; ++i) {
            complete = m_parser.FindChildAttribute(names[i]);
            if (complete) *values[i] = m_parser.GetChildAttributeValueU32(0);
        }
        if (!complete) continue;
        auto* node = static_cast<MetadataInfo::Thumb*>(
            MetadataInfo::AllocateNode(sizeof(MetadataInfo::Thumb), pool));
        if (!node) return false;
        *node = thumb;
        Append(metadata.m_thumbs, node);
        any = true;
    }
    return any;
}

bool QOMAMetadataInfoParserV2::ParseType(MetadataInfo& metadata, Memory::MemoryPool*) {
    return CopyAttribute("tag", metadata.m_typeTag, sizeof metadata.m_typeTag);
}

// Both "displaytag" and "tag" go to m_itemTag, and "tag" is copied last, so it wins: "A" and "B"
// leave "B". With a "typetag" present, "tag" is optional, and one that is too long leaves the
// display text in place. Without it, "tag" is required and must fit.
bool QOMAMetadataInfoParserV2::ParseItem(MetadataInfo& metadata, Memory::MemoryPool*) {
    if (m_parser.FindAttribute("typetag")) {
        if (!CopyText(m_parser.GetAttributeValue(), metadata.m_typeTag, sizeof metadata.m_typeTag))
            return false;
        if (m_parser.FindAttribute("displaytag") &&
            !CopyText(m_parser.GetAttributeValue(), metadata.m_itemTag, sizeof metadata.m_itemTag))
            return false;
        if (m_parser.FindAttribute("tag"))
            CopyText(m_parser.GetAttributeValue(), metadata.m_itemTag, sizeof metadata.m_itemTag);
        return true;
    }
    if (m_parser.FindAttribute("displaytag"))
        CopyText(m_parser.GetAttributeValue(), metadata.m_itemTag, sizeof metadata.m_itemTag);
    return CopyAttribute("tag", metadata.m_itemTag, sizeof metadata.m_itemTag);
}

bool QOMAMetadataInfoParserV2::ParseGenre(MetadataInfo& metadata, Memory::MemoryPool* pool) {
    // The zeroed local also gives the node the null next that Append relies on.
    MetadataInfo::Genre genre{};
    if (!CopyAttribute("tag", genre.tag, sizeof genre.tag)) return false;
    auto* node = static_cast<MetadataInfo::Genre*>(
        MetadataInfo::AllocateNode(sizeof(MetadataInfo::Genre), pool));
    if (!node) return false;
    *node = genre;
    Append(metadata.m_genres, node);
    return true;
}

bool QOMAMetadataInfoParserV2::ParseSeries(MetadataInfo& metadata, Memory::MemoryPool*) {
    bool keyed = false;
    // The later name overwrites the earlier, so "tag" is preferred when both fit.
    for (const char* name : {"displaytag", "tag"})
        keyed = CopyAttribute(name, metadata.m_seriesTag, sizeof metadata.m_seriesTag) || keyed;
    const bool hasNumber = m_parser.FindAttribute("number");
    if (hasNumber) metadata.m_seriesNumber = int32_t(m_parser.GetAttributeValueU32(0));
    // A missing "shownum" means the number is shown; when present, only the value 1 shows it.
    metadata.m_showSeriesNumber =
        m_parser.FindAttribute("shownum") ? m_parser.GetAttributeValueS32(0) == 1 : 1;
    // Fields already written stay in the record even when this returns false and stops the walk.
    return keyed && hasNumber;
}

// Every attribute is optional here, unlike in ParseSeries; only a tag too long for its field fails
// the element.
bool QOMAMetadataInfoParserV2::ParseArc(MetadataInfo& metadata, Memory::MemoryPool*) {
    if (m_parser.FindAttribute("tag") &&
        !CopyText(m_parser.GetAttributeValue(), metadata.m_arcTag, sizeof metadata.m_arcTag))
        return false;
    if (m_parser.FindAttribute("number"))
        metadata.m_arcNumber = int32_t(m_parser.GetAttributeValueU32(0));
    metadata.m_showArcNumber =
        m_parser.FindAttribute("shownum") ? m_parser.GetAttributeValueS32(0) == 1 : 1;
    return true;
}

bool QOMAMetadataInfoParserV2::ParseSummary(MetadataInfo& metadata, Memory::MemoryPool*) {
    return CopyAttribute("tag", metadata.m_summaryTag, sizeof metadata.m_summaryTag);
}

bool QOMAMetadataInfoParserV2::ParseAgeRating(MetadataInfo& metadata, Memory::MemoryPool*) {
    const int age = m_parser.FindAttribute("data") ? m_parser.GetAttributeValueS32(-1) : -1;
    // A missing or negative age falls back to the strict 18: "12" gives 12, "0" stays 0 and "-3"
    // gives 18.
    metadata.m_ageRating = age >= 0 ? uint32_t(age) : 18;
    return true;
}

bool QOMAMetadataInfoParserV2::ParseLanguage(MetadataInfo& metadata, Memory::MemoryPool*) {
    if (m_parser.FindAttribute("data"))
        CopyText(m_parser.GetAttributeValue(), metadata.m_language, sizeof metadata.m_language);
    return true;
}

// Shared by chapters, credits and extras, which differ only in the list they extend. Both
// attributes are required, and the node is allocated after both have been copied, so a bad entry
// leaves the list as it was.
bool QOMAMetadataInfoParserV2::ParseEntry(MetadataInfo::IterableElement*& list,
                                          Memory::MemoryPool* pool) {
    MetadataInfo::IterableElement entry{};
    if (!CopyAttribute("tag", entry.tag, sizeof entry.tag) ||
        !CopyAttribute("data", entry.data, sizeof entry.data))
        return false;
    auto* node = static_cast<MetadataInfo::IterableElement*>(
        MetadataInfo::AllocateNode(sizeof(MetadataInfo::IterableElement), pool));
    if (!node) return false;
    *node = entry;
    Append(list, node);
    return true;
}

bool QOMAMetadataInfoParserV2::ParseChapter(MetadataInfo& metadata, Memory::MemoryPool* pool) {
    return ParseEntry(metadata.m_chapters, pool);
}

bool QOMAMetadataInfoParserV2::ParseCredit(MetadataInfo& metadata, Memory::MemoryPool* pool) {
    return ParseEntry(metadata.m_credits, pool);
}

bool QOMAMetadataInfoParserV2::ParseExtra(MetadataInfo& metadata, Memory::MemoryPool* pool) {
    return ParseEntry(metadata.m_extras, pool);
}

bool QOMAMetadataInfoParserV2::ParsePublish(MetadataInfo& metadata, Memory::MemoryPool*) {
    const char* parts[] = {"day", "month", "year"};
    uint16_t values[3] = {};
    // Once a part is missing this stays false, the remaining parts are not read and the record's
    // date is not set. With day and year but no month, the year is never looked at.
    bool dated = true;
    for (int i = 0; i < 3; ++i) {
        dated = dated && m_parser.FindAttribute(parts[i]);
        if (dated) values[i] = m_parser.GetAttributeValueU16(0);
    }
    if (dated)
        metadata.m_publishDate.Set(int16_t(values[0]), int16_t(values[1]), int16_t(values[2]));
    // Read even without a full date, so the publisher is recorded although the element then
    // reports failure.
    if (!m_parser.FindAttribute("name")) return false;
    std::memset(metadata.m_publisher, 0, 80);
    // A long name is cut here, not refused as in CopyText: 100 characters keep the first 79, and
    // the cleared 80th byte ends the string.
    std::strncpy(metadata.m_publisher, m_parser.GetAttributeValue(), 79);
    return dated;
}

bool QOMAMetadataInfoParserV2::ParseDocument(char* data, unsigned size, MetadataInfo& metadata,
                                             Memory::MemoryPool* pool) {
    FpXmlParser parser;
    if (!data || !parser.SetXmlData(data, size, false)) return false;
    if (!FindComicInfo(parser)) {
        // The failed search has moved the parser, so the second layout is looked for from the
        // start again.
        parser.ResetPos();
        if (!parser.FindElement("metadata") || !parser.FindChildElement("iteminfo") ||
            !parser.IntoElement())
            return false;
    }
    if (!parser.FindChildElement(nullptr) || !parser.IntoElement()) return false;
    // Cleared only once a container with a child is found; the earlier returns leave the caller's
    // record untouched.
    metadata.Clear(pool);
    bool result = false;
    const char* tag = parser.GetTagName();
    if (tag && std::strcmp(tag, "internal") == 0) {
        const bool hasVersion = parser.FindAttribute("version");
        if (hasVersion) metadata.m_version = parser.GetAttributeValueFloat(0);
        const bool hasSdk = parser.FindAttribute("sdkversion");
        if (hasSdk) metadata.m_sdkVersion = parser.GetAttributeValueFloat(0);
        // Both versions are required before any element is read. With one missing the result stays
        // false, though the version that was found is already stored.
        if (hasVersion && hasSdk) {
            metadata.m_hasVersion = 1;
            result = QOMAMetadataInfoParserV2(parser, data, int(size)).Parse(metadata, pool);
        }
    }
    Locale* locale = nullptr;
    LocaleManager* locales = LocaleManager::ms_pSingleton;
    if (locales) locale = locales->Add(LocaleManager::kTransient, parser, pool);
    // The manager takes locales from its own thread only; read elsewhere (a rebuild on the task
    // worker), the record keeps the document's texts itself.
    if (locales && !locale) {
        locale = LocaleManager::ParseUnregistered(LocaleManager::kTransient, parser, pool);
        // Set only for a locale parsed outside the manager, which the record then has to release
        // itself.
        metadata.m_ownsLocale = locale != nullptr;
    }
    metadata.SetLocale(static_cast<TransientLocale*>(locale));
    if (result) {
        char series[sizeof metadata.m_seriesName] = {};
        String text(series, sizeof series);
        // A failed lookup gives an empty series name and does not make the parse fail.
        if (!metadata.GetElementLocalised(MetadataInfo::kElementSeries, text, 0, nullptr))
            series[0] = 0;
        std::memset(metadata.m_seriesName, 0, sizeof metadata.m_seriesName);
        // Copies at most one byte less than the field, so the last zero from the clearing remains
        // as terminator.
        std::memcpy(metadata.m_seriesName, series, strnlen(series, sizeof series - 1));
        metadata.m_isValid = 1;
    }
    return result;
}

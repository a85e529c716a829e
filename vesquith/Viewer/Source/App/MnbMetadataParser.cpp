// MnbMetadataParser: the metadata unit walk, the text units into the item's locale, and the
// thumbnails from the covers' sample descriptions.
#include "App/MnbMetadataParser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "App/Locale.h"
#include "App/LocaleManager.h"
#include "Memory/MemManager.h"
#include "Mp4/Mp4Atoms.h"
#include "Os/Utils.h"

namespace {

// Payload limits of the unit types, in bytes.
constexpr unsigned kTitleLimit = 256;
// The text limits count bytes of UTF-16 payload and also size the UTF-8 buffers, so 40 here means
// at most 20 UTF-16 units of date text.
constexpr unsigned kDateLimit = 40;
constexpr unsigned kSummaryLimit = 2000;
constexpr unsigned kTypeLimit = 128;
constexpr unsigned kListLimit = 1024;  // genres, credits, publisher
constexpr unsigned kAgeRatingLimit = 6;
constexpr unsigned kThumbsLimit = 65513;
constexpr unsigned kIssueLimit = 4;

enum UnitType : unsigned {
    kUnitTitle = 1,
    kUnitSubTitle = 2,
    kUnitPublishDate = 3,
    kUnitSummary = 6,
    kUnitType = 9,
    kUnitGenre = 14,
    kUnitAgeRating = 0x0A02,
    kUnitThumbs = 0x0A04,
    kUnitIssueNumber = 0x0A0B,
    kUnitPublisher = 0x0C01,
    kUnitAuthor = 0x0C02,
    kUnitArtist = 0x0C03,
};

// Inside the metadata section: "MTSM" holds its children right after its header, "stsd" after
// its version, flags and entry count.
const Mp4AtomList::BoxTypeInfo kBoxTypes[] = {{"MTSM", 4, 0}, {"stsd", 4, 8}};
const Mp4AtomList kBoxTypeList(kBoxTypes, 2);

// As much of the text as fits, always terminated.
void CopyText(char* target, unsigned size, const char* text) {
    // Without this exit size - 1 would wrap round. One byte is kept back for the terminator, so a
    // 20-byte tag takes at most 19 bytes of text.
    if (size == 0) return;
    const size_t length = text ? std::min<size_t>(std::strlen(text), size - 1) : 0;
    if (length) std::memcpy(target, text, length);
    target[length] = '\0';
}

// Walks to the last link, so lists keep the order of the units. The entry's next must already be
// null, which the zeroed nodes of AllocateNode provide.
template <class T>
void Append(T*& head, T* entry) {
    T** link = &head;
    while (*link) link = &(*link)->next;
    *link = entry;
}

}  // namespace

MnbMetadataParser::MnbMetadataParser(FpXmlParser& parser, char* data, int size)
    : IMetadataInfoParser(parser, data, size) {}

// The sums are 64-bit so that a huge atom size cannot wrap below m_size, and a total smaller than
// the header is refused before the subtraction. An atom at 16 with an 8-byte header and 40 bytes
// in total gives the 32 bytes from offset 24. The span points into m_data, so the block has to
// stay in place while it is used.
MnbMetadataParser::Span MnbMetadataParser::Payload(const Mp4Atom& atom) const {
    const unsigned long long start = uint64_t(atom.GetFilePos()) + atom.GetHeaderSize();
    const unsigned long long end = uint64_t(atom.GetFilePos()) + atom.GetTotalSize();
    if (atom.GetTotalSize() < atom.GetHeaderSize() || end > uint64_t(m_size)) return {};
    return {m_data + start, unsigned(end - start)};
}

// Leaves one empty table, for the default language, which AddLocaleEntry then fills. A locale that
// an earlier Parse built and nobody took is destroyed first, and m_locale is null whenever this
// returns false.
bool MnbMetadataParser::SetupLocale(Memory::MemoryPool* pool) {
    DeleteLocale();
    m_locale = LocaleManager::Create(LocaleManager::kTransient, pool);
    m_languageId = LanguageHandler::GetDefaultLanguage().id;
    if (m_locale && m_locale->SetLanguage(1) && m_locale->AddTable(m_languageId)) return true;
    DeleteLocale();
    return false;
}

void MnbMetadataParser::DeleteLocale() {
    // Only a locale nobody took is here, so no lookup can reach it.
    LocaleManager::Destroy(m_locale);
    m_locale = nullptr;
}

bool MnbMetadataParser::AddLocaleEntry(const char* key, const char* value) {
    return m_locale && m_locale->AddEntry(m_languageId, key, value);
}

int MnbMetadataParser::ExtractString(const Unit& unit, char* out, unsigned int size) const {
    const unsigned bytes = unit.GetDataSize();
    // The payload is measured before conversion, so a caller's buffer size is also its payload
    // limit: 258 bytes of title fail with a 256-byte buffer.
    if (!out || !size || bytes > size) return 0;
    // Host-order UTF-16 with a terminator, as the conversion wants it.
    uint16_t text[kSummaryLimit / 2 + 1];
    const unsigned units = bytes / 2;
    // One element must remain for the terminator. The array has 1001, so the 1000 units of a full
    // 2000-byte summary just fit.
    if (units >= sizeof text / sizeof text[0]) return 0;
    const unsigned char* payload = reinterpret_cast<const unsigned char*>(unit.GetData());
    // Assembled byte by byte, so neither the payload's alignment nor the host's byte order
    // matters: 0x30 0x42 becomes 0x3042.
    for (unsigned i = 0; i < units; ++i)
        text[i] = uint16_t(payload[2 * i] << 8 | payload[2 * i + 1]);
    text[units] = 0;
    return Utils::ConvertUtf16ToUtf8(out, text, int(size));
}

// The locale must exist before the first unit is dispatched, since several handlers add entries to
// it. On failure the locale goes, but fields and list nodes already written to the record stay, so
// a false result does not mean an untouched record.
bool MnbMetadataParser::Parse(MetadataInfo& metadata, Memory::MemoryPool* pool) {
    if (!pool) {
        MemManager* memory = MemManager::ms_pSingleton;
        pool = memory ? memory->GetSystemPool() : nullptr;
    }
    metadata.m_language[0] = '\0';
    // Each parse fills a new locale, so the keys start again at genre0 and credit0.
    m_genreNumber = m_creditNumber = 0;
    if (!SetupLocale(pool)) return false;
    if (!m_data || m_size <= 0 || !m_streamer.Open(m_data, unsigned(m_size))) {
        DeleteLocale();
        return false;
    }
    m_mp4.SetStreamer(&m_streamer);
    m_mp4.SetUserAtomList(&kBoxTypeList);
    Mp4Atom atom;
    Span box = m_mp4.FindNextAtom("MTDT", atom) ? Payload(atom) : Span{};
    MnbMTDTAtom mtdt(box.data, box.size);
    if (!mtdt.IsValid()) {
        DeleteLocale();
        return false;
    }
    const char* cursor = mtdt.GetUnitsData();
    const char* end = cursor + mtdt.GetUnitsSize();
    bool read = true;
    for (unsigned i = 0; i < mtdt.GetNumUnits() && read; ++i) {
        Unit unit(cursor, unsigned(end - cursor));
        // Counted units past the end, or one whose size does not hold: the section is broken.
        if (cursor >= end || !unit.IsValid()) {
            read = false;
            break;
        }
        read = Dispatch(metadata, pool, unit);
        cursor += unit.GetSize();
    }
    if (!read) DeleteLocale();
    return read;
}

bool MnbMetadataParser::Dispatch(MetadataInfo& metadata, Memory::MemoryPool* pool,
                                 const Unit& unit) {
    switch (unit.GetType()) {
        case kUnitTitle:
            return ParseTitle(metadata, pool, unit);
        case kUnitSubTitle:
            return ParseSubTitle(metadata, pool, unit);
        case kUnitPublishDate:
            return ParsePublishDate(metadata, pool, unit);
        case kUnitSummary:
            return ParseSummary(metadata, pool, unit);
        case kUnitType:
            return ParseType(metadata, pool, unit);
        case kUnitGenre:
            return ParseGenre(metadata, pool, unit);
        case kUnitAgeRating:
            return ParseAgeRating(metadata, pool, unit);
        case kUnitThumbs:
            return ParseThumbs(metadata, pool, unit);
        case kUnitIssueNumber:
            return ParseIssueNumber(metadata, pool, unit);
        case kUnitPublisher:
            return ParsePublisher(metadata, pool, unit);
        case kUnitAuthor:
            return ParseCredit(metadata, pool, unit, "Author");
        case kUnitArtist:
            return ParseCredit(metadata, pool, unit, "Artist");
        default:
            // Unknown unit types are stepped over, so a section that carries others still parses.
            return true;
    }
}

// The text goes into the locale and the record gets only its key, so the key added and the tag
// copied must be the same string. The number and its flag are reset here, so an issue number lasts
// only if its unit comes after the title.
bool MnbMetadataParser::ParseTitle(MetadataInfo& metadata, Memory::MemoryPool*, const Unit& unit) {
    char text[kTitleLimit];
    if (!ExtractString(unit, text, sizeof text) || !AddLocaleEntry("series", text)) return false;
    CopyText(metadata.m_seriesTag, sizeof metadata.m_seriesTag, "series");
    metadata.m_seriesNumber = 0;
    metadata.m_showSeriesNumber = 0;
    return true;
}

bool MnbMetadataParser::ParseSubTitle(MetadataInfo& metadata, Memory::MemoryPool*,
                                      const Unit& unit) {
    char text[kTitleLimit];
    if (!ExtractString(unit, text, sizeof text) || !AddLocaleEntry("arcname", text)) return false;
    CopyText(metadata.m_arcTag, sizeof metadata.m_arcTag, "arcname");
    metadata.m_arcNumber = 0;
    metadata.m_showArcNumber = 0;
    return true;
}

bool MnbMetadataParser::ParsePublishDate(MetadataInfo& metadata, Memory::MemoryPool*,
                                         const Unit& unit) {
    char text[kDateLimit];
    if (!ExtractString(unit, text, sizeof text)) return false;
    // "year/month/day", anything from the first blank after the second '/' ignored.
    int values[3] = {0, 0, 0};
    const char* at = text;
    for (int i = 0; i < 3; ++i) {
        // atoi stops at the '/', so "2011/4/27" gives 2011, 4 and 27. Parts that are missing stay
        // 0: "2011/4" gives 2011, 4 and 0.
        values[i] = std::atoi(at);
        const char* slash = i < 2 ? std::strchr(at, '/') : nullptr;
        if (i < 2 && !slash) break;
        if (slash) at = slash + 1;
    }
    metadata.m_publishDate.Set(int16_t(values[2]), int16_t(values[1]), int16_t(values[0]));
    return true;
}

bool MnbMetadataParser::ParseSummary(MetadataInfo& metadata, Memory::MemoryPool*,
                                     const Unit& unit) {
    char text[kSummaryLimit];
    if (!ExtractString(unit, text, sizeof text) || !AddLocaleEntry("summary", text)) return false;
    CopyText(metadata.m_summaryTag, sizeof metadata.m_summaryTag, "summary");
    return true;
}

bool MnbMetadataParser::ParseType(MetadataInfo& metadata, Memory::MemoryPool*, const Unit& unit) {
    // ExtractString returns 0 both for an oversized payload and for text that does not convert.
    // Checking the size first keeps them apart: the first fails the parse, the second falls back
    // to "Manga".
    if (unit.GetDataSize() > kTypeLimit) return false;
    char text[kTypeLimit];
    if (!ExtractString(unit, text, sizeof text)) CopyText(text, sizeof text, "Manga");
    if (!AddLocaleEntry("doctype", text)) return false;
    CopyText(metadata.m_typeTag, sizeof metadata.m_typeTag, "doctype");
    return true;
}

bool MnbMetadataParser::ParseGenre(MetadataInfo& metadata, Memory::MemoryPool* pool,
                                   const Unit& unit) {
    if (unit.GetDataSize() > kListLimit) return false;
    char text[kListLimit];
    if (!ExtractString(unit, text, sizeof text)) return true;
    // Splits in place at the tabs: "Horror", tab, "Crime" in the first genre unit become genre0
    // and genre1. Numbers run on across units, so a second unit goes on at genre2. An empty piece,
    // as after a trailing tab, still makes a genre.
    for (char* piece = text; piece;) {
        char* tab = std::strchr(piece, '\t');
        if (tab) *tab = '\0';
        auto* genre = static_cast<MetadataInfo::Genre*>(
            MetadataInfo::AllocateNode(sizeof(MetadataInfo::Genre), pool));
        if (!genre) return false;
        char key[24];
        std::snprintf(key, sizeof key, "genre%d", m_genreNumber);
        if (!AddLocaleEntry(key, piece)) {
            // The node is not linked into the list yet, so freeing the list later would miss it.
            MetadataInfo::FreeNode(genre, pool);
            return false;  // the genres appended so far stay
        }
        CopyText(genre->tag, sizeof genre->tag, key);
        Append(metadata.m_genres, genre);
        ++m_genreNumber;
        piece = tab ? tab + 1 : nullptr;
    }
    return true;
}

// The locale holds the role under the numbered key, while the credited name goes straight into the
// record, cut to 79 bytes. Authors and artists share one numbering and one list. A failed
// allocation or locale entry loses credits but, unlike with genres, does not fail the parse.
bool MnbMetadataParser::ParseCredit(MetadataInfo& metadata, Memory::MemoryPool* pool,
                                    const Unit& unit, const char* role) {
    if (unit.GetDataSize() > kListLimit) return false;
    char text[kListLimit];
    if (!ExtractString(unit, text, sizeof text)) return true;
    for (char* piece = text; piece;) {
        char* tab = std::strchr(piece, '\t');
        if (tab) *tab = '\0';
        const char* current = piece;
        // Moved on before the allocation, because the continue below would otherwise retry the
        // same piece for ever.
        piece = tab ? tab + 1 : nullptr;
        auto* credit = static_cast<MetadataInfo::IterableElement*>(
            MetadataInfo::AllocateNode(sizeof(MetadataInfo::IterableElement), pool));
        if (!credit) continue;
        char key[24];
        std::snprintf(key, sizeof key, "credit%d", m_creditNumber);
        if (!AddLocaleEntry(key, role)) {
            MetadataInfo::FreeNode(credit, pool);
            return true;  // the credits appended so far stay
        }
        CopyText(credit->tag, sizeof credit->tag, key);
        CopyText(credit->data, sizeof credit->data, current);
        ++m_creditNumber;
        Append(metadata.m_credits, credit);
    }
    return true;
}

bool MnbMetadataParser::ParseAgeRating(MetadataInfo& metadata, Memory::MemoryPool*,
                                       const Unit& unit) {
    if (unit.GetDataSize() > kAgeRatingLimit) return false;
    char text[kAgeRatingLimit];
    // Text that does not convert is rated 18 instead of failing the parse; "15" arrives as 15.
    metadata.m_ageRating = ExtractString(unit, text, sizeof text) ? unsigned(std::atoi(text)) : 18;
    return true;
}

bool MnbMetadataParser::ParseIssueNumber(MetadataInfo& metadata, Memory::MemoryPool*,
                                         const Unit& unit) {
    if (unit.GetDataSize() > kIssueLimit) return false;
    // The number is big-endian: the bytes 00 00 01 02 give 258. A shorter payload leaves the
    // number as it was, and it is shown either way.
    if (unit.GetDataSize() == kIssueLimit) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(unit.GetData());
        metadata.m_seriesNumber = int32_t(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
    metadata.m_showSeriesNumber = 1;
    return true;
}

bool MnbMetadataParser::ParsePublisher(MetadataInfo& metadata, Memory::MemoryPool*,
                                       const Unit& unit) {
    char text[kListLimit];
    if (!ExtractString(unit, text, sizeof text)) return false;
    CopyText(metadata.m_publisher, sizeof metadata.m_publisher, text);
    return true;
}

// The unit itself is only checked for size; the covers are described by the "MTSM" section of the
// same block. A separate walker and streamer read it, leaving m_mp4 where Parse put it. The
// searches run forward, so the boxes must come in the order asked for.
bool MnbMetadataParser::ParseThumbs(MetadataInfo& metadata, Memory::MemoryPool* pool,
                                    const Unit& unit) {
    if (unit.GetDataSize() > kThumbsLimit) return false;
    Mp4Parser walker;
    MemoryStreamer streamer;
    if (!streamer.Open(m_data, unsigned(m_size))) return false;
    walker.SetStreamer(&streamer);
    walker.SetUserAtomList(&kBoxTypeList);
    Mp4Atom atom;
    if (!walker.FindNextAtom("MTSM", atom) || !walker.IntoAtom(0)) return false;
    if (!walker.FindNextAtom("MTHD", atom) || !walker.FindNextAtom("dinf", atom) ||
        !walker.FindNextAtom("stsd", atom))
        return false;
    Span stsdBox = Payload(atom);
    Mp4StsdAtom stsd(stsdBox.data, stsdBox.size);
    MetadataInfo::Thumb* first = nullptr;
    if (stsd.IsValid() && stsd.GetNumEntries() && walker.IntoAtom(0)) {
        for (unsigned i = 0; i < stsd.GetNumEntries(); ++i) {
            if (!walker.FindNextAtom("PNG ", atom)) break;
            Span entry = Payload(atom);
            // The visual fields are read from 8 bytes into the payload; with fewer bytes,
            // entry.size - 8 would wrap round to a huge size.
            if (entry.size < 8) continue;
            Mp4StsdAtom::VisualSampleEntry visual(entry.data + 8, entry.size - 8);
            if (!visual.IsValid()) continue;
            auto* thumb = static_cast<MetadataInfo::Thumb*>(
                MetadataInfo::AllocateNode(sizeof(MetadataInfo::Thumb), pool));
            if (!thumb) return false;
            // The position in "stsd" decides the quality: entry 0 is standard, later ones are high
            // definition.
            CopyText(thumb->name, sizeof thumb->name, i == 0 ? "cover_sd.png" : "cover_hd.png");
            thumb->quality = i == 0 ? 0 : 1;
            thumb->tileWidth = thumb->imageWidth = visual.GetWidth();
            thumb->tileHeight = visual.GetHeight();
            Append(metadata.m_thumbs, thumb);
            // The record may already hold thumbs from before, and only those added here take sizes
            // and offsets below.
            if (!first) first = thumb;
        }
        // Returns to the level of "stsd", where the search for "MDST" goes on; it pairs with the
        // successful IntoAtom above.
        walker.OutOfAtom();
    }
    if (!walker.FindNextAtom("MDST", atom)) return false;
    Span mdstBox = Payload(atom);
    MnbMDSTAtom mdst(mdstBox.data, mdstBox.size);
    if (!mdst.IsValid() || mdst.GetNumSamples() != stsd.GetNumEntries()) return false;
    unsigned sample = 0;
    for (MetadataInfo::Thumb* thumb = first; thumb; thumb = thumb->next, ++sample) {
        thumb->size = mdst.GetSampleSize(sample);
        thumb->offset = mdst.GetSampleOffset(sample);
    }
    return true;
}

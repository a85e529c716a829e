// DatabaseHandler: one pass over the records per list; names compare through their field hashes.
#include "App/DatabaseHandler.h"

#include <cstdlib>
#include <cstring>

#include "Fp/String.h"

namespace {

// Answers the questions of the library's lists by scanning the registry's records afresh on each
// call; the handler keeps no results. Listings skip invalid records and apply the type and genre
// filters, then group what is left by type, genre, publisher or series. Series grouping relies on
// the registry's order, because it compares a record only with the current run. Results hold
// record indices or pointers into the records, so they are usable only while the registry keeps
// its entries in place. The setters at the end change a record and then mark the registry dirty.
constexpr unsigned kFirstListedGenre = 6;
constexpr unsigned kLastGenre = 53;
// Types are collected as bits of a 32-bit mask, and a shift by 32 or more would be undefined.
constexpr unsigned kTypeLimit = 32;
// Genres every listing leaves out: unread and recently added.
constexpr uint64_t kStatusGenres = (uint64_t(1) << MetadataInfo::kGenreUnread) |
                                   (uint64_t(1) << MetadataInfo::kGenreRecentlyAdded);

// A text laid out as a record field (hash included), so that IsSameEntryMetadata can compare it.
struct EntryField {
    // A null text leaves the field all zero. The list methods test their own argument for null
    // before they compare, so such a field is not used as a filter.
    explicit EntryField(const char* text) {
        std::memset(bytes, 0, sizeof bytes);
        if (text) DatabaseRecord::SetEntryMetadata(bytes, text);
    }
    char bytes[DatabaseEntry::kMetadataFieldSize];
};

bool SameLanguage(const char* a, const char* b) {
    return DatabaseRecord::CompareText(a, b, sizeof(DatabaseEntry::language)) == 0;
}

// Zero stands for no restriction, for the type as well as the genre.
bool PassesTypeAndGenre(const DatabaseRecord& record, unsigned type, unsigned genre) {
    return (type == 0 || record.GetType() == type) && (genre == 0 || record.HasGenre(genre));
}

}  // namespace

// Counts every slot of the registry, valid or not, and gives 0 without a registry, so the loops
// below need no check of their own.
unsigned DatabaseHandler::Count() const {
    return m_registry ? m_registry->GetNumEntries() : 0;
}

// Without a registry the record wraps a null entry; callers that go on to change a record test
// GetEntry first.
DatabaseRecord DatabaseHandler::GetRecord(unsigned index) const {
    return DatabaseRecord(m_registry ? m_registry->GetEntry(index) : nullptr);
}

unsigned DatabaseHandler::GetNumValidEntries() const {
    unsigned valid = 0;
    for (unsigned i = 0; i < Count(); ++i)
        if (GetRecord(i).IsValid()) ++valid;
    return valid;
}

unsigned DatabaseHandler::CountNumberOfOnes(unsigned value) const {
    return unsigned(__builtin_popcount(value));
}

// Each type sets one bit and the bits are counted at the end, so types 1, 1 and 3 give 2.
unsigned DatabaseHandler::GetNumTypes() const {
    uint32_t seen = 0;
    for (unsigned i = 0; i < Count(); ++i) {
        DatabaseRecord record = GetRecord(i);
        if (record.IsValid() && record.GetType() < kTypeLimit)
            seen |= uint32_t(1) << record.GetType();
    }
    return CountNumberOfOnes(seen);
}

unsigned DatabaseHandler::PostGenreCount(unsigned long long genres) const {
    return unsigned(__builtin_popcountll(genres & ~kStatusGenres));
}

// Joins the genre bits of all matching records, so a genre shared by many comics counts once.
unsigned DatabaseHandler::GetNumGenres(unsigned type) const {
    uint64_t genres = 0;
    for (unsigned i = 0; i < Count(); ++i) {
        DatabaseRecord record = GetRecord(i);
        if (record.IsValid() && PassesTypeAndGenre(record, type, 0)) genres |= record.GetGenres();
    }
    return PostGenreCount(genres);
}

// Fills three totals in one pass and returns the number of comics. Series are counted as runs of
// adjacent records: the order A, A, B, A would give 3, so the result depends on the records of a
// series standing together.
unsigned DatabaseHandler::GetFilterCounts(unsigned type, unsigned& genres, unsigned& series,
                                          unsigned& publishers) const {
    genres = series = publishers = 0;
    uint64_t genreUnion = 0;
    unsigned comics = 0;
    const char* runSeries = nullptr;
    // Publishers seen so far: pointers into the records' own fields.
    const char* seen[kMaxListEntries];
    for (unsigned i = 0; i < Count(); ++i) {
        DatabaseRecord record = GetRecord(i);
        if (!record.IsValid() || !PassesTypeAndGenre(record, type, 0)) continue;
        ++comics;
        genreUnion |= record.GetGenres();
        const char* name = record.GetSeriesName();
        if (!runSeries || !DatabaseRecord::IsSameEntryMetadata(runSeries, name)) {
            runSeries = name;
            ++series;
        }
        const char* publisher = record.GetPublisherName();
        bool known = false;
        for (unsigned p = 0; p < publishers && !known; ++p)
            known = DatabaseRecord::IsSameEntryMetadata(seen[p], publisher);
        // Publishers need not be adjacent, so each new one is searched among those seen. The total
        // stops at the size of the table.
        if (!known && publishers < kMaxListEntries) seen[publishers++] = publisher;
    }
    genres = PostGenreCount(genreUnion);
    return comics;
}

// Entry 0 carries type 0 and the total; the types follow in order of first appearance. Records of
// types 1, 1, 2 give {0, 3}, {1, 2}, {2, 1} and the length 3. Without valid records the length is
// 0 and there is no total entry.
unsigned DatabaseHandler::GetTypeList(ListRecord (&list)[kMaxTypes]) {
    std::memset(list, 0, sizeof list);
    unsigned length = 0;
    for (unsigned i = 0; i < Count(); ++i) {
        DatabaseRecord record = GetRecord(i);
        if (!record.IsValid()) continue;
        if (length == 0) {
            list[0] = {0, 0};
            length = 1;
        }
        const unsigned type = record.GetType();
        unsigned at = 0;
        while (at < length && list[at].flag != type) ++at;
        if (at < length) {
            ++list[at].count;
        } else if (length < kMaxTypes) {
            // When the table is full a new type gets no entry of its own, but the record still
            // counts in the total.
            list[length++] = {uint16_t(type), 1};
        }
        ++list[0].count;
    }
    return length;
}

// A comic counts once under each of its genres, so the counts can add up to more than the number
// of comics. Only genres 6 to 53 are looked at, in order of first appearance.
unsigned DatabaseHandler::GetGenreList(ListRecord (&list)[kMaxGenres], unsigned type) {
    std::memset(list, 0, sizeof list);
    unsigned length = 0;
    for (unsigned i = 0; i < Count(); ++i) {
        DatabaseRecord record = GetRecord(i);
        if (!record.IsValid() || !PassesTypeAndGenre(record, type, 0)) continue;
        for (unsigned flag = kFirstListedGenre; flag <= kLastGenre; ++flag) {
            if (!record.HasGenre(flag)) continue;
            unsigned at = 0;
            while (at < length && list[at].flag != flag) ++at;
            if (at < length) {
                ++list[at].count;
            } else if (length < kMaxGenres) {
                list[length++] = {uint16_t(flag), 1};
            }
        }
    }
    return length;
}

// Counts comics per publisher and sorts the result by name. The names point into the registry's
// records and are not copies.
unsigned DatabaseHandler::GetPublisherList(EntryListRecord (&list)[kMaxListEntries], unsigned type,
                                           unsigned genre) {
    std::memset(list, 0, sizeof list);
    unsigned length = 0;
    const char* previous = nullptr;
    unsigned previousAt = 0;
    for (unsigned i = 0; i < Count(); ++i) {
        DatabaseRecord record = GetRecord(i);
        if (!record.IsValid() || !PassesTypeAndGenre(record, type, genre)) continue;
        const char* publisher = record.GetPublisherName();
        // Shortcut for neighbours with the same publisher, which spares them the search through
        // the list.
        if (previous && DatabaseRecord::IsSameEntryMetadata(previous, publisher)) {
            ++list[previousAt].count;
            continue;
        }
        unsigned at = 0;
        while (at < length && !DatabaseRecord::IsSameEntryMetadata(list[at].name, publisher)) ++at;
        if (at < length) {
            ++list[at].count;
            list[at].name = publisher;
        } else if (length < kMaxListEntries) {
            list[length++] = {publisher, 1};
        } else {
            // The list is full and the publisher has no entry. The remembered one is kept, since
            // previousAt still matches it.
            continue;
        }
        previous = publisher;
        // For a new entry the search ended at the old length, which is exactly the slot just
        // filled.
        previousAt = at;
    }
    // Sorting waits until the scan is over, because previousAt refers to positions in the unsorted
    // list.
    if (length >= 2) std::qsort(list, length, sizeof list[0], &CompareEntryListById);
    return length;
}

// Each entry holds the index of the first matching record of a series and the number of matches in
// its run. For one series in en, en, fr the result is {0, 3}, or {0, 2} and {2, 1} when languages
// are kept apart. Records dropped by a filter do not end a run.
unsigned DatabaseHandler::GetSeriesList(SeriesListRecord (&list)[kMaxListEntries], unsigned type,
                                        unsigned genre, const char* publisher,
                                        bool perLanguage) const {
    std::memset(list, 0, sizeof list);
    const EntryField publisherField(publisher);
    unsigned length = 0;
    const char* runSeries = nullptr;
    const char* runLanguage = "";
    for (unsigned i = 0; i < Count(); ++i) {
        DatabaseRecord record = GetRecord(i);
        if (!record.IsValid() || !PassesTypeAndGenre(record, type, genre)) continue;
        if (publisher &&
            !DatabaseRecord::IsSameEntryMetadata(publisherField.bytes, record.GetPublisherName()))
            continue;
        // The first match always opens a run, since runSeries is still null; the initial language
        // is therefore never compared.
        const bool newRun =
            !runSeries || !DatabaseRecord::IsSameEntryMetadata(runSeries, record.GetSeriesName()) ||
            (perLanguage && !SameLanguage(runLanguage, record.GetLanguage()));
        if (newRun) {
            // Only a new run needs a free entry, so the last series is still counted to its end
            // before the scan stops.
            if (length == kMaxListEntries) break;
            list[length++] = {uint16_t(i), 1};
            runSeries = record.GetSeriesName();
            runLanguage = record.GetLanguage();
        } else {
            ++list[length - 1].count;
        }
    }
    return length;
}

// Returns the indices of all matching records in registry order, up to the size of the list. A
// null publisher, series or language leaves that filter out.
unsigned DatabaseHandler::GetList(unsigned short (&list)[kMaxListEntries], unsigned type,
                                  unsigned genre, const char* publisher, const char* series,
                                  const char* language) const {
    std::memset(list, 0, sizeof list);
    const EntryField publisherField(publisher);
    const EntryField seriesField(series);
    unsigned length = 0;
    for (unsigned i = 0; i < Count() && length < kMaxListEntries; ++i) {
        DatabaseRecord record = GetRecord(i);
        if (!record.IsValid() || !PassesTypeAndGenre(record, type, genre)) continue;
        if (publisher &&
            !DatabaseRecord::IsSameEntryMetadata(publisherField.bytes, record.GetPublisherName()))
            continue;
        if (series &&
            !DatabaseRecord::IsSameEntryMetadata(seriesField.bytes, record.GetSeriesName()))
            continue;
        if (language && !SameLanguage(language, record.GetLanguage())) continue;
        list[length++] = uint16_t(i);
    }
    return length;
}

DatabaseRecord DatabaseHandler::FindByCatalogueName(const char* series, unsigned issue,
                                                    const char* language, const char* fileName) {
    return DatabaseRecord(
        m_registry ? m_registry->FindByCatalogueName(series, issue, language, fileName) : nullptr);
}

// The index is written only on success; on false the caller's value stays. A found entry implies a
// registry, so the pointer is used without another check.
bool DatabaseHandler::FindRecordIndex(const char* series, unsigned issue, const char* language,
                                      unsigned& index) {
    DatabaseRecord record = FindByCatalogueName(series, issue, language);
    if (!record.GetEntry()) return false;
    index = m_registry->GetEntryIdx(record.GetEntry());
    return true;
}

// Returns the first valid record that carries the mark and leaves the index alone if there is
// none.
bool DatabaseHandler::GetLastReadEntryIdx(unsigned& index) const {
    for (unsigned i = 0; i < Count(); ++i) {
        DatabaseRecord record = GetRecord(i);
        if (record.IsValid() && record.IsLastRead()) {
            index = i;
            return true;
        }
    }
    return false;
}

DatabaseRecord DatabaseHandler::GetLastReadRecord() const {
    unsigned index = 0;
    return GetLastReadEntryIdx(index) ? GetRecord(index) : DatabaseRecord(nullptr);
}

// Walks from the record in both directions until the series changes, looking for the same issue
// number in a different language.
bool DatabaseHandler::HasSameIssueInOtherLanguage(unsigned index) const {
    DatabaseRecord self = GetRecord(index);
    if (!self.GetEntry()) return false;
    // Catalogue order keeps a series together, so the other languages are neighbours.
    auto matches = [&](unsigned other) {
        DatabaseRecord record = GetRecord(other);
        return record.IsValid() && record.GetIssueNum() == self.GetIssueNum() &&
               !SameLanguage(record.GetLanguage(), self.GetLanguage());
    };
    auto sameSeries = [&](unsigned other) {
        return DatabaseRecord::IsSameEntryMetadata(GetRecord(other).GetSeriesName(),
                                                   self.GetSeriesName());
    };
    // The test comes before the decrement: from index 3 the loop visits 2, 1 and 0, and from index
    // 0 it does not run, so the unsigned index is never used after wrapping.
    for (unsigned i = index; i-- > 0 && sameSeries(i);)
        if (matches(i)) return true;
    for (unsigned i = index + 1; i < Count() && sameSeries(i); ++i)
        if (matches(i)) return true;
    return false;
}

void DatabaseHandler::ClearEntryGenre(unsigned index, MetadataInfo::GenreFlags genre) {
    DatabaseRecord record = GetRecord(index);
    // Leaves before SetDirty when there is nothing to clear, so the registry is not marked for an
    // unchanged record.
    if (!record.HasGenre(genre)) return;
    record.ClearGenre(genre);
    m_registry->SetDirty();
}

void DatabaseHandler::MarkEntryInvalid(unsigned index) {
    DatabaseRecord record = GetRecord(index);
    if (!record.GetEntry()) return;
    record.SetInvalid();
    m_registry->SetDirty();
}

// Does not mark the registry itself; SetLastPositionInfo calls it and marks both changes together.
void DatabaseHandler::ClearLastRead() {
    unsigned index = 0;
    if (GetLastReadEntryIdx(index)) GetRecord(index).ClearLastReadFlag();
}

void DatabaseHandler::SetLastPositionInfo(unsigned index, const DatabaseEntry::Position& position) {
    DatabaseRecord record = GetRecord(index);
    if (!record.GetEntry()) return;
    // The old mark goes first. The search returns the first marked record, so clearing after the
    // store could hit the new one.
    ClearLastRead();
    record.SetLastPositionInfo(position);
    m_registry->SetDirty();
}

void DatabaseHandler::ClearLastPositionInfo(unsigned index) {
    DatabaseRecord record = GetRecord(index);
    if (!record.GetEntry()) return;
    record.ClearLastPositionInfo();
    m_registry->SetDirty();
}

// The position is meaningful only when the result is true.
bool DatabaseHandler::GetLastPositionInfo(unsigned index, DatabaseEntry::Position& position) const {
    DatabaseRecord record = GetRecord(index);
    return record.GetEntry() && record.GetLastPositionInfo(position);
}

// The qsort order for publishers. A null name compares as an empty text, and at most 164 bytes,
// the size of a metadata field, are compared.
int DatabaseHandler::CompareEntryListById(const void* a, const void* b) {
    const char* nameA = static_cast<const EntryListRecord*>(a)->name;
    const char* nameB = static_cast<const EntryListRecord*>(b)->name;
    return DatabaseRecord::CompareText(nameA ? nameA : "", nameB ? nameB : "",
                                       DatabaseEntry::kMetadataFieldSize);
}

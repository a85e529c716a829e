// DatabaseHandler: queries over the media database records: counts, the type, genre, publisher
// and series lists, the filtered comic list, catalogue searches and reading-status marks.
#pragma once

#include <cstdint>

#include "App/DatabaseRecord.h"
#include "App/DatabaseRegistry.h"
#include "App/MetadataInfo.h"

// Answers queries about the records of one DatabaseRegistry and changes their marks. The handler
// stores just the registry pointer, so Initialise has to supply it before the queries have records
// to work on. List queries write into arrays that the caller provides, while single records come
// back as DatabaseRecord accessors or as indexes.
class DatabaseHandler {
public:
    static constexpr unsigned kMaxTypes = 8;
    // Genre indexes below 54 fit the 64-bit mask in which a record keeps its genres.
    static constexpr unsigned kMaxGenres = 54;
    static constexpr unsigned kMaxListEntries = 1000;

    struct ListRecord {
        uint16_t flag;
        uint16_t count;
    };
    struct SeriesListRecord {
        uint16_t recordIndex;
        uint16_t count;
    };
    // The name is a bare pointer that the struct does not own, so the text behind it must outlive
    // the list.
    struct EntryListRecord {
        const char* name;
        uint32_t count;
    };

    DatabaseHandler() = default;
    // The pointer is borrowed: the registry must outlive the handler's use of it.
    void Initialise(DatabaseRegistry* registry) { m_registry = registry; }
    DatabaseRegistry* GetRegistry() const { return m_registry; }

    // A DatabaseRecord wraps an entry pointer, not a copy of the fields.
    DatabaseRecord GetRecord(unsigned index) const;
    unsigned GetNumValidEntries() const;
    unsigned CountNumberOfOnes(unsigned value) const;
    unsigned GetNumTypes() const;
    unsigned PostGenreCount(unsigned long long genres) const;
    unsigned GetNumGenres(unsigned type) const;
    unsigned GetFilterCounts(unsigned type, unsigned& genres, unsigned& series,
                             unsigned& publishers) const;

    // The array is taken by reference, so an array of another length does not compile.
    unsigned GetTypeList(ListRecord (&list)[kMaxTypes]);
    unsigned GetGenreList(ListRecord (&list)[kMaxGenres], unsigned type);
    unsigned GetPublisherList(EntryListRecord (&list)[kMaxListEntries], unsigned type,
                              unsigned genre);
    unsigned GetSeriesList(SeriesListRecord (&list)[kMaxListEntries], unsigned type, unsigned genre,
                           const char* publisher, bool perLanguage) const;
    unsigned GetList(unsigned short (&list)[kMaxListEntries], unsigned type, unsigned genre,
                     const char* publisher, const char* series, const char* language) const;

    DatabaseRecord FindByCatalogueName(const char* series, unsigned issue, const char* language,
                                       const char* fileName = nullptr);
    bool FindRecordIndex(const char* series, unsigned issue, const char* language, unsigned& index);
    bool GetLastReadEntryIdx(unsigned& index) const;
    DatabaseRecord GetLastReadRecord() const;
    bool HasSameIssueInOtherLanguage(unsigned index) const;

    void ClearEntryGenre(unsigned index, MetadataInfo::GenreFlags genre);
    void MarkEntryInvalid(unsigned index);
    void ClearLastRead();
    void SetLastPositionInfo(unsigned index, const DatabaseEntry::Position& position);
    void ClearLastPositionInfo(unsigned index);
    bool GetLastPositionInfo(unsigned index, DatabaseEntry::Position& position) const;

    // The signature is the one that qsort and bsearch expect.
    static int CompareEntryListById(const void* a, const void* b);

private:
    // Records in use (valid or not); 0 without a registry.
    unsigned Count() const;

    DatabaseRegistry* m_registry = nullptr;
};

// MnbMetadataParser: fills a metadata record from the metadata section of a book container:
// its text units into a locale built on the fly under fixed keys, its covers from the sample
// descriptions.
#pragma once

#include "App/IMetadataInfoParser.h"
#include "App/LanguageHandler.h"
#include "Fs/Streamer.h"
#include "Mp4/MnbAtoms.h"
#include "Mp4/Mp4Parser.h"

class Locale;

class MnbMetadataParser : public IMetadataInfoParser {
public:
    using Unit = MnbMTDTAtom::MetadataUnit;

    MnbMetadataParser(FpXmlParser& parser, char* data, int size);
    // Destroys a locale that was not taken.
    ~MnbMetadataParser() override { DeleteLocale(); }

    bool Parse(MetadataInfo& metadata, Memory::MemoryPool* pool) override;
    // Hands over the locale built by the last successful Parse (null otherwise); the caller
    // gives it to the locale manager.
    Locale* TakeLocale() {
        Locale* locale = m_locale;
        m_locale = nullptr;
        return locale;
    }

    bool ParseTitle(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParseSubTitle(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParsePublishDate(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParseSummary(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParseType(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParseGenre(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParseAgeRating(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParseThumbs(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParseIssueNumber(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParsePublisher(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool ParseCredit(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit,
                     const char* role);

    bool SetupLocale(Memory::MemoryPool* pool);
    void DeleteLocale();
    // The big-endian UTF-16 payload as UTF-8 in `out` (`size` bytes); 0 when it does not
    // convert or a payload over `size` bytes.
    int ExtractString(const Unit& unit, char* out, unsigned int size) const;

private:
    bool Dispatch(MetadataInfo& metadata, Memory::MemoryPool* pool, const Unit& unit);
    bool AddLocaleEntry(const char* key, const char* value);
    struct Span {
        const char* data = nullptr;
        unsigned int size = 0;
    };
    // The payload of a box the parser found; empty when it leaves the block.
    Span Payload(const Mp4Atom& atom) const;

    MemoryStreamer m_streamer;
    Mp4Parser m_mp4;
    Locale* m_locale = nullptr;
    LanguageId m_languageId = LanguageId(0);
    int m_genreNumber = 0;
    int m_creditNumber = 0;
};

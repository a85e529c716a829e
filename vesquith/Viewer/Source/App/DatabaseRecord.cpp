// DatabaseRecord: field writes with their trimming and hashing rules.
#include "App/DatabaseRecord.h"

#include <algorithm>
#include <cstring>

#include "Fp/FwCrc.h"
#include "Fp/String.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void DatabaseRecord::CopyTrimmed(char* field, unsigned capacity, const char* text) {
    if (!text) text = "";
    size_t length = strnlen(text, capacity - 1);
    size_t start = 0;
    while (start < length && IsSpace(text[start])) ++start;
    while (length > start && IsSpace(text[length - 1])) --length;
    std::memmove(field, text + start, length - start);
    std::memset(field + (length - start), 0, capacity - (length - start));
}

int DatabaseRecord::CompareText(const char* a, const char* b, unsigned size) {
    // Zero padding past the longer text makes a prefix differ from the text it begins, and
    // keeps bytes behind a terminator (a field's hash) out of the comparison.
    char paddedA[DatabaseEntry::kMetadataFieldSize + 1] = {};
    char paddedB[DatabaseEntry::kMetadataFieldSize + 1] = {};
    if (size > DatabaseEntry::kMetadataFieldSize) size = DatabaseEntry::kMetadataFieldSize;
    const size_t lengthA = strnlen(a, size), lengthB = strnlen(b, size);
    std::memcpy(paddedA, a, lengthA);
    std::memcpy(paddedB, b, lengthB);
    return Utf8StrNCaseCmp(paddedA, paddedB, int(std::max(lengthA, lengthB) + 1));
}

bool DatabaseRecord::IsPlainFileName(const char* name) {
    if (!*name || std::strcmp(name, ".") == 0 || std::strstr(name, "..")) return false;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

bool DatabaseRecord::GetLastPositionInfo(DatabaseEntry::Position& out) const {
    if (!HasLastPositionInfo()) return false;
    std::memcpy(&out, &m_entry->lastPosition, sizeof out);
    return true;
}

bool DatabaseRecord::CheckNeedUpdate(uint64_t creationTime, uint64_t modificationTime,
                                     uint32_t size) const {
    if (!m_entry) return false;
    return m_entry->creationTime != creationTime || m_entry->modificationTime != modificationTime ||
           m_entry->fileSize != size;
}

void DatabaseRecord::SetFileInfo(const char* name, uint64_t creationTime, uint64_t modificationTime,
                                 uint32_t size) {
    if (!m_entry) return;
    CopyTrimmed(m_entry->fileName, sizeof m_entry->fileName, name);
    m_entry->creationTime = creationTime;
    m_entry->modificationTime = modificationTime;
    m_entry->fileSize = size;
}

void DatabaseRecord::SetArchiveInfo(const ArchiveInfo& info) {
    if (m_entry) std::memcpy(&m_entry->archiveInfo, &info, sizeof info);
}

void DatabaseRecord::SetEntryMetadata(char* field, const char* text) {
    CopyTrimmed(field, DatabaseEntry::kMetadataFieldSize, text);
    const size_t length = strnlen(field, DatabaseEntry::kMetadataFieldSize);
    if (length + 1 < DatabaseEntry::kMetadataHashOffset) {
        const uint32_t hash = FwHashedString(field).GetHash();
        std::memcpy(field + DatabaseEntry::kMetadataHashOffset, &hash, sizeof hash);
    }
}

bool DatabaseRecord::IsSameEntryMetadata(const char* a, const char* b) {
    constexpr unsigned kLast = DatabaseEntry::kMetadataFieldSize - 1;
    if (a[kLast] != 0 && b[kLast] != 0)
        return std::memcmp(a + DatabaseEntry::kMetadataHashOffset,
                           b + DatabaseEntry::kMetadataHashOffset, 4) == 0;
    return CompareText(a, b, DatabaseEntry::kMetadataFieldSize) == 0;
}

void DatabaseRecord::SetSeriesName(const char* text) {
    if (m_entry) SetEntryMetadata(m_entry->series, text);
}

void DatabaseRecord::SetPublisherName(const char* text) {
    if (m_entry) SetEntryMetadata(m_entry->publisher, text);
}

void DatabaseRecord::SetIssueNum(int issue) {
    if (m_entry) m_entry->issue = uint16_t(unsigned(issue) & 0xFFFF);
}

void DatabaseRecord::SetLanguage(const char* language) {
    if (m_entry) CopyTrimmed(m_entry->language, sizeof m_entry->language, language);
}

void DatabaseRecord::SetAgeRating(unsigned age) {
    if (m_entry) m_entry->ageRating = uint8_t(age & 0xFF);
}

void DatabaseRecord::SetType(MetadataInfo::TypeFlags type) {
    if (m_entry) m_entry->type = type;
}

void DatabaseRecord::SetType(const char* tag) {
    SetType(MetadataInfo::TypeFlags(MetadataInfo::GetTypeFlagByTag(tag)));
}

void DatabaseRecord::AddGenre(MetadataInfo::GenreFlags genre) {
    if (m_entry) m_entry->genres |= ConvertGenreFlagToDbFormat(genre);
}

void DatabaseRecord::AddGenre(const char* tag) {
    AddGenre(MetadataInfo::GenreFlags(MetadataInfo::GetGenreFlagByTag(tag)));
}

void DatabaseRecord::ClearGenre(MetadataInfo::GenreFlags genre) {
    if (m_entry) m_entry->genres &= ~ConvertGenreFlagToDbFormat(genre);
}

void DatabaseRecord::ClearGenre(const char* tag) {
    ClearGenre(MetadataInfo::GenreFlags(MetadataInfo::GetGenreFlagByTag(tag)));
}

void DatabaseRecord::SetGenres(uint64_t genres) {
    if (m_entry) m_entry->genres = genres;
}

void DatabaseRecord::SetLastPositionInfo(const DatabaseEntry::Position& position) {
    if (!m_entry) return;
    std::memcpy(&m_entry->lastPosition, &position, sizeof position);
    SetFlag(DatabaseEntry::kFlagHasLastPosition | DatabaseEntry::kFlagLastRead);
}

void DatabaseRecord::ClearLastReadFlag() {
    if (m_entry) ClearFlag(DatabaseEntry::kFlagLastRead);
}

void DatabaseRecord::ClearLastPositionInfo() {
    if (!m_entry) return;
    std::memset(&m_entry->lastPosition, 0, sizeof m_entry->lastPosition);
    ClearFlag(DatabaseEntry::kFlagHasLastPosition | DatabaseEntry::kFlagLastRead);
}

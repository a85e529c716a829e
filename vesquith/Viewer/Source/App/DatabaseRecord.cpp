// DatabaseRecord: field writes with their trimming and hashing rules.
#include "App/DatabaseRecord.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Fp/FwCrc.h"
#include "Fp/String.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A text of `length` bytes read as if zero bytes followed it.
struct PaddedText {
    char At(size_t i) const { return i < length ? text[i] : '\0'; }
    bool IsAscii() const {
        for (size_t i = 0; i < length; ++i)
            if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
        return true;
    }
    const char* text;
    size_t length;
};

// A character's place in the case-blind order: letters as capitals, other printable characters
// as themselves, spaces and control characters as 0.
int AsciiValue(char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    return c >= 0x21 && c <= 0x7E ? c : 0;
}

bool IsDigitValue(int value) {
    return value >= '0' && value <= '9';
}

// A run of digits as one number, saturated at INT_MAX.
int ReadNumber(const PaddedText& text, size_t n, size_t& at) {
    int value = 0;
    for (; at < n && IsDigitValue(text.At(at)); ++at) {
        const int digit = text.At(at) - '0';
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return value;
}

// Utf8StrNCaseCmp over n bytes of ASCII texts, without its per-character decoding: the same
// answers, numbers compared whole.
int CompareAscii(const PaddedText& a, const PaddedText& b, size_t n) {
    size_t i = 0, j = 0;
    while (i < n && j < n) {
        int va = AsciiValue(a.At(i)), vb = AsciiValue(b.At(j));
        if (IsDigitValue(va) && IsDigitValue(vb)) {
            va = ReadNumber(a, n, i);
            vb = ReadNumber(b, n, j);
        } else {
            ++i;
            ++j;
        }
        if (va != vb) return va < vb ? -1 : 1;
    }
    return 0;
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
    // The comparison runs over the texts zero-padded one byte past the longer one: a prefix then
    // differs from the text it begins, and bytes behind a terminator (a field's hash) stay out.
    if (size > DatabaseEntry::kMetadataFieldSize) size = DatabaseEntry::kMetadataFieldSize;
    const size_t lengthA = strnlen(a, size), lengthB = strnlen(b, size);
    // Equal ASCII bytes compare equal one by one, so a common ASCII prefix (long in file names
    // and series of one library) is skipped, except a run of digits at its end, which the
    // comparison reads as one number with the digits after it.
    size_t skip = 0;
    const size_t shorter = std::min(lengthA, lengthB);
    while (skip < shorter && a[skip] == b[skip] && static_cast<unsigned char>(a[skip]) < 0x80)
        ++skip;
    while (skip > 0 && a[skip - 1] >= '0' && a[skip - 1] <= '9') --skip;
    const size_t n = std::max(lengthA, lengthB) + 1 - skip;
    const PaddedText restA{a + skip, lengthA - skip}, restB{b + skip, lengthB - skip};
    if (restA.IsAscii() && restB.IsAscii()) return CompareAscii(restA, restB, n);
    char paddedA[DatabaseEntry::kMetadataFieldSize + 1] = {};
    char paddedB[DatabaseEntry::kMetadataFieldSize + 1] = {};
    std::memcpy(paddedA, restA.text, restA.length);
    std::memcpy(paddedB, restB.text, restB.length);
    return Utf8StrNCaseCmp(paddedA, paddedB, int(n));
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

// The creation time is left out: a copy of the folder (a backup restored) gives every file a
// new one, and an archive of the same name, size and modification time is the same archive.
bool DatabaseRecord::CheckNeedUpdate(uint64_t /*creationTime*/, uint64_t modificationTime,
                                     uint32_t size) const {
    if (!m_entry) return false;
    return m_entry->modificationTime != modificationTime || m_entry->fileSize != size;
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

// MnbFileInfo and MnbParser: where the sections of a book container lie (profile, metadata,
// covers, the comic format's private section, content), found by a forward walk of its boxes.
#pragma once

#include <cstdint>

#include "Mp4/Mp4Parser.h"

class MnbFileInfo {
public:
    MnbFileInfo() { Reset(); }
    void Reset();
    void SetMetadataSize(unsigned int size, unsigned int offset) { Set(kMetadata, size, offset); }
    void SetCoversSize(unsigned int size, unsigned int offset) { Set(kCovers, size, offset); }
    void SetPrivateSectionSize(unsigned int size, unsigned int offset) {
        Set(kPrivate, size, offset);
    }
    void SetContentSize(unsigned int size, unsigned int offset) { Set(kContent, size, offset); }
    void SetFormat(int format) { m_format = format; }
    void SetValid(bool valid) { m_valid = valid; }
    bool IsValid() const { return m_valid; }
    int GetFormat() const { return m_format; }

    // 0 until a parse succeeded; the comic format's metadata and covers are its private section.
    unsigned int GetSizeOfMetadata() const { return Size(Described(kMetadata)); }
    unsigned int GetSizeOfCovers() const { return Size(Described(kCovers)); }
    unsigned int GetSizeOfPrivateSection() const { return Size(kPrivate); }
    unsigned int GetSizeOfContent() const { return Size(kContent); }
    unsigned int GetOffsetToMetadata() const { return Offset(Described(kMetadata)); }
    unsigned int GetOffsetToCovers() const { return Offset(Described(kCovers)); }
    unsigned int GetOffsetToPrivateSection() const { return Offset(kPrivate); }
    unsigned int GetOffsetToContent() const { return Offset(kContent); }

private:
    enum Section { kMetadata, kCovers, kPrivate, kContent, kSections };
    void Set(Section section, unsigned int size, unsigned int offset) {
        m_sizes[section] = size;
        m_offsets[section] = offset;
    }
    Section Described(Section section) const { return m_format == 1 ? kPrivate : section; }
    unsigned int Size(Section section) const { return m_valid ? m_sizes[section] : 0; }
    unsigned int Offset(Section section) const { return m_valid ? m_offsets[section] : 0; }

    bool m_valid;
    int m_format;
    uint32_t m_sizes[kSections];
    uint32_t m_offsets[kSections];
};

// The boxes a book container enters besides the default ones, matched on four type bytes.
extern Mp4AtomList::BoxTypeInfo const kMnbBoxTypes[3];

// Extended types of the container's sections.
namespace MnbBoxType {
extern char const kProfile[16];
extern char const kMetadata[16];
extern char const kCovers[16];
extern char const kPrivate[16];
}  // namespace MnbBoxType

class MnbParser : public Mp4Parser {
public:
    MnbParser();
    ~MnbParser() = default;
    void SetStreamer(IStreamer* streamer) { Mp4Parser::SetStreamer(streamer); }
    void Reset() { ResetStreamer(); }

    // Each step searches forward from where the last one left the walk; the parse stops at the
    // first failure, keeping the sections found before it.
    bool Parse(MnbFileInfo& info);
    bool ValidateFileType();
    bool ExtractProfile(MnbFileInfo& info);
    bool FindOffsetToMetadata(MnbFileInfo& info);
    bool FindOffsetToCovers(MnbFileInfo& info);
    bool FindOffsetToPrivateSection(MnbFileInfo& info);
    bool FindOffsetToContent(MnbFileInfo& info);

private:
    static constexpr unsigned kScratchSize = 64;
    // The payload whole into the scratch buffer; false when it does not fit or cannot be read.
    bool ReadSmallPayload(Mp4Atom const& atom, char (&scratch)[kScratchSize]);

    Mp4AtomList m_boxes;
};

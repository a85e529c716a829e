// The book container's parse: file type, profile, then the sections in file order.
#include "Mp4/MnbParser.h"

#include <cstring>

#include "Fs/Streamer.h"
#include "Mp4/MnbAtoms.h"

// Locates the sections of a book container in a single forward walk. Parse rewinds the stream,
// checks the brands, reads the book format from the profile box, then stores the size and offset
// of each section in a MnbFileInfo. The steps share one walk position, held in Mp4Parser, so they
// must run in file order: a search passes over boxes that do not match and never turns back. A
// step that enters a box leaves it again, so the next search goes on at the outer level.
Mp4AtomList::BoxTypeInfo const kMnbBoxTypes[3] = {{"USMT", 4, 0}, {"PROF", 4, 8}, {"MTSM", 4, 0}};

namespace MnbBoxType {
// The name fills the array with no terminator and holds no zero byte, so FindNextAtom sees 16
// characters and compares the whole type.
char const kProfile[16] = {'P',    'R',    'O',    'F',    '\x21', '\xD2', '\x4F', '\xCE',
                           '\xBB', '\x88', '\x69', '\x5C', '\xFA', '\xC9', '\xC7', '\x40'};
char const kMetadata[16] = {'U',    'S',    'M',    'T',    '\x21', '\xD2', '\x4F', '\xCE',
                            '\xBB', '\x88', '\x69', '\x5C', '\xFA', '\xC9', '\xC7', '\x40'};
char const kCovers[16] = {'M',    'T',    'S',    'D',    '\x21', '\xD2', '\x4F', '\xCE',
                          '\xBB', '\x88', '\x69', '\x5C', '\xFA', '\xC9', '\xC7', '\x40'};
char const kPrivate[16] = {'\x50', '\x8E', '\x0C', '\xF1', '\x21', '\x86', '\x4C', '\xCF',
                           '\xAA', '\xB2', '\x63', '\x44', '\xD2', '\x49', '\x80', '\x06'};
}  // namespace MnbBoxType

namespace {

// A brand as the ftyp view compares it: its four bytes as they lie in the file.
unsigned int Brand(char const* tag) {
    unsigned int brand;
    std::memcpy(&brand, tag, 4);
    return brand;
}

unsigned int DataSize(Mp4Atom const& atom) {
    return unsigned(atom.GetDataSize());
}
// A box at 100 with a 32-bit size and an extended type has a 24-byte header, so its payload starts
// at 124.
unsigned int PayloadOffset(Mp4Atom const& atom) {
    return atom.GetFilePos() + atom.GetHeaderSize();
}

}  // namespace

void MnbFileInfo::Reset() {
    m_valid = false;
    m_format = 3;
    for (int i = 0; i < kSections; ++i) m_sizes[i] = m_offsets[i] = 0;
}

MnbParser::MnbParser() : m_boxes(kMnbBoxTypes, 3) {
    // The base keeps only a pointer; m_boxes is a member and so lives as long as the parser that
    // uses it.
    SetUserAtomList(&m_boxes);
}

bool MnbParser::ReadSmallPayload(Mp4Atom const& atom, char (&scratch)[kScratchSize]) {
    bool truncated = false;
    // The size test comes first, so a 65-byte payload is refused without a read.
    return atom.GetDataSize() <= kScratchSize &&
           GetAtomData(atom, scratch, kScratchSize, truncated, 0) && !truncated;
}

bool MnbParser::ValidateFileType() {
    Mp4Atom atom;
    char scratch[kScratchSize];
    if (!FindNextAtom("ftyp", atom) || !ReadSmallPayload(atom, scratch)) return false;
    Mp4FtypAtom ftyp(scratch, DataSize(atom));
    const unsigned int tyrv = Brand("TYRV"), isom = Brand("isom");
    // Passing takes at least 16 payload bytes: 8 before the compatible brands, then two brands of
    // 4.
    return ftyp.HasMajorBrand(&tyrv) && ftyp.HasCompatibleBrand(&tyrv) &&
           ftyp.HasCompatibleBrand(&isom);
}

bool MnbParser::ExtractProfile(MnbFileInfo& info) {
    Mp4Atom atom;
    char scratch[kScratchSize];
    // IntoAtom adds the 8 bytes listed for PROF in kMnbBoxTypes, so the search for BPRF starts
    // past them.
    if (!FindNextAtom(MnbBoxType::kProfile, atom) || !IntoAtom(0)) return false;
    const bool read = FindNextAtom("BPRF", atom) && ReadSmallPayload(atom, scratch);
    if (read) info.SetFormat(MnbBPRFAtom(scratch, DataSize(atom)).GetBookFormat());
    // Runs whether or not the read worked; otherwise the next search would stay inside the profile
    // box.
    OutOfAtom();
    return read && info.GetFormat() != MnbBPRFAtom::kNotABook;
}

bool MnbParser::FindOffsetToMetadata(MnbFileInfo& info) {
    Mp4Atom atom;
    if (!FindNextAtom("moov", atom) || !IntoAtom(0)) return false;
    const bool found = FindNextAtom(MnbBoxType::kMetadata, atom);
    if (found) info.SetMetadataSize(DataSize(atom), PayloadOffset(atom));
    OutOfAtom();
    return found;
}

bool MnbParser::FindOffsetToCovers(MnbFileInfo& info) {
    Mp4Atom atom;
    if (!FindNextAtom(MnbBoxType::kCovers, atom)) return false;
    // The covers' sample offsets count from the box's first byte, so the section starts there.
    info.SetCoversSize(DataSize(atom), atom.GetFilePos());
    return true;
}

bool MnbParser::FindOffsetToPrivateSection(MnbFileInfo& info) {
    Mp4Atom atom;
    if (!FindNextAtom(MnbBoxType::kPrivate, atom)) return false;
    info.SetPrivateSectionSize(DataSize(atom), PayloadOffset(atom));
    return true;
}

bool MnbParser::FindOffsetToContent(MnbFileInfo& info) {
    Mp4Atom atom;
    if (!FindNextAtom("mdat", atom)) return false;
    info.SetContentSize(DataSize(atom), PayloadOffset(atom));
    return true;
}

bool MnbParser::Parse(MnbFileInfo& info) {
    info.SetValid(false);
    if (!GetStreamer()) return false;
    // Clears the levels as well as rewinding, so a parse can follow an earlier one that stopped
    // midway.
    ResetStreamer();
    // The && chain fixes the order: the comic test needs the format that ExtractProfile has just
    // stored.
    const bool parsed =
        ValidateFileType() && ExtractProfile(info) && FindOffsetToMetadata(info) &&
        FindOffsetToCovers(info) &&
        (info.GetFormat() != MnbBPRFAtom::kComic || FindOffsetToPrivateSection(info)) &&
        FindOffsetToContent(info);
    info.SetValid(parsed);
    return parsed;
}

// The box walker: headers of every form, levels entered and left, payload reads.
#include "Mp4/Mp4Parser.h"

#include <cstring>

#include "Fs/Streamer.h"
#include "Mp4/Mp4Atoms.h"

using mp4_detail::Be32;

// Walks box headers one level at a time and reads payloads on request. GetNextAtom reads the
// header after the current box and records it in the stack slot of the current level; IntoAtom
// opens a level for the children, and OutOfAtom returns to the box that was entered. While a level
// has a current box, the next position comes from that box, so payload reads may move the stream
// freely. On a fresh level it comes from the stream itself, so nothing may move the stream between
// entering a box and reading its first child.
Mp4AtomList::BoxTypeInfo const kDefaultMp4BoxTypes[13] = {
    {"moov", 4, 0}, {"trak", 4, 0}, {"edts", 4, 0}, {"mdia", 4, 0}, {"minf", 4, 0},
    {"dinf", 4, 0}, {"stbl", 4, 0}, {"mvex", 4, 0}, {"moof", 4, 0}, {"traf", 4, 0},
    {"mfra", 4, 0}, {"udta", 4, 0}, {"meta", 4, 4}};

void Mp4Atom::Reset() {
    std::memset(m_type, 0, sizeof(m_type));
    m_extended = false;
    m_large = false;
    m_totalSize = 0;
    m_filePos = 0;
}

// The type given needs no terminator; one is added here at index 4 or 16 because FindNextAtom
// compares short names with strcmp.
void Mp4Atom::SetType(char const* type, bool extended) {
    const unsigned length = extended ? 16 : 4;
    std::memcpy(m_type, type, length);
    m_type[length] = '\0';
    m_extended = extended;
}

// Four bytes decide, so an extended type matches by its first four. On a miss childOffset is left
// as it was.
bool Mp4AtomList::CheckValidAtom(Mp4Atom const& atom, unsigned int& childOffset) const {
    for (unsigned i = 0; i < m_count; ++i)
        if (std::memcmp(atom.GetType(), m_infos[i].type, 4) == 0) {
            childOffset = m_infos[i].childOffset;
            return true;
        }
    return false;
}

Mp4Parser::Mp4Parser() : m_default(kDefaultMp4BoxTypes, 13) {}

// Does not move the stream: the next GetNextAtom starts wherever it stands. ResetStreamer also
// goes back to byte 0.
void Mp4Parser::Reset() {
    for (Mp4Atom& atom : m_stack) atom.Reset();
    m_top = -1;
    m_hasCurrent = false;
}

void Mp4Parser::ResetStreamer() {
    if (m_streamer && m_streamer->IsOpen()) m_streamer->Seek(0, IStreamer::kSeekBegin);
    Reset();
}

// A short read counts as a failure, so a header cut off by the end of the file is never used.
bool Mp4Parser::ReadExact(void* buffer, int count) {
    return m_streamer->Read(buffer, count) == count;
}

unsigned long long Mp4Parser::StreamSize() const {
    return m_streamer->GetFileSize();
}

bool Mp4Parser::GetNextAtom(Mp4Atom& out) {
    if (!m_streamer || !m_streamer->IsOpen()) return false;
    // After a box comes the next; a fresh level starts where entering it left the stream.
    long long start =
        m_hasCurrent
            ? (long long)uint32_t(m_stack[m_top].GetFilePos() + m_stack[m_top].GetTotalSize())
            : (long long)m_streamer->Tell();
    if (start < 0) return false;
    // At level 0 the file's end is the limit; deeper, the end of the entered box is. With a parent
    // at 100 of 50 bytes, a start of 150 ends the level.
    unsigned long long parentEnd = StreamSize();
    if (m_top > 0) {
        Mp4Atom const& parent = m_stack[m_top - 1];
        parentEnd = parent.GetFilePos() + parent.GetTotalSize();
        if (parentEnd <= (unsigned long long)start) return false;
    }
    // The streamer seeks with an int, so a box that starts beyond 0x7FFFFFFF cannot be reached.
    if (start > 0x7FFFFFFF || m_streamer->Seek(int(start), IStreamer::kSeekBegin) != int(start))
        return false;
    unsigned char header[16];
    if (!ReadExact(header, 8)) return false;
    const uint32_t position = uint32_t(start);
    unsigned long long total = Be32(header);
    const bool large = total == 1;
    // A size field of 1 announces a 64-bit size. It lies before the extended type, so it has to be
    // read first.
    if (large) {
        unsigned char wide[8];
        if (!ReadExact(wide, 8)) return false;
        total = (unsigned long long)Be32(wide) << 32 | Be32(wide + 4);
    }
    Mp4Atom atom;
    const bool extended = std::memcmp(header + 4, "uuid", 4) == 0;
    if (extended) {
        char type[16];
        if (!ReadExact(type, 16)) return false;
        atom.SetType(type, true);
    } else {
        atom.SetType(reinterpret_cast<char const*>(header + 4), false);
    }
    // Size 0 means that the box runs to the end of the file; inside a parent that ends earlier,
    // the next test refuses it.
    if (total == 0) total = StreamSize() - position;
    // Compared as room left, so a 64-bit size near the top cannot wrap past the end.
    if (total > StreamSize() - position || total > parentEnd - position) return false;
    atom.SetData(total, large);
    atom.SetFilePos(position);
    if (m_top < 0) m_top = 0;
    m_stack[m_top] = atom;
    m_hasCurrent = true;
    // A smaller total would make GetDataSize wrap: an extended box needs at least 24 bytes.
    if (total < atom.GetHeaderSize()) return false;
    out = atom;
    return true;
}

// A failed search uses up the rest of the level, and the end of the level looks the same as a read
// error. To search again, go back with SetCurrentAtom or start over.
bool Mp4Parser::FindNextAtom(char const* type, Mp4Atom& out) {
    if (!type) return false;
    Mp4Atom atom;
    while (GetNextAtom(atom)) {
        // An extended type is compared on 16 bytes only when the name given has 16 bytes, so a
        // short name is never read past its end.
        const bool match = atom.IsExtendedType() && strnlen(type, 16) == 16
                               ? std::memcmp(atom.GetType(), type, 16) == 0
                               : std::strcmp(atom.GetType(), type) == 0;
        if (match) {
            out = atom;
            return true;
        }
    }
    return false;
}

bool Mp4Parser::CheckAtomHasChild(Mp4Atom const& atom, unsigned int& childOffset) const {
    return m_default.CheckValidAtom(atom, childOffset) ||
           (m_user && m_user->CheckValidAtom(atom, childOffset));
}

bool Mp4Parser::IntoAtom(unsigned int extra) {
    // The children need a slot of their own, so the deepest level a box can be entered from is 6,
    // which puts them in slot 7.
    if (!m_hasCurrent || m_top < 0 || m_top > kLevels - 2) return false;
    Mp4Atom const& atom = m_stack[m_top];
    unsigned int childOffset = 0;
    if (!CheckAtomHasChild(atom, childOffset)) return false;
    // For a meta box at 100 with an 8-byte header and extra 0, the children start at 100 + 8 + 4 =
    // 112.
    const unsigned long long target =
        (unsigned long long)atom.GetFilePos() + atom.GetHeaderSize() + childOffset + extra;
    if (target > 0x7FFFFFFF || m_streamer->Seek(int(target), IStreamer::kSeekBegin) != int(target))
        return false;
    // The level changes only after the seek succeeded, so a failure keeps the current box and the
    // walk can go on after it.
    ++m_top;
    m_stack[m_top].Reset();
    m_hasCurrent = false;
    return true;
}

bool Mp4Parser::OutOfAtom() {
    // Level 0 cannot be left this way; PopAtom can go down to -1, the state before the first box.
    if (m_top <= 0) return false;
    return PopAtom();
}

// Opens a level without a seek or a check of the box type; its first box is read from where the
// stream stands.
bool Mp4Parser::PushAtom() {
    if (m_top > kLevels - 2) return false;
    ++m_top;
    m_stack[m_top].Reset();
    m_hasCurrent = false;
    return true;
}

bool Mp4Parser::PopAtom() {
    if (m_top < 0) return false;
    m_stack[m_top].Reset();
    --m_top;
    // The box below becomes current again, so the next GetNextAtom starts at its end.
    m_hasCurrent = m_top >= 0;
    return true;
}

bool Mp4Parser::SetCurrentAtom(Mp4Atom const& atom) {
    if (atom.IsEmpty() || !m_streamer) return false;
    const unsigned long long begin = atom.GetFilePos(), end = begin + atom.GetTotalSize();
    int level = -1;
    // The box belongs to the level inside the deepest entered box that holds it.
    for (int i = m_top - 1; i >= 0 && level < 0; --i) {
        Mp4Atom const& parent = m_stack[i];
        // With entered boxes at 0 to 1000 and 100 to 400, a box at 450 to 500 fits only the outer
        // one and goes to level 1.
        if (begin >= parent.GetFilePos() && end <= parent.GetFilePos() + parent.GetTotalSize())
            level = i + 1;
    }
    if (level < 0 && end <= StreamSize()) level = 0;
    // Nothing has changed up to here, so a refused box leaves the walk as it was.
    if (level < 0) return false;
    while (m_top > level) PopAtom();
    if (m_top < 0) m_top = 0;
    m_stack[m_top] = atom;
    m_hasCurrent = true;
    return true;
}

bool Mp4Parser::GetAtomData(Mp4Atom const& atom, void* buffer, unsigned int size, bool& truncated,
                            unsigned int skip) {
    truncated = false;
    if (!m_streamer || !buffer || atom.GetTotalSize() < atom.GetHeaderSize()) return false;
    const unsigned long long data = atom.GetDataSize();
    const unsigned long long remaining = skip < data ? data - skip : 0;
    // Truncation is not a failure: 100 data bytes with skip 30 and size 64 leave 70, so 64 are
    // read and the flag is set. A skip past the end reads nothing and still succeeds.
    truncated = remaining > size;
    const unsigned long long at =
        (unsigned long long)atom.GetFilePos() + atom.GetHeaderSize() + skip;
    if (at > 0x7FFFFFFF || m_streamer->Seek(int(at), IStreamer::kSeekBegin) != int(at))
        return false;
    const unsigned count = unsigned(remaining < size ? remaining : size);
    return count == 0 || ReadExact(buffer, int(count));
}

bool Mp4Parser::GetCurrentAtomData(void* buffer, unsigned int size, bool& truncated,
                                   unsigned int skip) {
    if (!buffer || !m_hasCurrent) return false;
    return GetAtomData(m_stack[m_top], buffer, size, truncated, skip);
}

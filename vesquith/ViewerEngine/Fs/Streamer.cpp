// Streamers: file streams through the file-system wrapper, memory streams over a caller's block.
#include "Fs/Streamer.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Os/Fs.h"

// Measures by seeking to the end and back. The result reports the return to the old position; a
// failed seek to the end shows up as size 0.
bool IStreamer::RetrieveFileSize() {
    const int position = Tell();
    const int end = Seek(0, kSeekEnd);
    m_fileSize = end < 0 ? 0 : unsigned(end);
    return Seek(position, kSeekBegin) == position;
}

// Bit 1 overrides all the others. Flags 10 give write, create, exclusive and truncate; flags 6
// give write, create and read-write, without truncating.
int IStreamer::ConvertOpenFlags(int flags) const {
    if (flags & 1) return Fs::kRead;
    int base = Fs::kWrite;
    if (flags & 2) base |= Fs::kCreate;
    if (flags & 8) base |= Fs::kExclusive;
    return base | (flags & 4 ? Fs::kReadWrite : Fs::kTruncate);
}

// The stream's own mode numbers differ from the wrapper's (begin is 0 here and 1 there), so a mode
// must pass through here before it reaches Fs::Seek.
int IStreamer::ConvertSeekFlags(SeekMode mode) const {
    switch (mode) {
        case kSeekBegin:
            return 1;
        case kSeekCurrent:
            return Fs::kFromCurrent;
        case kSeekEnd:
            return Fs::kFromEnd;
        default:
            return 0;
    }
}

// The base destructor closes nothing, so the handle has to be released here.
FsStreamer::~FsStreamer() {
    Close();
}

bool FsStreamer::Open(FileServerStack::FileServerType type, char const* path, int flags,
                      int* size) {
    std::vector<char> fullPath(FileServerStack::GetFullPathLength(type, path) + 1);
    // Cleared first, so a failed open reports size 0.
    m_fileSize = 0;
    m_fileHandle = FileServerStack::GetFullPath(fullPath.data(), type, path)
                       ? Fs::Open(fullPath.data(), unsigned(ConvertOpenFlags(flags)))
                       : -1;
    if (IsOpen()) RetrieveFileSize();
    if (size) *size = int(m_fileSize);
    return IsOpen();
}

void FsStreamer::Close() {
    if (IsOpen()) Fs::Close(m_fileHandle);
    // Marks the stream closed, which makes a second Close, or the destructor after it, do nothing.
    m_fileHandle = -1;
}

int FsStreamer::Seek(int offset, SeekMode mode) {
    unsigned position = 0;
    return Fs::Seek(m_fileHandle, offset, unsigned(ConvertSeekFlags(mode)), position)
               ? int(position)
               : -1;
}

int FsStreamer::Read(void* buffer, int count) {
    // Checked before the cast, which would turn -1 into 4294967295.
    if (count < 0) return 0;
    unsigned read = 0;
    return Fs::Read(m_fileHandle, buffer, unsigned(count), read) ? int(read) : -1;
}

int FsStreamer::Write(void const* buffer, int count) {
    if (count < 0) return 0;
    unsigned written = 0;
    return Fs::Write(m_fileHandle, buffer, unsigned(count), written) ? int(written) : -1;
}

// Keeps the caller's pointer without copying, so the block must stay alive until Close, which
// forgets it but does not free it.
bool MemoryStreamer::Open(char* buffer, unsigned int size) {
    m_buffer = buffer;
    m_fileSize = size;
    m_position = 0;
    return true;
}

void MemoryStreamer::Reset() {
    IStreamer::Reset();
    m_buffer = nullptr;
    m_position = 0;
}

// The new position is stored even when the result is -1. With size 10, Seek(10, kSeekBegin)
// returns -1 and leaves the position at 10, where reads give 0 bytes and a relative seek continues
// from 10. Seek(3, kSeekEnd) gives 6.
int MemoryStreamer::Seek(int offset, SeekMode mode) {
    // Positions are computed wide so that no offset can overflow them.
    long long position = m_position;
    switch (mode) {
        case kSeekBegin:
            position = offset;
            break;
        case kSeekCurrent:
            position = (long long)m_position + offset;
            break;
        case kSeekEnd:
            position = (long long)m_fileSize - offset - 1;
            break;
        default:
            break;
    }
    if (position < INT32_MIN) position = INT32_MIN;
    if (position > INT32_MAX) position = INT32_MAX;
    m_position = int(position);
    return m_position >= 0 && (long long)m_position < (long long)m_fileSize ? m_position : -1;
}

// Clips a request to the block: size 10, position 8 and count 5 give 2. The comparisons are
// widened because m_fileSize is unsigned and the position may be negative.
int MemoryStreamer::Transfer(int count) {
    if (!m_buffer || count <= 0 || m_position < 0 || (long long)m_position >= (long long)m_fileSize)
        return 0;
    const long long left = (long long)m_fileSize - m_position;
    return int(count < left ? count : left);
}

int MemoryStreamer::Read(void* buffer, int count) {
    const int n = Transfer(count);
    if (n) std::memcpy(buffer, m_buffer + m_position, size_t(n));
    m_position += n;
    return n;
}

// Clipped like a read, so writing never grows the block; at its end the result is 0, not -1.
int MemoryStreamer::Write(void const* buffer, int count) {
    const int n = Transfer(count);
    if (n) std::memcpy(m_buffer + m_position, buffer, size_t(n));
    m_position += n;
    return n;
}

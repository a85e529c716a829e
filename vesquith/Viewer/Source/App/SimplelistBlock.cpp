// SimplelistBlock: little-endian fields; the block files live on the current file server.
#include "App/SimplelistBlock.h"

#include <cstdio>
#include <cstring>

#include "Fs/FileManager.h"
#include "Fs/Streamer.h"

namespace {

// Keeps a list of entries in one fixed-size block of bytes that is loaded and saved whole. The
// block starts with a count of the bytes in use, and entries follow the header one after another,
// each a length, its data and a zero byte. Append adds in memory and moves the count on; nothing
// reaches the file until Save. Load and Save build the same path from folder, kind and index, and
// both answer 0 on failure.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Lowest byte first whatever the machine's own order: 300 is stored as 2C 01 00 00.
void WriteU32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

}  // namespace

bool SimplelistBlock::MakePath(char (&out)[kPathSize], const char* folder, const char* kind,
                               int index) {
    const int length =
        std::snprintf(out, sizeof out, RepositoryCommon::kListPathnameFormat, folder ? folder : "",
                      RepositoryCommon::kRepositoryIndexSubPath, index, kind ? kind : "");
    // snprintf returns the length the full path would have had, so a result equal to the buffer
    // size or above means it was cut off. Such a path is refused, as it could name another file.
    return length > 0 && unsigned(length) < sizeof out;
}

void SimplelistBlock::Clear() {
    // Zeroes the used count too, which makes the block an empty list.
    std::memset(m_bytes, 0, sizeof m_bytes);
}

uint32_t SimplelistBlock::GetUsed() const {
    return ReadU32(m_bytes);
}

void SimplelistBlock::SetUsed(uint32_t used) {
    WriteU32(m_bytes, used);
}

// Returns the size of the file, which can exceed the block that was read. A short read gives 0 but
// may already have overwritten bytes here, so the old content is not to be relied on after a
// failure.
unsigned SimplelistBlock::Load(const char* folder, const char* kind, int index) {
    char path[kPathSize];
    FileManager* files = FileManager::ms_pSingleton;
    unsigned size = 0;
    if (!files || !MakePath(path, folder, kind, index) || !files->GetFileSize(path, &size))
        return 0;
    FsStreamer file;
    if (!file.Open(FileManager::Current(), path, 1, nullptr)) return 0;
    // A short file is damaged: its used count could point past what was read.
    const bool whole = file.Read(m_bytes, int(kBlockSize)) == int(kBlockSize);
    file.Close();
    return whole ? size : 0;
}

unsigned SimplelistBlock::Save(const char* folder, const char* kind, int index) const {
    char path[kPathSize];
    if (!MakePath(path, folder, kind, index)) return 0;
    FsStreamer file;
    if (!file.Open(FileManager::Current(), path, 2, nullptr)) return 0;
    const int written = file.Write(m_bytes, int(kBlockSize));
    file.Close();
    // This is the count actually written, so a partial write shows as a value below kBlockSize.
    return written > 0 ? unsigned(written) : 0;
}

void SimplelistBlock::Append(const void* data, int length) {
    // The used count leaves out the header. It is compared with kMaxUsed before the subtraction,
    // which could otherwise wrap around to a huge amount of room.
    const uint32_t used = GetUsed();
    // The caller checked the room; an entry that does not fit is not written at all.
    if (length < 0 || used > kMaxUsed ||
        unsigned(length) + RepositoryCommon::ms_s32Size + RepositoryCommon::ms_u8Size >
            kMaxUsed - used)
        return;
    uint8_t* at = m_bytes + kHeaderSize + used;
    WriteU32(at, uint32_t(length));
    std::memcpy(at + RepositoryCommon::ms_s32Size, data, unsigned(length));
    at[RepositoryCommon::ms_s32Size + length] = 0;
    // The count moves on last, past length field, data and zero byte. With field sizes of 4 and 1,
    // appending 10 bytes to an empty block makes it 15.
    SetUsed(used + uint32_t(length) + RepositoryCommon::ms_s32Size + RepositoryCommon::ms_u8Size);
}

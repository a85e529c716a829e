// Reading a stored file of a registered archive through the archive's own streamer.
#include "Archive/SyncLodexStreamer.h"

#include "Archive/ArchiveManager.h"
#include "Archive/Lodex.h"

// Presents one file of a registered archive as a stream of its own. Open finds the entry through
// the archive id, which has to be set beforehand, and keeps the offsets that turn a file position
// into one on the archive's streamer. Seek and Read borrow that shared streamer through
// AcquireStreamer, which holds the archive lock until ReleaseStreamer.
bool SyncLodexStreamer::Open(FileServerStack::FileServerType, char const* name, int, int* size) {
    // Reset sets the id to -1, so it is saved here and put back afterwards.
    const int archiveId = m_archiveId;
    Close();
    Reset();
    m_archiveId = archiveId;
    if (size) *size = 0;
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    if (!manager || !name) return false;
    manager->AcquireLockId();
    manager->Acquire();
    if (ArchiveHandle* handle = manager->GetArchiveHandle(m_archiveId))
        m_archive = handle->GetLodexHandle();
    manager->Release();
    manager->ReleaseLockId();
    if (m_archive.IsEmpty()) return false;
    NUK::Lodex::TOCEntry const* entry = m_archive->Contains(name);
    if (!entry) {
        m_archive.Release();
        return false;
    }
    const NUK::Lodex::ArchiveParser* parser = m_archive->GetParser();
    const uint64_t fileSize = parser->getFileSize(m_archive->GetTOC(), entry);
    unsigned int blocks = 0, largest = 0;
    m_entry = entry;
    m_fileSize = unsigned(fileSize);
    m_storedSize = m_archive->CalcCompressedFileSize(entry, &blocks, &largest);
    m_compressed = m_storedSize != fileSize;
    m_fileOffset = parser->getFileOffset(m_archive->GetTOC(), entry);
    m_position = 0;
    m_ancestorOffset = m_archive->GetOffsetFromUltimateParent();
    if (size) *size = int(m_fileSize);
    return true;
}

void SyncLodexStreamer::Close() {
    // A claim still open holds the archive lock, which is given back before the handle goes.
    if (m_claiming) ReleaseStreamer();
    m_archive.Release();
}

void SyncLodexStreamer::Reset() {
    m_archive.Release();
    m_archiveId = -1;
    m_compressed = false;
    m_claimed = nullptr;
    m_entry = nullptr;
    m_fileOffset = m_storedSize = m_ancestorOffset = 0;
    m_position = 0;
    m_lastSeek = 0;
    IStreamer::Reset();
}

bool SyncLodexStreamer::AcquireStreamer() {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    if (!manager) return false;
    // The load lock comes first, as everywhere; only the archive lock stays held.
    manager->AcquireLockId();
    manager->Acquire();
    // Set before the lookup, because the lock is held even when no streamer is found. A caller
    // that gets false from here must still call ReleaseStreamer, unless there was no manager.
    m_claiming = true;
    ArchiveHandle* handle = manager->GetArchiveHandle(m_archiveId);
    m_claimed = handle ? handle->GetStreamer() : nullptr;
    manager->ReleaseLockId();
    return m_claimed != nullptr;
}

void SyncLodexStreamer::ReleaseStreamer() {
    m_claimed = nullptr;
    if (!m_claiming) return;
    m_claiming = false;
    if (ArchiveManager* manager = ArchiveManager::ms_pSingleton) manager->Release();
}

int SyncLodexStreamer::PrepareSeek(int&, int& offset, SeekMode& mode) {
    if (!IsOpen()) return -1;
    // On success the archive lock stays held when this method returns, so the caller has to
    // release the streamer after its seek.
    AcquireStreamer();
    int64_t position = offset;
    if (mode == kSeekEnd) position += m_fileSize;
    if (mode == kSeekCurrent) position += m_position;  // callers use 0 and 2; 1 counts from here
    mode = kSeekBegin;
    m_position = position;
    // With a file offset of 1000, an ancestor offset of 4096 and a size of 500, seeking -100 from
    // the end gives position 400 and offset 5496.
    offset = int(int64_t(m_fileOffset + m_ancestorOffset) + position);
    return 0;
}

int SyncLodexStreamer::Seek(int offset, SeekMode mode) {
    if (!IsOpen()) return -1;
    int unused = 0;
    PrepareSeek(unused, offset, mode);
    m_lastSeek = m_claimed ? m_claimed->Seek(offset, mode) : -1;
    if (m_lastSeek < 0) m_position = -1;
    ReleaseStreamer();
    return int(m_position);
}

void SyncLodexStreamer::PreRead() {
    AcquireStreamer();
    if (!m_archive.IsEmpty()) m_ancestorOffset = m_archive->GetOffsetFromUltimateParent();
}

void SyncLodexStreamer::PostRead(int count) {
    ReleaseStreamer();
    if (count > 0) m_position += count;
}

int SyncLodexStreamer::Read(void* buffer, int count) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    if (!manager || !IsOpen() || !manager->HasOpenedArchive()) return 0;
    PreRead();
    if (!m_claimed || !m_claimed->IsOpen()) {
        ReleaseStreamer();
        return 0;
    }
    int n = 0;
    // A failed seek leaves the position at -1: nothing outside the file is read.
    if (!m_compressed && count > 0 && m_position >= 0 && m_position < int64_t(m_fileSize)) {
        // At position 450 of a 500-byte file, a request for 100 bytes is cut to 50.
        const int64_t left = int64_t(m_fileSize) - m_position;
        n = int(left < count ? left : count);
        const int64_t at = int64_t(m_fileOffset + m_ancestorOffset) + m_position;
        // Other users of the shared streamer may have moved it since the last read, so each read
        // seeks to its own place first.
        if (m_claimed->Seek(int(at), kSeekBegin) != int(at)) {
            n = 0;
        } else {
            n = m_claimed->Read(buffer, n);
            if (n < 0) n = 0;
        }
    }
    // Gives the lock back and moves the position by the bytes really read, so a failed read leaves
    // it unchanged.
    PostRead(n);
    return n;
}

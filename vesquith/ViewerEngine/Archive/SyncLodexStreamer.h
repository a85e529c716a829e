// SyncLodexStreamer: a read-only stream over one file stored uncompressed inside a registered
// archive, sharing the archive's streamer under the archive manager's archive lock.
#pragma once

#include <cstdint>

#include "Archive/LodexHandle.h"
#include "Fs/Streamer.h"

namespace NUK {
namespace Lodex {
struct TOCEntry;
}
}  // namespace NUK

class SyncLodexStreamer : public IStreamer {
public:
    SyncLodexStreamer() = default;
    ~SyncLodexStreamer() override { Close(); }

    void SetArchiveId(int id) { m_archiveId = id; }
    int GetArchiveId() const { return m_archiveId; }

    // The type and flags have no effect: the file is looked up in the archive of the archive id.
    bool Open(FileServerStack::FileServerType type, char const* name, int flags,
              int* size) override;
    void Close() override;
    void Reset() override;
    bool IsOpen() const override { return !m_archive.IsEmpty(); }
    void SetFileHandle(int) override {}
    int GetFileHandle() const override { return -1; }
    int PrepareSeek(int& unused, int& offset, SeekMode& mode) override;
    // The new position, or -1 when the archive's streamer refused the seek.
    int Seek(int offset, SeekMode mode) override;
    // Bytes of a stored file from the position (0 outside the file and for compressed files).
    int Read(void* buffer, int count) override;
    void PreRead() override;
    void PostRead(int count) override;
    int Write(void const*, int) override { return 0; }

    bool AcquireStreamer();
    void ReleaseStreamer();
    bool IsCompressed() const { return m_compressed; }

private:
    int m_archiveId = -1;
    LodexHandle m_archive;
    bool m_compressed = false;
    bool m_claiming = false;
    IStreamer* m_claimed = nullptr;
    NUK::Lodex::TOCEntry const* m_entry = nullptr;
    uint64_t m_fileOffset = 0;
    uint64_t m_storedSize = 0;
    int64_t m_position = 0;
    int m_lastSeek = 0;
    uint64_t m_ancestorOffset = 0;
};

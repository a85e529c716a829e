// CorruptedList: the writer of "CORRUPT.TXT", one 50-byte slot per archive a rebuild could not
// read. It writes a temporary file and only a completed rebuild puts it in place of the old list.
#pragma once

#include <cstdint>

#include "Fs/FileServerStack.h"
#include "Fs/Streamer.h"

class CorruptedList {
public:
    static constexpr unsigned kSlotSize = 50;
    static constexpr unsigned kMaxSlots = 50;
    static constexpr unsigned kPathSize = 1024;

    CorruptedList(FileServerStack::FileServerType fileServer, const char* path);
    // A list not committed is dropped: the old file stays as it was.
    ~CorruptedList();
    CorruptedList(const CorruptedList&) = delete;
    CorruptedList& operator=(const CorruptedList&) = delete;

    void Add(const char* name);
    bool OpenStreamer();
    void Flush();
    void CloseStreamer();
    // The rebuild completed: the new list replaces the old one, or no archive failed and the old
    // list goes.
    void Commit();

    unsigned GetCount() const { return m_count; }
    const char* GetPath() const { return m_path; }
    const char* GetTemporaryPath() const { return m_temporaryPath; }

    // One slot: the name (at most 49 bytes), "\r\n" as far as it fits in 49 bytes, NULs.
    static void FillSlot(char (&slot)[kSlotSize], const char* name);

private:
    void Discard();

    uint32_t m_count = 0;
    uint32_t m_written = 0;
    char m_entries[80 * kSlotSize];
    FsStreamer m_streamer;
    char m_path[kPathSize];
    char m_temporaryPath[kPathSize];
    FileServerStack::FileServerType m_fileServer;
    bool m_valid = false;
    bool m_done = false;
};

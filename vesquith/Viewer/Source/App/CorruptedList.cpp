// CorruptedList: slots buffered, written to "~" and the list's name at close, renamed on commit.
#include "App/CorruptedList.h"

#include <cstdio>
#include <cstring>

#include "Fs/FileManager.h"

// Collects names in fixed slots in memory and writes them to a temporary file, which Commit
// renames over the real list and Discard deletes. The destructor discards whatever was not
// committed. The temporary file is opened by the first flush that has slots to write, so a run
// without names creates none.
CorruptedList::CorruptedList(FileServerStack::FileServerType fileServer, const char* path)
    : m_fileServer(fileServer) {
    std::memset(m_entries, 0, sizeof m_entries);
    m_path[0] = m_temporaryPath[0] = '\0';
    if (!path) return;
    const int length = std::snprintf(m_path, sizeof m_path, "%s", path);
    if (length < 0 || unsigned(length) >= sizeof m_path) return;
    // The temporary file sits beside the list: "~" before its last component.
    const char* slash = std::strrchr(m_path, '/');
    const int folder = slash ? int(slash - m_path) + 1 : 0;
    // "a/b/LIST" becomes "a/b/~LIST". The extra character counts: a path of 1023 bytes fits
    // m_path, but its temporary name does not, and the object stays invalid.
    const int written = std::snprintf(m_temporaryPath, sizeof m_temporaryPath, "%.*s~%s", folder,
                                      m_path, m_path + folder);
    m_valid = written > 0 && unsigned(written) < sizeof m_temporaryPath;
    // Removes what an interrupted earlier run may have left.
    if (FileManager* files = FileManager::ms_pSingleton; m_valid && files)
        files->DeleteFs(m_fileServer, m_temporaryPath);
}

CorruptedList::~CorruptedList() {
    if (!m_done) Discard();
}

void CorruptedList::FillSlot(char (&slot)[kSlotSize], const char* name) {
    std::memset(slot, 0, sizeof slot);
    constexpr size_t kText = kSlotSize - 1;
    const size_t length = strnlen(name, kText);
    std::memcpy(slot, name, length);
    // 47 bytes of text leave room for both line-end characters, 48 for the first alone and 49 for
    // neither; byte 49 stays NUL.
    if (length < kText) slot[length] = '\r';
    if (length + 1 < kText) slot[length + 1] = '\n';
}

void CorruptedList::Add(const char* name) {
    // Slots already written count towards the limit of 50, which also keeps the index inside the
    // 80-slot buffer.
    if (!name || m_count + m_written >= kMaxSlots) return;
    FillSlot(*reinterpret_cast<char(*)[kSlotSize]>(m_entries + m_count * kSlotSize), name);
    ++m_count;
}

bool CorruptedList::OpenStreamer() {
    if (m_streamer.IsOpen()) return true;
    return m_valid && m_streamer.Open(m_fileServer, m_temporaryPath, 2, nullptr);
}

void CorruptedList::Flush() {
    if (m_count == 0) return;
    if (OpenStreamer()) {
        const int size = int(m_count * kSlotSize);
        if (m_streamer.Write(m_entries, size) == size) m_written += m_count;
    }
    m_count = 0;
}

void CorruptedList::CloseStreamer() {
    Flush();
    if (m_streamer.IsOpen()) m_streamer.Close();
}

void CorruptedList::Commit() {
    // The file has to be flushed and closed before it is renamed.
    CloseStreamer();
    m_done = true;
    FileManager* files = FileManager::ms_pSingleton;
    if (!m_valid || !files) return;
    if (m_written == 0) {
        files->DeleteFs(m_fileServer, m_temporaryPath);
        files->DeleteFs(m_fileServer, m_path);
    } else if (!files->RenameFs(m_fileServer, m_temporaryPath, m_path)) {
        // The rename failed, so the temporary file is dropped.
        files->DeleteFs(m_fileServer, m_temporaryPath);
    }
}

void CorruptedList::Discard() {
    m_count = 0;
    if (m_streamer.IsOpen()) m_streamer.Close();
    m_done = true;
    if (FileManager* files = FileManager::ms_pSingleton; m_valid && files)
        files->DeleteFs(m_fileServer, m_temporaryPath);
}

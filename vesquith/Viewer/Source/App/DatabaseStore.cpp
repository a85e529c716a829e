// DatabaseStore: the block's memory and the "DTBS.DAT" file, replaced as a whole on save.
#include "App/DatabaseStore.h"

#include <kiv/io.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Fp/StringUtils.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Fs/Streamer.h"
#include "Memory/MemManager.h"

namespace {

// Claims one zeroed block, sized from the largest free block of a memory pool, and moves it as a
// raw image between memory and a file. Initialise has to run first, because it sets the folder
// path from which Load and Save build their file names. Both work on the buffer the caller passes,
// not on m_buffer, and report failure as 0 or false. Load does not check what it read:
// ValidateHeader is a separate step that looks at the store's own block.
FileServerStack::FileServerType CurrentFileServer() {
    FileServerStack* stack = FileServerStack::ms_pSingleton;
    return stack ? stack->GetFileServerType() : 0;
}

bool FullPath(std::vector<char>& out, const char* path) {
    const FileServerStack::FileServerType type = CurrentFileServer();
    out.assign(FileServerStack::GetFullPathLength(type, path) + 1, 0);
    return FileServerStack::GetFullPath(out.data(), type, path);
}

// A write may take only part of the data, so the loop goes on from where it stopped: if 6 of 10
// bytes are taken, data moves on by 6 and 4 remain. A result of 0 counts as failure, or the loop
// could spin forever.
bool WriteAll(int fd, const char* data, unsigned size) {
    while (size > 0) {
        const int written = kivIoWrite(fd, data, size);
        if (written <= 0) return false;
        data += written;
        size -= unsigned(written);
    }
    return true;
}

}  // namespace

DatabaseStore::DatabaseStore()
    : m_path{}, m_pool(nullptr), m_buffer(nullptr), m_bufferSize(0), m_capacity(0) {}

DatabaseStore::~DatabaseStore() {
    if (m_buffer && MemManager::ms_pSingleton) MemManager::ms_pSingleton->Free(m_pool, m_buffer);
}

// The early return keeps the unsigned subtraction from wrapping round to a huge capacity. Division
// rounds down: room for the header and two and a half records gives 2.
unsigned DatabaseStore::CapacityForBlock(unsigned largestFreeBlock) {
    if (largestFreeBlock <= sizeof(DatabaseHeader)) return 0;
    const unsigned capacity = (largestFreeBlock - sizeof(DatabaseHeader)) / sizeof(DatabaseEntry);
    return capacity < kMaxEntries ? capacity : kMaxEntries;
}

unsigned DatabaseStore::CalculateMaxNumberOfEntries() const {
    MemManager* memory = MemManager::ms_pSingleton;
    if (!memory || !m_pool) return 0;
    return CapacityForBlock(memory->GetLargestAvailableBlockSize(m_pool));
}

void DatabaseStore::Initialise(const char* path, Memory::MemoryPool* pool) {
    // Has to come before m_pool changes, since the old block must go back to the pool it came
    // from. It also frees that block before the largest free one is measured.
    Reset();
    MemManager* memory = MemManager::ms_pSingleton;
    if (!memory) return;
    m_pool = pool ? pool : memory->GetSystemPool();
    StringUtils::StrCopy(m_path, path ? path : "", sizeof m_path);
    m_capacity = CalculateMaxNumberOfEntries();
    const unsigned size = m_capacity * sizeof(DatabaseEntry) + sizeof(DatabaseHeader);
    m_buffer = static_cast<char*>(memory->Alloc(m_pool, size, 64, __FILE__, __LINE__));
    if (!m_buffer) {
        m_capacity = 0;
        return;
    }
    // A zeroed header holds a count of 0, so the new block reads as empty, but it fails
    // ValidateHeader until a version is written.
    std::memset(m_buffer, 0, size);
    m_bufferSize = size;
}

void DatabaseStore::Reset() {
    m_path[0] = 0;
    if (m_buffer && MemManager::ms_pSingleton) MemManager::ms_pSingleton->Free(m_pool, m_buffer);
    m_buffer = nullptr;
    m_bufferSize = 0;
    m_capacity = 0;
}

bool DatabaseStore::MakeFilePath(char* out, unsigned size, const char* name) const {
    // snprintf returns the length it needed, even when it cut the text. With a size of 8,
    // "ab/DTBS.DAT" needs 11 and is refused; a length equal to the size fails too, as the
    // terminator needs a byte.
    const int length = std::snprintf(out, size, "%s/%s", m_path, name);
    return length >= 0 && unsigned(length) < size;
}

unsigned DatabaseStore::Load(char* buffer, unsigned size) {
    char path[sizeof m_path + 16];
    if (!buffer || !MakeFilePath(path, sizeof path, kFileName)) return 0;
    FsStreamer file;
    int fileSize = 0;
    if (!file.Open(CurrentFileServer(), path, 1, &fileSize)) return 0;
    // A file larger than the buffer is refused outright, while a smaller one is accepted and
    // leaves the rest of the buffer as it was.
    if (fileSize < 0 || unsigned(fileSize) > size) return 0;
    const int read = file.Read(buffer, fileSize);
    return read == fileSize ? unsigned(read) : 0;
}

// The image goes to a temporary file that replaces the old one only once it is complete and
// on the device, so a cut write leaves the previous database in place.
bool DatabaseStore::Save(char* buffer, unsigned size) {
    char finalName[sizeof m_path + 16], temporaryName[sizeof m_path + 16];
    if (!buffer || !MakeFilePath(finalName, sizeof finalName, kFileName) ||
        !MakeFilePath(temporaryName, sizeof temporaryName, kTemporaryName))
        return false;
    std::vector<char> finalPath, temporaryPath;
    if (!FullPath(finalPath, finalName) || !FullPath(temporaryPath, temporaryName)) return false;
    // Made afresh, so that nothing else with its name (a link, a FIFO) is written through.
    kivIoRemove(temporaryPath.data());
    const int fd = kivIoOpen(temporaryPath.data(), KIV_O_WRONLY | KIV_O_CREAT | KIV_O_EXCL, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, buffer, size) && kivIoSync(fd) == 0;
    // The close stands first in the expression so that the descriptor is released even after a
    // failed write. Its own failure also stops the rename below.
    ok = kivIoClose(fd) == 0 && ok;
    ok = ok && kivIoRename(temporaryPath.data(), finalPath.data()) == 0;
    if (!ok) kivIoRemove(temporaryPath.data());
    return ok;
}

bool DatabaseStore::GetHeader(DatabaseHeader& header) {
    FsStreamer file;
    int fileSize = 0;
    if (!file.Open(CurrentFileServer(), m_path, 1, &fileSize) || fileSize < int(sizeof header))
        return false;
    return file.Read(&header, sizeof header) == int(sizeof header);
}

bool DatabaseStore::Delete() {
    FileManager* files = FileManager::ms_pSingleton;
    return files && files->DeleteFs(CurrentFileServer(), m_path);
}

bool DatabaseStore::ValidateHeader() const {
    if (!m_buffer || m_bufferSize < sizeof(DatabaseHeader)) return false;
    DatabaseHeader header;
    std::memcpy(&header, m_buffer, sizeof header);
    // Comparing 4 bytes takes in the terminator, so "0.31" does not pass as "0.3". The bound on
    // count keeps loops over the records inside the block.
    return std::memcmp(header.version, "0.3", 4) == 0 && header.count <= m_capacity;
}

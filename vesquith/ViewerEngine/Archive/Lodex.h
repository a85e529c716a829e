// NUK::Lodex::Lodex: one packed archive mounted on a streamer (top-level, nested in another,
// in memory, or cached whole), from which whole files load block by block.
#pragma once

#include <cstdint>

#include "Archive/ArchiveParser.h"
#include "Archive/LodexHandle.h"
#include "Fs/Streamer.h"
#include "memory/memory_pool.h"

// Holds the state of one mounted archive: the parser of its header, its table of contents, its
// stream and where it starts in its parent. A Request carries the name, parent, stream and
// optional memory image to Open, which fills in the rest. A nested archive keeps a handle on its
// parent, so the parent outlives it, while the parent just counts its children. The last
// LodexHandle release runs the destructor and returns the object to its pool.
class Allocator;

namespace NUK {
namespace Lodex {

class Lodex {
public:
    struct Request {
        Request(char const* name, ::Memory::MemoryPool* pool, unsigned int offset);
        void LoadFromMemory(char* image, unsigned int size);
        void CacheArchive(::Memory::MemoryPool* pool);

        char const* m_name;
        ::Memory::MemoryPool* m_pool;
        char* m_memory = nullptr;
        unsigned int m_memorySize = 0;
        ::Memory::MemoryPool* m_cachePool = nullptr;
        LodexHandle m_parent;
        IStreamer* m_streamer = nullptr;
        unsigned int m_offset;
    };

    explicit Lodex(::Memory::MemoryPool* pool);
    ~Lodex();
    // The destructor frees the buffers, and m_streamer may point at a member of this same object,
    // so a copy would free twice and read through the wrong archive.
    Lodex(const Lodex&) = delete;
    Lodex& operator=(const Lodex&) = delete;

    bool Open(Request& request);

    TOCEntry const* Contains(char const* name) const;
    bool GetFileInfo(char const* name, unsigned int& storedSize, unsigned int& offset) const;
    // Reads from the streamer passed in, so a caller benefits from the cached copy by passing
    // GetStreamer().
    void* Load(IStreamer* streamer, char const* name, Allocator* allocator, unsigned int* size,
               bool* found);
    unsigned long long CalcCompressedFileSize(TOCEntry const* entry, unsigned int* blockCount,
                                              unsigned int* largest) const;
    static unsigned int GetUncompressBufferSize(int size);

    unsigned long long GetOffsetFromUltimateParent() const;
    LodexHandle GetHandleToUltimateParent();
    void RegisterChild(Lodex* child);
    void UnRegisterChild(Lodex* child);

    ::Memory::MemoryPool* GetPool() const { return m_pool; }
    // The stream files are read from: the cached copy when there is one.
    IStreamer* GetStreamer() { return m_cache ? &m_cacheStreamer : m_streamer; }
    char const* GetName() const { return m_name; }
    unsigned int GetNameKey() const { return m_nameKey; }
    ArchiveParser const* GetParser() const { return m_parser; }
    void const* GetTOC() const { return m_toc; }
    int GetNumChildren() const { return __atomic_load_n(&m_numChildren, __ATOMIC_ACQUIRE); }
    bool IsCached() const { return m_cache != nullptr; }
    unsigned int GetBaseOffset() const { return m_baseOffset; }

private:
    friend class ::LodexHandle;
    // Called by the handle that creates the count; the archive does not own it.
    void SetSharedCount(int* count) { m_sharedCount = count; }
    bool Initialize(Request& request, unsigned long long position);
    void CacheStream(::Memory::MemoryPool* cachePool);
    bool ReadAt(IStreamer* streamer, unsigned long long position, void* buffer, unsigned int count,
                unsigned int minimum) const;

    ::Memory::MemoryPool* m_pool;
    char m_name[64] = {};
    unsigned int m_nameKey = 0;
    char* m_nameCopy = nullptr;
    ArchiveParser* m_parser = nullptr;
    unsigned char* m_toc = nullptr;
    // Upper bound for the block count of a single file.
    unsigned int m_tableCount = 0;
    unsigned int m_entryCount = 0;
    LodexHandle m_parent;
    // Changed and read atomically, since children may come and go on other threads.
    int m_numChildren = 0;
    // Start within the direct parent, or within the stream for a top-level archive.
    unsigned int m_baseOffset = 0;
    char* m_cache = nullptr;
    unsigned int m_cacheSize = 0;
    ::Memory::MemoryPool* m_cachePool = nullptr;
    MemoryStreamer m_cacheStreamer;
    MemoryStreamer m_memoryStreamer;  // over the image of an archive in memory
    IStreamer* m_streamer = nullptr;
    int* m_sharedCount = nullptr;  // the count of the handles on this archive
};

}  // namespace Lodex
}  // namespace NUK

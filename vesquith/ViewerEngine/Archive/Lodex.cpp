// Mounting packed archives and loading their files block by block.
#include "Archive/Lodex.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Archive/ZlibGlue.h"
#include "Fp/FwBaseAssert.h"
#include "Fp/FwCrc.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"

namespace NUK {
namespace Lodex {
namespace {

// Mounts an archive by reading its header and table of contents from a stream, then serves whole
// files from it by name. Open settles where the archive starts, and Initialize builds the parser
// and table that the lookups, the size sums and Load depend on. A nested archive lies in its
// ancestors' stream, so file reads add the base offsets of the whole parent chain. Load sums and
// checks the stored sizes before it allocates. The assert handler may return, so code after a
// Report still has to deal with the failure.
void Report(char const* condition, char const* message = nullptr) {
    if (FwBaseAssertCtrl::ms_pHandler(condition, message, __FILE__, __LINE__)) FwBaseDebugBreak();
}

void* PoolAlloc(::Memory::MemoryPool* pool, unsigned size, char const* tag = nullptr) {
    return MemManager::ms_pSingleton->Alloc(pool, size, 16, tag, 0);
}

void PoolFree(::Memory::MemoryPool* pool, void* block) {
    // Null is skipped here so that the destructor can pass members a failed Open never filled.
    if (block) MemManager::ms_pSingleton->Free(pool, block);
}

// IStreamer takes positions and counts as int; anything larger would turn negative in the casts in
// ReadAt.
constexpr unsigned long long kLargestSeek = 0x7FFFFFFF;

}  // namespace

Lodex::Request::Request(char const* name, ::Memory::MemoryPool* pool, unsigned int offset)
    : m_name(name), m_pool(pool), m_offset(offset) {}

// An image set here wins over m_streamer: Open points the request at a streamer over the image
// instead.
void Lodex::Request::LoadFromMemory(char* image, unsigned int size) {
    m_memory = image;
    m_memorySize = size;
}

// Records the pool; the copying happens at the end of Initialize, and a copy that fails does not
// fail the mount.
void Lodex::Request::CacheArchive(::Memory::MemoryPool* pool) {
    m_cachePool = pool;
}

Lodex::Lodex(::Memory::MemoryPool* pool) : m_pool(pool) {}

Lodex::~Lodex() {
    int children = GetNumChildren();
    if (children != 0)
        Report(
            "(m_numChildren == 0)",
            FwBaseAssertCtrl::BuildConditionMsg(
                "Attempting to close a lodex without closing child lodexs: %d children", children));
    // The parent must be told before m_parent is released, since that release may be the last one
    // and destroy the parent, whose own child count should be down by then.
    if (!m_parent.IsEmpty()) m_parent->UnRegisterChild(this);
    PoolFree(m_pool, m_nameCopy);
    PoolFree(m_pool, m_toc);
    // The cache came from the pool named in the request, which may differ from m_pool.
    PoolFree(m_cachePool, m_cache);
    if (m_parser) {
        // The parser was built with placement new in a pool block, so its destructor is called by
        // hand before the block goes back.
        m_parser->~ArchiveParser();
        PoolFree(m_pool, m_parser);
    }
    m_parent.Release();
}

// Reads up to count bytes and succeeds once at least minimum arrived. Callers that need everything
// pass the same number twice; the block loop in Load accepts a short read near the end of the
// stream.
bool Lodex::ReadAt(IStreamer* streamer, unsigned long long position, void* buffer,
                   unsigned int count, unsigned int minimum) const {
    if (!streamer || position > kLargestSeek || count > kLargestSeek) return false;
    if (streamer->Seek(int(position), IStreamer::kSeekBegin) != int(position)) return false;
    int got = streamer->Read(buffer, int(count));
    return got >= 0 && unsigned(got) >= minimum;
}

// Works out the archive's start, then hands over to Initialize. With a parent, the name is looked
// up in the parent and the start is that file's offset within it; otherwise the start is the
// request's offset in the stream.
bool Lodex::Open(Request& request) {
    unsigned long long ancestors = 0;
    if (!request.m_parent.IsEmpty()) {
        Lodex* parent = request.m_parent.Get();
        TOCEntry const* entry = parent->Contains(request.m_name);
        if (!entry) return false;
        unsigned int blocks = 0, largest = 0;
        unsigned long long stored = parent->CalcCompressedFileSize(entry, &blocks, &largest);
        // Reads in the nested archive are plain offsets into the outer stream, which works only if
        // its bytes lie there unpacked. A stored size of 0, the failure result, is refused here
        // too unless the file is empty.
        if (stored != parent->m_parser->getFileSize(parent->m_toc, entry)) {
            Report("(storedSize == fileSize)",
                   FwBaseAssertCtrl::BuildConditionMsg(
                       "Lodex within a lodex must be uncompressed (%s)", request.m_name));
            return false;
        }
        unsigned long long offset =
            request.m_offset + parent->m_parser->getFileOffset(parent->m_toc, entry);
        // m_baseOffset holds 32 bits, so a start beyond that is refused rather than cut off.
        if (offset > 0xFFFFFFFFull) return false;
        m_baseOffset = unsigned(offset);
        ancestors = parent->GetOffsetFromUltimateParent();
    } else {
        m_baseOffset = request.m_offset;
        if (!request.m_memory && request.m_name) {
            size_t length = std::strlen(request.m_name);
            m_nameCopy = static_cast<char*>(PoolAlloc(m_pool, unsigned(length + 1)));
            if (!m_nameCopy) return false;
            std::memcpy(m_nameCopy, request.m_name, length + 1);
        }
    }
    m_nameKey = ~FwCrc32String(request.m_name);
    // The display name is cut to 63 characters, while the key above is taken from the full name.
    std::snprintf(m_name, sizeof m_name, "%s", request.m_name ? request.m_name : "");
    if (request.m_memory) {
        m_memoryStreamer.Open(request.m_memory, request.m_memorySize);
        request.m_streamer = &m_memoryStreamer;
    }
    // With ancestors starting at 1000 in the stream and this file at 200 in its parent, the header
    // is read at 1200.
    return Initialize(request, ancestors + m_baseOffset);
}

bool Lodex::Initialize(Request& request, unsigned long long position) {
    IStreamer* streamer = request.m_streamer;
    ArchiveHeader header;
    if (!ReadAt(streamer, position, &header, kHeaderSize, kHeaderSize)) return false;
    void* parserBlock = PoolAlloc(m_pool, sizeof(ArchiveParser));
    if (!parserBlock) return false;
    m_parser = new (parserBlock) ArchiveParser(&header);
    // Load inflates with zlib, so an archive with another compression is refused at mount time.
    if (!m_parser->isReadable() || !m_parser->isZlib()) {
        m_parser->~ArchiveParser();
        PoolFree(m_pool, m_parser);
        m_parser = nullptr;
        return false;
    }
    unsigned int length = m_parser->getTOCLength();
    m_toc = static_cast<unsigned char*>(PoolAlloc(m_pool, length, "Initialize"));
    // The table offset counts from the archive's own header, hence the added position. An archive
    // without a manifest entry is not mounted.
    if (!m_toc || !ReadAt(streamer, position + m_parser->getTOCOffset(), m_toc, length, length) ||
        !m_parser->getManifestEntry(m_toc)) {
        PoolFree(m_pool, m_toc);
        m_toc = nullptr;
        return false;
    }
    m_tableCount = m_parser->getBlockTableCount();
    m_entryCount = m_parser->getTOCEntryCount();
    // The parent is taken once nothing further can fail the mount, so a failed Open leaves no
    // child counted.
    if (!request.m_parent.IsEmpty()) {
        m_parent = request.m_parent;
        m_parent->RegisterChild(this);
    }
    m_streamer = streamer;
    if (request.m_cachePool) CacheStream(request.m_cachePool);
    return true;
}

// Copies the whole stream from position 0, not just this archive, so the offsets used on the
// original stream also hold on the copy. On any failure the archive keeps reading from m_streamer.
void Lodex::CacheStream(::Memory::MemoryPool* cachePool) {
    if (m_streamer->GetFileSize() == 0) m_streamer->RetrieveFileSize();
    unsigned int size = m_streamer->GetFileSize();
    // Beyond 2^31 the doubling of room below would overflow to 0 and never end. A size of 100
    // gives a room of 128.
    if (size == 0 || size > 0x80000000u) return;
    unsigned int room = 1;
    while (room < size) room <<= 1;
    char* cache =
        static_cast<char*>(MemManager::ms_pSingleton->Alloc(cachePool, room, 16, nullptr, 0));
    if (!cache) return;
    if (!ReadAt(m_streamer, 0, cache, size, size)) {
        PoolFree(cachePool, cache);
        return;
    }
    m_cache = cache;
    m_cacheSize = size;
    m_cachePool = cachePool;
    m_cacheStreamer.Open(m_cache, m_cacheSize);
}

TOCEntry const* Lodex::Contains(char const* name) const {
    return m_parser ? m_parser->lookupFileEntry(m_toc, name) : nullptr;
}

// The offset counts from the start of this archive, without the base offsets that Load adds. An
// empty file yields false, like a missing one.
bool Lodex::GetFileInfo(char const* name, unsigned int& storedSize, unsigned int& offset) const {
    TOCEntry const* entry = Contains(name);
    if (!entry) return false;
    unsigned int blocks = 0, largest = 0;
    unsigned long long stored = CalcCompressedFileSize(entry, &blocks, &largest);
    if (stored == 0) return false;
    storedSize = unsigned(stored);
    offset = unsigned(m_parser->getFileOffset(m_toc, entry));
    return true;
}

// Returns the bytes the file occupies in the archive, or 0 for an empty file or a failure. The two
// outputs are written just on success. Stored whole, a file of 150000 bytes with a block size of
// 65536 reports 3 blocks and a largest of 65536.
unsigned long long Lodex::CalcCompressedFileSize(TOCEntry const* entry, unsigned int* blockCount,
                                                 unsigned int* largest) const {
    unsigned long long fileSize = m_parser->getFileSize(m_toc, entry);
    if (fileSize > kLargestFileSize) return 0;
    if (m_parser->isStoredWhole(entry)) {
        // Read in one piece: the stored size is the size.
        unsigned long long blockSize = m_parser->getBlockSize();
        *blockCount = unsigned((fileSize + blockSize - 1) / blockSize);
        *largest = unsigned(fileSize < blockSize ? fileSize : blockSize);
        return fileSize;
    }
    unsigned int count = 0;
    // A run longer than the block table is refused before the walk, which bounds the loop.
    if (!m_parser->getBlockCount(m_toc, entry, &count) || count > m_tableCount) return 0;
    ArchiveParser::Context context;
    unsigned long long total = 0, biggest = 0;
    for (unsigned int n = 0; n < count; ++n) {
        unsigned long long size = 0, offset = 0;
        bool compressed = false;
        if (!m_parser->findNthBlockOfFile(m_toc, entry, &context, n, &size, &offset, &compressed))
            return 0;
        total += size;
        biggest = size > biggest ? size : biggest;
    }
    if (total > kLargestFileSize) return 0;
    *blockCount = count;
    *largest = unsigned(biggest);
    return total;
}

// Rounds up to a multiple of 64: 100 becomes 128, and 64 stays 64.
unsigned int Lodex::GetUncompressBufferSize(int size) {
    return (unsigned(size) + 63) & ~63u;
}

unsigned long long Lodex::GetOffsetFromUltimateParent() const {
    unsigned long long offset = m_baseOffset;
    for (Lodex const* up = m_parent.Get(); up; up = up->m_parent.Get()) offset += up->m_baseOffset;
    return offset;
}

// The topmost archive needs a handle already made from its pointer. Until then m_sharedCount is
// null, and the handle returned here would hold no count.
LodexHandle Lodex::GetHandleToUltimateParent() {
    Lodex* top = this;
    while (!top->m_parent.IsEmpty()) top = top->m_parent.Get();
    // Each archive keeps the count its handles share, so the new handle joins that count
    // rather than starting a second one.
    return LodexHandle(top, top->m_sharedCount);
}

// Children are counted, not listed; the argument is unused.
void Lodex::RegisterChild(Lodex*) {
    __atomic_add_fetch(&m_numChildren, 1, __ATOMIC_ACQ_REL);
}

void Lodex::UnRegisterChild(Lodex*) {
    if (__atomic_sub_fetch(&m_numChildren, 1, __ATOMIC_ACQ_REL) < 0) Report("m_numChildren >= 0");
}

// Returns a buffer from the allocator that the caller owns, or null with a size of 0. found tells
// a missing name from a load that failed, and with a null allocator the call is just a test for
// the name. An empty file also gives null, with found set.
void* Lodex::Load(IStreamer* streamer, char const* name, Allocator* allocator, unsigned int* size,
                  bool* found) {
    *size = 0;
    TOCEntry const* entry = Contains(name);
    *found = entry != nullptr;
    if (!entry || !allocator) return nullptr;
    unsigned int blocks = 0, largest = 0;
    unsigned long long stored = CalcCompressedFileSize(entry, &blocks, &largest);
    if (stored == 0) return nullptr;
    unsigned int fileSize = unsigned(m_parser->getFileSize(m_toc, entry));
    unsigned long long base = GetOffsetFromUltimateParent();
    unsigned long long fileOffset = m_parser->getFileOffset(m_toc, entry);
    // A file that claims more than its blocks can hold, or blocks past the end of the stream,
    // is refused before its buffer is allocated.
    unsigned long long streamSize = streamer ? streamer->GetFileSize() : 0;
    // The product is taken in 64 bits to avoid overflow: 3 blocks of 65536 can hold at most 196608
    // bytes. A stream that reports size 0 skips the second test, leaving short reads to ReadAt.
    if (uint64_t(blocks) * m_parser->getBlockSize() < fileSize ||
        (streamSize != 0 && base + fileOffset + stored > streamSize))
        return nullptr;

    // Equal sizes take the direct path: one read straight into the result, with no scratch buffer.
    if (stored == fileSize) {
        char* dest = static_cast<char*>(allocator->Alloc(int(fileSize), 64));
        if (!dest) {
            Report("pDest");
            MemManager::ms_pSingleton->PrintStats("OnFailure");
            return nullptr;
        }
        if (!ReadAt(streamer, base + fileOffset, dest, fileSize, fileSize)) {
            allocator->Free(dest);
            return nullptr;
        }
        *size = fileSize;
        return dest;
    }

    char* dest =
        static_cast<char*>(allocator->Alloc(int(GetUncompressBufferSize(int(fileSize))), 64));
    if (!dest) {
        Report("pDest");
        MemManager::ms_pSingleton->PrintStats("OnFailure");
        return nullptr;
    }
    // Sized for the largest stored block, so one buffer serves the whole loop.
    char* scratch = static_cast<char*>(allocator->Alloc(int(largest), 64));
    if (!scratch) {
        allocator->Free(dest);
        return nullptr;
    }
    // The cursor carries the walk from block to block, so this loop starts with a fresh one and
    // asks for n in rising order.
    ArchiveParser::Context context;
    unsigned int produced = 0;
    bool failed = false;
    for (unsigned int n = 0; n < blocks && !failed; ++n) {
        unsigned long long blockSize = 0, blockOffset = 0;
        bool compressed = false;
        if (!m_parser->findNthBlockOfFile(m_toc, entry, &context, n, &blockSize, &blockOffset,
                                          &compressed)) {
            failed = true;
            break;
        }
        // A block that is copied as is must be exactly what remains, which also keeps the memcpy
        // inside dest. With 131072 of 150000 bytes produced, it must hold 18928.
        if (!(compressed || blockSize == fileSize - produced)) {
            Report(
                "isBlockCompressed || (sizeOfCompressedBlock == (uncompressedSize - "
                "totalInflatedSize))");
            failed = true;
            break;
        }
        if (blockSize > largest) {
            Report("sizeOfCompressedBlock <= largestCompressedBlock");
            failed = true;
            break;
        }
        // One read of the largest size fetches any block; the archive's last block may end
        // before that, but never before its own end.
        if (!ReadAt(streamer, base + blockOffset, scratch, largest, unsigned(blockSize))) {
            failed = true;
            break;
        }
        unsigned int output = 0;
        if (compressed) {
            // The output limit is what is left of the file, not the block size, so a block cannot
            // write past the end of the file's data.
            int ret = zlib_inflate(nullptr, scratch, unsigned(blockSize), dest + produced,
                                   fileSize - produced, &output);
            if (ret != 0) {
                Report("ret == 0");
                failed = true;
            } else if (output == 0) {
                // A block that yields nothing counts as damage, even though the inflate reported
                // success.
                Report("inflatedSize");
                failed = true;
            }
        } else {
            std::memcpy(dest + produced, scratch, size_t(blockSize));
            output = unsigned(blockSize);
        }
        produced += output;
    }
    allocator->Free(scratch);
    // A stream that ended early leaves the tail unwritten.
    if (failed || produced != fileSize) {
        allocator->Free(dest);
        return nullptr;
    }
    *size = fileSize;
    return dest;
}

}  // namespace Lodex
}  // namespace NUK

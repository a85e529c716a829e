// Fuzz target: any bytes as a packed archive held in memory: header rules, the manifest and
// fixed names looked up, every file's block walk, regions and each block inflated; then the
// bytes mounted as a memory archive, the fixed names loaded and a nested "media.lodex" mounted.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Archive/ArchiveParser.h"
#include "Archive/Lodex.h"
#include "Archive/SyncLodexLoader.h"
#include "Archive/ZlibGlue.h"
#include "Fp/FwBaseAssert.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"

using namespace NUK::Lodex;
using NUK::Lodex::Lodex;

namespace {

// Checks an archive in two ways: through the loader, which mounts the bytes and loads files by
// name, and through the parser alone, which walks blocks directly. Mount runs first, even on bytes
// that the parser then refuses. For the direct way the target bounds the table of contents, copies
// it, and gives entries to WalkFile, which tests every offset against the input before it copies
// or inflates a block. Names that are missing and blocks that do not fit are normal and end just
// that step.
void WalkFile(const ArchiveParser& parser, const uint8_t* data, size_t size,
              const unsigned char* toc, const TOCEntry* entry) {
    uint64_t fileSize = parser.getFileSize(toc, entry);
    parser.fileRegionIsUncompressed(toc, entry, fileSize / 3, fileSize / 2);
    uint32_t count = 0;
    // The size comes from the input, so it is capped at 1 MiB before a buffer of that size is
    // allocated.
    if (fileSize > (1u << 20) || parser.isStoredWhole(entry) ||
        !parser.getBlockCount(toc, entry, &count))
        return;
    std::vector<uint8_t> out(fileSize);
    uint64_t produced = 0;
    // Carried from one call to the next, so blocks are asked for in order from 0.
    ArchiveParser::Context context;
    for (uint32_t n = 0; n < count && n < 64; ++n) {
        unsigned long long blockSize, offset;
        bool compressed;
        if (!parser.findNthBlockOfFile(toc, entry, &context, n, &blockSize, &offset, &compressed))
            return;
        // The offset is tested first so that size - offset cannot wrap. With size 100 and offset
        // 90, a block of 20 is refused because only 10 bytes remain; a sum of the two could
        // overflow.
        if (offset > size || blockSize > size - offset) return;
        if (!compressed) {
            // A stored block must fill exactly what is left of the output, otherwise the copy
            // could run past its end.
            if (blockSize != fileSize - produced) return;
            std::memcpy(out.data() + produced, data + offset, blockSize);
            produced += blockSize;
            continue;
        }
        unsigned got = 0;
        if (zlib_inflate(nullptr, data + offset, unsigned(blockSize), out.data() + produced,
                         unsigned(fileSize - produced), &got) != 0)
            return;
        produced += got;
    }
}

constexpr const char* kNames[] = {"Comic.bin", "metadata.xml", "media1.bin", "media.lodex",
                                  "S0M0X0Y0.sdx1"};

bool Quiet(const char*, const char*, const char*, int) {
    // Drops the message, so inputs that trip assertions do not flood the output.
    return false;
}

void LoadNames(LodexHandle& handle) {
    Allocator allocator("fuzz");
    for (const char* name : kNames) {
        unsigned size = 0;
        // A loaded file belongs to the caller and goes back to the allocator it was loaded with.
        if (void* file = SyncLodexLoader::LoadHandle(handle, name, &size, &allocator))
            allocator.Free(file);
    }
}

// The bytes mounted from memory, every fixed name loaded, and the nested archive mounted.
void Mount(const uint8_t* data, size_t size) {
    static MemManager manager;
    FwBaseAssertCtrl::ms_pHandler = Quiet;
    // Declared before the handles, so the image outlives both archives mounted from it.
    std::vector<char> image(data, data + size);
    Lodex::Request request("fuzz", nullptr, 0);
    request.LoadFromMemory(image.data(), unsigned(image.size()));
    LodexHandle handle;
    if (SyncLodexLoader::OpenArchive(request, handle) != SyncLodexLoader::kAllOk) return;
    LoadNames(handle);
    Lodex::Request inner("media.lodex", nullptr, 0);
    // Parent and streamer make the name resolve inside the archive just mounted.
    inner.m_parent = handle;
    inner.m_streamer = handle->GetStreamer();
    LodexHandle media;
    if (SyncLodexLoader::OpenArchive(inner, media) == SyncLodexLoader::kAllOk) LoadNames(media);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The header is read through a cast, so shorter input must stop here.
    if (size < kHeaderSize) return 0;
    Mount(data, size);
    ArchiveParser parser(reinterpret_cast<const ArchiveHeader*>(data));
    if (!parser.isReadable() || parser.getTOCOffset() > size ||
        parser.getTOCLength() > size - parser.getTOCOffset())
        return 0;
    // The engine reads the table of contents into a buffer of its own length.
    std::vector<unsigned char> toc(data + parser.getTOCOffset(),
                                   data + parser.getTOCOffset() + parser.getTOCLength());
    if (!parser.getManifestEntry(toc.data())) return 0;
    for (const char* name : kNames)
        if (const TOCEntry* entry = parser.lookupFileEntry(toc.data(), name))
            WalkFile(parser, data, size, toc.data(), entry);
    for (uint32_t i = 0; i < parser.getTOCEntryCount() && i < 32; ++i)
        WalkFile(
            parser, data, size, toc.data(),
            reinterpret_cast<const TOCEntry*>(toc.data() + uint64_t(i) * parser.getTOCEntrySize()));
    return 0;
}

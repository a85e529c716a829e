// ComicHeaderHelpers: checks the loaded binary and replaces a "0.20" one by its conversion.
#include "Comic/ComicHeaderHelpers.h"

#include <cstring>

#include "Comic/ComicBinaryCheck.h"
#include "Comic/ComicHeaderConvert.h"
#include "Memory/Allocator.h"
#include "Resources/ResourceManager.h"

namespace ComicHeaderHelpers {

bool Validate(ComicHeader const* header, unsigned size, bool& valid) {
    valid = ComicBinaryCheck::CheckV0_21(header, size);
    return valid;
}

bool ValidateAndConvert(ResourcePtr* resource, Memory::MemoryPool* pool, bool& valid) {
    if (!resource || !*resource || (*resource)->GetState() != Resource::kLoaded) return false;
    char const* data = (*resource)->GetData();
    unsigned size = (*resource)->GetSize();
    valid = true;
    // The size test comes first so that reading the version at bytes 8 to 11 stays inside the
    // block. A block too short for a header goes to Validate, not to the conversion.
    if (size < sizeof(ComicHeader) || std::memcmp(data + 8, "0.20", 4) != 0)
        return Validate(reinterpret_cast<ComicHeader const*>(data), size, valid);
    // The conversion follows the file's counts and offsets without checks of its own, so a damaged
    // file has to be turned away here.
    if (!ComicBinaryCheck::CheckV0_20(data, size)) {
        valid = false;
        return false;
    }
    auto const* source = reinterpret_cast<ComicHeaderV0_20 const*>(data);
    // A dry run of the conversion with a null target, so the block gets exactly the size written
    // below.
    unsigned needed = ComputeNeededV0_21HdrSize(source, int(size));
    // The converted block belongs to the new resource, which frees it through this allocator.
    Allocator* allocator = (*resource)->GetDataAllocator();
    void* block = EngineAllocate(pool, needed, 16);
    if (!block) return false;
    ConvertV0_20ToV0_21(source, static_cast<ComicHeaderV0_21*>(block));
    // On failure the block goes back to its pool and the caller's resource still holds the source
    // binary.
    if (!ComicBinaryCheck::CheckV0_21(block, needed)) {
        EngineFree(pool, block);
        valid = false;
        return false;
    }
    *resource =
        ResourceManager::ms_pSingleton->Request(static_cast<char*>(block), needed, true, allocator);
    return true;
}

}  // namespace ComicHeaderHelpers

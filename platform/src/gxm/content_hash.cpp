#include "gxm/content_hash.h"

#include <xxhash.h>
#if defined(__x86_64__)
// The library picks the widest vector unit of the processor at run time: the hash of a whole
// surface, taken at each scene's start and end, runs three to four times as fast as with the
// baseline instructions. The value is the same on every processor.
#include <xxh_x86dispatch.h>
#define KIV_HASH XXH3_64bits_withSeed_dispatch
#else
#define KIV_HASH XXH3_64bits_withSeed
#endif

namespace kivhost::gxm {

uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
    return KIV_HASH(data, size, seed);
}

}  // namespace kivhost::gxm

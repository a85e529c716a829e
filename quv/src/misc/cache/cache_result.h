// Result codes of the file and image cache.
#pragma once

#include <cstdint>

namespace quv::cache {

constexpr int32_t kCacheBadArgument = int32_t(0x80AF5402);
constexpr int32_t kCacheNoMemory = int32_t(0x80AF5404);
constexpr int32_t kCacheCanceled = int32_t(0x80AF5405);
constexpr int32_t kCacheDetached = int32_t(0x80AF5406);
constexpr int32_t kCacheMissingObject = int32_t(0x80AF5408);
constexpr int32_t kCacheShuttingDown = int32_t(0x80AF5409);
constexpr int32_t kCacheInstanceAllocFailed = int32_t(0x80AF542F);
constexpr int32_t kCacheNothingToRelease = int32_t(0x80AF5450);
// A file that ended before the bytes it announced.
constexpr int32_t kCacheShortRead = int32_t(0x80AF5403);

}  // namespace quv::cache

// The memory library's shared words: object flags, severities, reasons, answers, statistics.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Memory {

// A byte alignment, a power of two; 0 asks for the pool's default alignment.
typedef unsigned MemoryAlignment;

// Reserved object ids.
constexpr unsigned kMemoryNoID = 0xFFFFFFFCu;           // -4: no pool
constexpr unsigned kMemoryDefaultPoolID = 0xFFFFFFFDu;  // -3: the master's default pool
constexpr unsigned kMemoryAllID = 0xFFFFFFFFu;          // -1: all pools or pagers
constexpr unsigned kMemoryNotProvided = 0xFFFFFFFFu;    // a statistic the object does not keep

// Object flags, the names printed by MemoryPoolFlagsString.
enum : unsigned {
    kMemoryPoolActivated = 0x1,
    kMemoryPoolFixedSize = 0x2,
    kMemoryPoolUseLock = 0x4,
    kMemoryPoolLockDisabled = 0x8,
    kMemoryPoolReleaseLockForCallback = 0x10,
    kMemoryPoolZeroBlocks = 0x20,
    kMemoryPoolFillBlocks = 0x40,
    kMemoryPoolChecksumBlocks = 0x80,
    kMemoryPoolSentinels = 0x100,
    kMemoryPoolDelayFree = 0x200,
    kMemoryPoolAnnotate = 0x400,
    kMemoryPoolTrackMemory = 0x800,
    kMemoryPoolErrorMessages = 0x1000,
    kMemoryPoolWarningMessages = 0x2000,
    kMemoryPoolInformationalMessages = 0x4000,
    kMemoryPoolLightChecking = 0x8000,
    kMemoryPoolModerateChecking = 0x10000,
    kMemoryPoolHeavyChecking = 0x20000,
    kMemoryPoolUpdateStatistics = 0x40000,
    kMemoryPoolCompactable = 0x80000,
    kMemoryPoolStatisticsShortOnDeactivate = 0x100000,
    kMemoryPoolStatisticsLongOnDeactivate = 0x200000,
};
constexpr unsigned kMemoryMessageLevelMask = 0x7000;

typedef unsigned MemorySeverity;
enum : unsigned {
    kMemorySeverityInformational = 0,
    kMemorySeverityWarning = 1,
    kMemorySeverityError = 2,
    kMemorySeverityDisplay = 3,
};

typedef unsigned MemoryErrorReason;
enum : unsigned {
    kMemoryErrorReasonMessage = 1,
    kMemoryErrorReasonSystemAllocate = 2,
    kMemoryErrorReasonSourceOutOfMemory = 3,
    kMemoryErrorReasonSizeLimit = 4,
    kMemoryErrorReasonDeallocate = 5,
    kMemoryErrorReasonReallocate = 6,
    kMemoryErrorReasonCorruption = 7,
    kMemoryErrorReasonActivation = 8,
    kMemoryErrorReasonNotDeactivated = 9,
    kMemoryErrorReasonInternalAllocation = 10,
    kMemoryErrorReasonPageAlignment = 11,
};

typedef int MemoryErrorResponse;
enum : int {
    kMemoryErrorResponseNone = 0,
    kMemoryErrorResponseRetry = 1,
    kMemoryErrorResponseContinue = 2,
};

typedef unsigned MemoryAnnotationFlags;
enum : unsigned {
    kMemoryAnnotationFile = 0x1,
    kMemoryAnnotationLine = 0x2,
    kMemoryAnnotationName = 0x4,
    kMemoryAnnotationDetail = 0x8,
    kMemoryAnnotationTag = 0x10,
    kMemoryAnnotationUserData = 0x20,
    kMemoryAnnotationStackTrace = 0x40,
};

// Valid-field bits of a MemoryInformation record, above its seven kind bits.
enum : unsigned {
    kMemoryInformationKindMask = 0x7F,
    kMemoryInformationAddress = 0x80,
    kMemoryInformationSize = 0x100,
    kMemoryInformationAlignment = 0x200,
    kMemoryInformationOrdinal = 0x400,
    kMemoryInformationPoolID = 0x800,
    kMemoryInformationAnnotation = 0x1000,
};

typedef unsigned MemoryStatistic;
enum : unsigned {
    kMemoryStatisticSize = 0,
    kMemoryStatisticAllocatedCount,
    kMemoryStatisticDeallocatedCount,
    kMemoryStatisticNetAllocatedCount,
    kMemoryStatisticNetAllocatedCountHigh,
    kMemoryStatisticAllocatedSize,
    kMemoryStatisticDeallocatedSize,
    kMemoryStatisticNetAllocatedSize,
    kMemoryStatisticNetAllocatedSizeHigh,
    kMemoryStatisticAllocatedOverheadSize,
    kMemoryStatisticDeallocatedOverheadSize,
    kMemoryStatisticNetAllocatedOverheadSize,
    kMemoryStatisticNetAllocatedOverheadSizeHigh,
    kMemoryStatisticFragmentationSize,
    kMemoryStatisticUnusedSize,
    kMemoryStatisticUnallocatedSize,
    kMemoryStatisticLargestAvailableBlockSize,
};

typedef unsigned MemoryMoveAction;  // 0 before a block moves, 1 after

// Addresses that the library keeps in 32-bit words (block links, fences, handle tables,
// page-table bounds): its arenas lie below 4 GiB.
inline uint32_t MemoryAddressWord(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
inline bool MemoryFitsAddressWord(const void* p, uint64_t size = 0) {
    return reinterpret_cast<uintptr_t>(p) + size <= 0x100000000ull;
}

// `value` raised to a multiple of `unit` (unchanged for unit 0). Units are nearly always
// powers of two, which a mask rounds without the cost of a 64-bit division.
inline uint64_t MemoryRoundUp(uint64_t value, uint64_t unit) {
    if ((unit & (unit - 1)) == 0) return unit ? (value + unit - 1) & ~(unit - 1) : value;
    return (value + unit - 1) / unit * unit;
}

}  // namespace Memory

// The low-address heap: page-granular blocks below 4 GiB for code that keeps addresses in
// 32-bit words. One region is reserved with MAP_32BIT on first use and divided first-fit.
#include <kiv/clib.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>

namespace {

constexpr uintptr_t kPage = 4096;
// MAP_32BIT places mappings in the lowest 2 GiB; the kernel leaves about 1 GiB of it to us.
constexpr size_t kWishedRegion = size_t(900) << 20;
constexpr size_t kSmallestRegion = size_t(16) << 20;

uintptr_t RoundUp(uintptr_t v, uintptr_t unit) {
    return (v + unit - 1) & ~(unit - 1);
}

class LowHeap {
public:
    // Never destroyed: objects destroyed at exit may still give their blocks back.
    static LowHeap& Get() {
        static LowHeap* heap = new LowHeap;
        return *heap;
    }

    void* Allocate(size_t size, size_t alignment) {
        if (size == 0 || size > region_size_) return nullptr;
        if (alignment < kPage) alignment = kPage;
        if ((alignment & (alignment - 1)) != 0) return nullptr;
        const uintptr_t length = RoundUp(size, kPage);
        std::lock_guard<std::mutex> hold(mutex_);
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            const uintptr_t start = it->first, end = it->first + it->second;
            const uintptr_t at = RoundUp(start, alignment);
            if (at >= end || end - at < length) continue;
            free_.erase(it);
            if (at > start) free_[start] = at - start;
            if (at + length < end) free_[at + length] = end - at - length;
            used_[at] = length;
            return reinterpret_cast<void*>(at);
        }
        return nullptr;
    }

    void* Reallocate(void* block, size_t size) {
        if (!block) return Allocate(size, kPage);
        if (size == 0) {
            Free(block);
            return nullptr;
        }
        const uintptr_t at = uintptr_t(block), length = RoundUp(size, kPage);
        size_t old_length;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            auto used = used_.find(at);
            if (used == used_.end()) return nullptr;
            old_length = used->second;
            if (length <= old_length) {
                if (length < old_length) {
                    used->second = length;
                    Release(at + length, old_length - length);
                }
                return block;
            }
            // Grow in place when the run right above is free and long enough.
            auto next = free_.find(at + old_length);
            if (next != free_.end() && old_length + next->second >= length) {
                const uintptr_t rest = old_length + next->second - length;
                free_.erase(next);
                if (rest) free_[at + length] = rest;
                used->second = length;
                return block;
            }
        }
        void* moved = Allocate(size, kPage);
        if (!moved) return nullptr;
        std::memcpy(moved, block, old_length);
        Free(block);
        return moved;
    }

    void Free(void* block) {
        if (!block) return;
        std::lock_guard<std::mutex> hold(mutex_);
        auto used = used_.find(uintptr_t(block));
        if (used == used_.end()) return;
        const uintptr_t at = used->first, length = used->second;
        used_.erase(used);
        Release(at, length);
    }

    bool Owns(const void* p) const {
        const uintptr_t at = uintptr_t(p);
        return region_ != 0 && at >= region_ && at < region_ + region_size_;
    }

private:
    LowHeap() {
        for (size_t size = kWishedRegion; size >= kSmallestRegion; size /= 2) {
            void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT | MAP_NORESERVE, -1, 0);
            if (base == MAP_FAILED) continue;
            region_ = uintptr_t(base);
            region_size_ = size;
            free_[region_] = size;
            return;
        }
    }

    // Returns a run to the free map, joined with its free neighbours; its pages go back to
    // the system so that a freed arena costs no memory.
    void Release(uintptr_t at, uintptr_t length) {
        madvise(reinterpret_cast<void*>(at), length, MADV_DONTNEED);
        auto next = free_.find(at + length);
        if (next != free_.end()) {
            length += next->second;
            free_.erase(next);
        }
        auto below = free_.lower_bound(at);
        if (below != free_.begin()) {
            auto prev = std::prev(below);
            if (prev->first + prev->second == at) {
                prev->second += length;
                return;
            }
        }
        free_[at] = length;
    }

    std::mutex mutex_;
    uintptr_t region_ = 0;
    size_t region_size_ = 0;
    std::map<uintptr_t, uintptr_t> free_;  // start -> length, address order
    std::map<uintptr_t, uintptr_t> used_;  // start -> length
};

}  // namespace

extern "C" {

void* kivClibLowAlloc(KivSize size, KivSize alignment) {
    return LowHeap::Get().Allocate(size, alignment);
}

void* kivClibLowRealloc(void* block, KivSize size) {
    return LowHeap::Get().Reallocate(block, size);
}

void kivClibLowFree(void* block) {
    LowHeap::Get().Free(block);
}

int kivClibLowOwns(const void* address) {
    return LowHeap::Get().Owns(address) ? 1 : 0;
}

}  // extern "C"

#include "gxm/write_tracker.h"

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace kivhost::gxm {
namespace {

// Kernel interfaces newer than the system's headers: write protection that a write clears by
// itself, and the pagemap scan that reports the pages written and protects them again.
constexpr int kUserModeOnly = 1;
constexpr uint64_t kFeatureWpUnpopulated = uint64_t(1) << 13;
constexpr uint64_t kFeatureWpAsync = uint64_t(1) << 15;
struct PageRegion {
    uint64_t start, end, categories;
};
struct PageScan {
    uint64_t size, flags, start, end, walk_end, vec, vec_len, max_pages, category_inverted,
        category_mask, category_anyof_mask, return_mask;
};
constexpr unsigned long kPagemapScan = _IOWR('f', 16, PageScan);
constexpr uint64_t kScanProtectMatching = uint64_t(1) << 0;
// The scan fails on a page that is not tracked rather than calling it unwritten.
constexpr uint64_t kScanTrackedOnly = uint64_t(1) << 1;
constexpr uint64_t kPageWritten = uint64_t(1) << 1;

class Tracker {
public:
    Tracker() : owner_(getpid()), page_(uintptr_t(sysconf(_SC_PAGESIZE))) {
        faults_ = int(syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK | kUserModeOnly));
        if (faults_ < 0) return;
        uffdio_api api{};
        api.api = UFFD_API;
        api.features = kFeatureWpAsync | kFeatureWpUnpopulated;
        pagemap_ = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
        if (ioctl(faults_, UFFDIO_API, &api) != 0 || pagemap_ < 0) {
            close(faults_);
            if (pagemap_ >= 0) close(pagemap_);
            faults_ = pagemap_ = -1;
        }
    }

    void Track(const void* base, size_t size) {
        if (!Usable() || size == 0) return;
        std::lock_guard<std::mutex> lock(mutex_);
        Forget(uintptr_t(base));
        const uintptr_t first = PageDown(uintptr_t(base));
        const uintptr_t last = PageUp(uintptr_t(base) + size);
        uffdio_register reg{};
        reg.range = {first, last - first};
        reg.mode = UFFDIO_REGISTER_MODE_WP;
        if (ioctl(faults_, UFFDIO_REGISTER, &reg) != 0) return;
        // Protection left over from an earlier tracking of these pages says nothing now.
        if (!Unprotect(first, last)) {
            ioctl(faults_, UFFDIO_UNREGISTER, &reg.range);
            return;
        }
        Block& block = blocks_[uintptr_t(base)];
        block.end = uintptr_t(base) + size;
        block.first_page = first;
        // A fresh stamp, so that no stamp taken of memory here before matches.
        block.page_stamps.assign((last - first) / page_, ++last_stamp_);
    }

    void Untrack(const void* base) {
        if (!Usable()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        Forget(uintptr_t(base));
    }

    uint64_t Stamp(const void* data, size_t size) {
        if (!Usable() || size == 0) return 0;
        std::lock_guard<std::mutex> lock(mutex_);
        Block* block = BlockOf(uintptr_t(data), size);
        if (!block) return 0;
        const size_t first = (PageDown(uintptr_t(data)) - block->first_page) / page_;
        const size_t last = (PageUp(uintptr_t(data) + size) - block->first_page) / page_;
        if (!CollectWrites(*block, first, last)) return 0;
        return *std::max_element(block->page_stamps.begin() + first,
                                 block->page_stamps.begin() + last);
    }

    void MarkWritten(const void* data, size_t size) {
        if (!Usable() || size == 0) return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!BlockOf(uintptr_t(data), size)) return;
        // Should it fail, the pages stay protected and the writes are noticed one by one.
        Unprotect(PageDown(uintptr_t(data)), PageUp(uintptr_t(data) + size));
    }

private:
    struct Block {
        uintptr_t end = 0;         // of the mapped block
        uintptr_t first_page = 0;  // of the tracked pages, which cover the block
        std::vector<uint64_t> page_stamps;
    };

    // A child made by fork() has its own memory, which the parent's descriptors do not see.
    bool Usable() const { return faults_ >= 0 && getpid() == owner_; }
    uintptr_t PageDown(uintptr_t address) const { return address & ~(page_ - 1); }
    uintptr_t PageUp(uintptr_t address) const { return PageDown(address + page_ - 1); }

    // Lifts the write protection of the pages [first, last); false when the kernel refuses.
    bool Unprotect(uintptr_t first, uintptr_t last) {
        uffdio_writeprotect unprotect{};
        unprotect.range = {first, last - first};
        return ioctl(faults_, UFFDIO_WRITEPROTECT, &unprotect) == 0;
    }

    // The tracked block that holds all of [begin, begin + size), or none.
    Block* BlockOf(uintptr_t begin, size_t size) {
        const uintptr_t end = begin + size;
        if (end < begin) return nullptr;
        auto it = blocks_.upper_bound(begin);
        if (it == blocks_.begin()) return nullptr;
        Block& block = (--it)->second;
        return end <= block.end ? &block : nullptr;
    }

    void Forget(uintptr_t base) {
        auto it = blocks_.find(base);
        if (it == blocks_.end()) return;
        uffdio_range range{it->second.first_page, it->second.page_stamps.size() * page_};
        // Fails harmlessly when the memory is gone already.
        ioctl(faults_, UFFDIO_UNREGISTER, &range);
        blocks_.erase(it);
    }

    // Gives the pages [first, last) of the block written since the last look a new stamp and
    // protects them again; false when the kernel cannot tell (the pages are no longer tracked).
    bool CollectWrites(Block& block, size_t first, size_t last) {
        const uint64_t end = block.first_page + last * page_;
        uint64_t from = block.first_page + first * page_;
        uint64_t stamp = 0;
        while (from < end) {
            PageRegion regions[32];
            PageScan scan{};
            scan.size = sizeof scan;
            scan.flags = kScanProtectMatching | kScanTrackedOnly;
            scan.start = from;
            scan.end = end;
            scan.vec = uintptr_t(regions);
            scan.vec_len = std::size(regions);
            scan.category_mask = kPageWritten;
            scan.return_mask = kPageWritten;
            const int found = ioctl(pagemap_, kPagemapScan, &scan);
            if (found < 0 || scan.walk_end <= from) return false;
            if (found > 0 && stamp == 0) stamp = ++last_stamp_;
            for (int k = 0; k < found; ++k) {
                std::fill(block.page_stamps.begin() + (regions[k].start - block.first_page) / page_,
                          block.page_stamps.begin() + (regions[k].end - block.first_page) / page_,
                          stamp);
            }
            from = scan.walk_end;
        }
        return true;
    }

    const pid_t owner_;
    const uintptr_t page_;
    int faults_ = -1;
    int pagemap_ = -1;
    std::mutex mutex_;
    std::map<uintptr_t, Block> blocks_;  // by the mapped block's base
    uint64_t last_stamp_ = 0;
};

Tracker& TheTracker() {
    // Never destroyed: mappings may end while statics are torn down.
    static Tracker* tracker = new Tracker;
    return *tracker;
}

}  // namespace

void TrackWrites(const void* base, size_t size) {
    TheTracker().Track(base, size);
}

void UntrackWrites(const void* base) {
    TheTracker().Untrack(base);
}

void MarkWritten(const void* data, size_t size) {
    TheTracker().MarkWritten(data, size);
}

uint64_t WriteStamp(const void* data, size_t size) {
    return TheTracker().Stamp(data, size);
}

}  // namespace kivhost::gxm

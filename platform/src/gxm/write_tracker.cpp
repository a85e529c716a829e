#include "gxm/write_tracker.h"

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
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

bool g_forked_child = false;

class Tracker {
public:
    Tracker() : page_(uintptr_t(sysconf(_SC_PAGESIZE))) {
        // A child made by fork() has its own memory, which the parent's descriptors do not see.
        pthread_atfork(nullptr, nullptr, [] { g_forked_child = true; });
        // Faults of the kernel's own accesses reach us only without the user-mode-only flag,
        // which takes a privilege; without them pages are tracked but never dropped.
        faults_ = int(syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK));
        kernel_faults_ = faults_ >= 0;
        if (faults_ < 0)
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
        Untrack(base);
        std::lock_guard<std::mutex> lock(mutex_);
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
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = blocks_.find(uintptr_t(base));
        if (it == blocks_.end()) return;
        // Untracked, dropped pages would read as zeros.
        const uintptr_t begin = it->second.first_page, end = it->second.end;
        lock.unlock();
        FillDropped(begin, end);
        lock.lock();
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

    bool CanDrop() const { return Usable() && kernel_faults_; }

    bool Drop(const void* data, size_t size, PageFiller fill, void* context) {
        if (!CanDrop() || size == 0) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        Block* block = BlockOf(uintptr_t(data), size);
        if (!block) return false;
        const uintptr_t first = PageDown(uintptr_t(data));
        const uintptr_t last = PageUp(uintptr_t(data) + size);
        if (FirstDroppedOver(first, last) != dropped_.end()) return false;
        // Registered again by the same descriptor: missing pages now reach us as well.
        uffdio_register reg{};
        reg.range = {first, last - first};
        reg.mode = UFFDIO_REGISTER_MODE_MISSING | UFFDIO_REGISTER_MODE_WP;
        if (ioctl(faults_, UFFDIO_REGISTER, &reg) != 0) return false;
        if (!server_started_) {
            std::thread([this] { Serve(); }).detach();
            server_started_ = true;
        }
        dropped_[first] = {last, fill, context};
        NoteBounds();
        if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) {
            dropped_.erase(first);
            NoteBounds();
            return false;
        }
        const size_t first_index = (first - block->first_page) / page_;
        const size_t last_index = (last - block->first_page) / page_;
        // The emptied pages stand for the contents still to be made, which is a write; a look
        // protects them again, so that a fill leaves them unwritten.
        CollectWrites(*block, first_index, last_index);
        std::fill(block->page_stamps.begin() + first_index, block->page_stamps.begin() + last_index,
                  ++last_stamp_);
        return true;
    }

    // Touches each dropped range over [begin, end) once, so that the server fills it.
    void FillDropped(uintptr_t begin, uintptr_t end) {
        if (!CanDrop() || end <= begin) return;
        // Most memory handed to the driver lies nowhere near a dropped page.
        if (end <= dropped_low_.load(std::memory_order_acquire) ||
            begin >= dropped_high_.load(std::memory_order_acquire)) {
            return;
        }
        for (;;) {
            uintptr_t touch = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                auto it = FirstDroppedOver(PageDown(begin), end);
                if (it == dropped_.end()) return;
                touch = it->first;
            }
            // A read fault, taken by the kernel: memory that is gone refuses it instead of
            // killing the program.
            if (madvise(reinterpret_cast<void*>(touch), page_, MADV_POPULATE_READ) != 0 &&
                errno != EINTR && errno != EAGAIN) {
                // The memory is gone: its contents are made all the same, for whoever waits
                // for them elsewhere (a frame on the screen), and then dropped.
                Dropped found;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (!Claim(dropped_.find(touch), found)) continue;
                }
                Fill(touch, found);
            }
        }
    }

private:
    struct Dropped {
        uintptr_t end = 0;
        PageFiller fill = nullptr;
        void* context = nullptr;
        bool filling = false;
    };

    // The thread that answers the faults on dropped and other missing pages.
    void Serve() {
        for (;;) {
            pollfd ready{faults_, POLLIN, 0};
            if (poll(&ready, 1, -1) < 0) continue;
            uffd_msg message;
            if (read(faults_, &message, sizeof message) != sizeof message) continue;
            if (message.event != UFFD_EVENT_PAGEFAULT) continue;
            const uintptr_t page = PageDown(uintptr_t(message.arg.pagefault.address));
            Dropped found;
            uintptr_t first = page;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                auto it = FirstDroppedOver(page, page + page_);
                if (it != dropped_.end()) {
                    // A second fault on pages being filled waits for the same fill.
                    if (!Claim(it, found)) continue;
                    first = it->first;
                }
            }
            if (found.fill) {
                Fill(first, found);
            } else {
                // A page missing for reasons of its own (never touched, or emptied by the
                // program) is what the kernel would have made: zeros.
                uffdio_zeropage zero{};
                zero.range = {first, page_};
                if (ioctl(faults_, UFFDIO_ZEROPAGE, &zero) != 0) Wake(first, page_);
            }
        }
    }

    // The first dropped range that overlaps [first, last), or none.
    std::map<uintptr_t, Dropped>::iterator FirstDroppedOver(uintptr_t first, uintptr_t last) {
        auto it = dropped_.upper_bound(first);
        if (it != dropped_.begin() && std::prev(it)->second.end > first) return std::prev(it);
        return it != dropped_.end() && it->first < last ? it : dropped_.end();
    }

    // Takes the range for a fill of the caller's, copied into `claimed`; false when there is
    // none or a fill of it is under way already.
    bool Claim(std::map<uintptr_t, Dropped>::iterator it, Dropped& claimed) {
        if (it == dropped_.end() || it->second.filling) return false;
        it->second.filling = true;
        claimed = it->second;
        return true;
    }

    // Makes the range's contents and puts them in place write-protected; the range is
    // forgotten before anyone waiting for it wakes, so that FillDropped sees it done.
    void Fill(uintptr_t first, const Dropped& dropped) {
        const uintptr_t last = dropped.end;
        auto* pages = static_cast<uint8_t*>(std::aligned_alloc(page_, last - first));
        dropped.fill(dropped.context, pages);
        uintptr_t at = first;
        while (at < last) {
            uffdio_copy copy{};
            copy.dst = at;
            copy.src = uintptr_t(pages + (at - first));
            copy.len = last - at;
            copy.mode = UFFDIO_COPY_MODE_WP | UFFDIO_COPY_MODE_DONTWAKE;
            if (ioctl(faults_, UFFDIO_COPY, &copy) == 0) break;
            if (copy.copy > 0) {
                at += uintptr_t(copy.copy);
            } else if (errno == EEXIST) {
                at += page_;  // a page that is there already keeps what it holds
            } else if (errno != EAGAIN) {
                break;  // the memory is gone
            }
        }
        std::free(pages);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            dropped_.erase(first);
            NoteBounds();
        }
        Wake(first, last - first);
    }

    // The span of all dropped pages, looked at without the lock; under the lock.
    void NoteBounds() {
        uintptr_t low = UINTPTR_MAX, high = 0;
        for (const auto& [first, dropped] : dropped_) {
            low = std::min(low, first);
            high = std::max(high, dropped.end);
        }
        dropped_low_.store(low, std::memory_order_release);
        dropped_high_.store(high, std::memory_order_release);
    }

    void Wake(uintptr_t first, size_t bytes) {
        uffdio_range range{first, bytes};
        ioctl(faults_, UFFDIO_WAKE, &range);
    }

    struct Block {
        uintptr_t end = 0;         // of the mapped block
        uintptr_t first_page = 0;  // of the tracked pages, which cover the block
        std::vector<uint64_t> page_stamps;
    };

    bool Usable() const { return faults_ >= 0 && !g_forked_child; }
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
        dropped_.erase(dropped_.lower_bound(range.start),
                       dropped_.lower_bound(range.start + range.len));
        NoteBounds();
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

    const uintptr_t page_;
    int faults_ = -1;
    bool kernel_faults_ = false;
    bool server_started_ = false;
    int pagemap_ = -1;
    std::mutex mutex_;
    std::map<uintptr_t, Block> blocks_;     // by the mapped block's base
    std::map<uintptr_t, Dropped> dropped_;  // by the first page, until filled
    std::atomic<uintptr_t> dropped_low_{UINTPTR_MAX}, dropped_high_{0};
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

bool CanDropPages() {
    return TheTracker().CanDrop();
}

bool DropPages(const void* data, size_t size, PageFiller fill, void* context) {
    return TheTracker().Drop(data, size, fill, context);
}

void FillDroppedPages(const void* data, size_t size) {
    TheTracker().FillDropped(uintptr_t(data), uintptr_t(data) + size);
}

}  // namespace kivhost::gxm

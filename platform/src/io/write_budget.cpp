/*
 * Keeps a byte allowance per device name in one map under a mutex. A device without an entry is
 * unlimited, which differs from an entry of 0, where nothing more is granted.
 */
#include "io/write_budget.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace kivhost::io {
namespace {

struct Budgets {
    std::mutex lock;
    std::map<std::string, int64_t> bytes_left;
};

Budgets& TheBudgets() {
    static Budgets* budgets = new Budgets;
    return *budgets;
}

}  // namespace

void SetWriteBudget(const std::string& device, int64_t bytes) {
    Budgets& b = TheBudgets();
    std::lock_guard<std::mutex> guard(b.lock);
    if (bytes < 0) {
        b.bytes_left.erase(device);
    } else {
        b.bytes_left[device] = bytes;
    }
}

size_t TakeWriteBudget(const std::string& device, size_t n) {
    Budgets& b = TheBudgets();
    std::lock_guard<std::mutex> guard(b.lock);
    auto it = b.bytes_left.find(device);
    if (it == b.bytes_left.end()) return n;
    // With 10 bytes left, a request for 16 is granted 10 and leaves 0; the next gets 0. The count
    // never exceeds n.
    size_t granted = size_t(std::min<int64_t>(it->second, int64_t(n)));
    it->second -= int64_t(granted);
    return granted;
}

void ClearWriteBudgets() {
    Budgets& b = TheBudgets();
    std::lock_guard<std::mutex> guard(b.lock);
    b.bytes_left.clear();
}

}  // namespace kivhost::io

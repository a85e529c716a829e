// Test budgets of bytes that may still be written on a device: once one is spent, writes
// there come up short and then fail as if the disk were full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kivhost::io {

// Sets the bytes still writable on the device; a negative count removes the budget.
void SetWriteBudget(const std::string& device, int64_t bytes);

// Takes up to `n` bytes from the device's budget; the count that may be written (n when
// the device has no budget).
size_t TakeWriteBudget(const std::string& device, size_t n);

void ClearWriteBudgets();

}  // namespace kivhost::io

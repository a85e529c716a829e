// The last samples of an input device, so that a reader that comes late still sees every
// sample since its previous read.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace kivhost::input {

template <typename Sample, size_t kCapacity = 64>
class SampleRing {
public:
    void Clear() {
        total_ = 0;
        read_ = 0;
    }

    void Push(const Sample& s) { slots_[total_++ % kCapacity] = s; }

    static constexpr size_t Capacity() { return kCapacity; }
    bool Empty() const { return total_ == 0; }
    // Samples are numbered in the order pushed: Total() is the number the next one gets,
    // First() the oldest one still stored.
    uint64_t Total() const { return total_; }
    uint64_t First() const { return total_ - Stored(); }
    const Sample& At(uint64_t number) const { return slots_[number % kCapacity]; }
    const Sample& Latest() const { return slots_[(total_ - 1) % kCapacity]; }

    // Copies the newest min(count, stored) samples oldest first; returns how many.
    size_t Peek(Sample* out, size_t count) const {
        return CopyNewest(out, std::min<uint64_t>(count, Stored()));
    }

    // Copies the samples not read before (at most `count`, the newest) and marks all read.
    size_t Read(Sample* out, size_t count) {
        uint64_t fresh = std::min<uint64_t>(total_ - read_, Stored());
        read_ = total_;
        return CopyNewest(out, std::min<uint64_t>(count, fresh));
    }

private:
    uint64_t Stored() const { return std::min<uint64_t>(total_, kCapacity); }

    size_t CopyNewest(Sample* out, uint64_t n) const {
        for (uint64_t i = 0; i < n; ++i) out[i] = slots_[(total_ - n + i) % kCapacity];
        return static_cast<size_t>(n);
    }

    std::array<Sample, kCapacity> slots_{};
    uint64_t total_ = 0;
    uint64_t read_ = 0;
};

}  // namespace kivhost::input

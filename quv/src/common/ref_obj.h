// Base of objects that count their own references and delete themselves when the count falls
// to zero; held through quv::intrusive_ptr.
#pragma once

#include <atomic>
#include <cstdint>

namespace quv::common {

class RefObj {
public:
    RefObj() = default;
    // A copy is a new object: it starts without owners.
    RefObj(const RefObj&) : m_count(0) {}
    RefObj& operator=(const RefObj&) { return *this; }
    virtual ~RefObj() = default;

    int32_t AddRef() { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }

    int32_t Release() {
        int32_t count = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0) delete this;
        return count;
    }

private:
    std::atomic<int32_t> m_count{0};
};

}  // namespace quv::common

// A resource's references, its wait for data and its destruction.
#include "Resources/Resource.h"

#include "Fp/FwMem.h"
#include "Memory/Allocator.h"
#include "Os/Thread.h"

namespace {

constexpr unsigned kPollMicroseconds = 100;

}  // namespace

void Resource::WaitForLoad() const {
    for (int state = GetState(); state != kLoaded && state != kFailed; state = GetState())
        Thread::Delay(kPollMicroseconds);
}

void Resource::FreeData() {
    if (m_owns && m_data) {
        if (m_dataAllocator)
            m_dataAllocator->Free(m_data);
        else
            FwMem::CallFreeCallback(m_data);
    }
    m_data = nullptr;
    m_size = 0;
}

void Resource::Release() {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // A load still under way writes into this record: let it finish first.
    if (GetState() == kRequested) WaitForLoad();
    FreeData();
    m_state.store(kFreed, std::memory_order_release);
    Allocator* recordAllocator = m_recordAllocator;
    this->~Resource();
    if (recordAllocator)
        recordAllocator->Free(this);
    else
        FwMem::CallFreeCallback(this);
}

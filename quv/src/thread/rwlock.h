// A reader-writer lock on one event flag: bit 0 is set while no reader is inside, bit 1 is a
// one-holder gate that guards the reader count and that a writer keeps while it writes.
#pragma once

#include <kiv/kernel.h>

#include <cstdint>

namespace quv::thread {

class RWLock {
public:
    // `option` is accepted and ignored.
    explicit RWLock(const char* name, int option = 0);
    RWLock(const RWLock&) = delete;
    RWLock& operator=(const RWLock&) = delete;
    ~RWLock();

    void ReaderLock();
    void ReaderUnlock();
    void WriterLock();
    void WriterUnlock();

private:
    KivUID evf;
    uint32_t reader_count = 0;
};

}  // namespace quv::thread

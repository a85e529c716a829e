// One named message pipe of the platform, created here or opened by name. Every transfer
// moves the whole size or nothing.
#pragma once

#include <cstdint>

namespace IPMI::impl {

class MsgPipe {
public:
    MsgPipe() = default;
    ~MsgPipe() { m_id = -1; }  // the kernel object outlives the wrapper until disconnect

    int create(const char* name, unsigned size);
    // A name nobody created gives 0x80020505.
    int connect(const char* name);
    // Deletes the pipe when this side created it, else closes this handle.
    int disconnect();
    // A null time-out waits without limit; a time-out that runs out gives 0x8002051A.
    int send(const void* data, unsigned size, unsigned* timeout);
    int trySend(const void* data, unsigned size);
    int recv(void* buffer, unsigned* received, unsigned size, unsigned* timeout);
    int tryRecv(void* buffer, unsigned* received, unsigned size);
    // Drops up to `size` bytes that are in the pipe now, so that a frame refused part way
    // leaves the stream at the start of the next one.
    void discard(unsigned size);

private:
    int32_t m_id = -1;
    bool m_owner = false;
};

}  // namespace IPMI::impl

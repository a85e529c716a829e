// One named event flag of the platform, created here or opened by name.
#pragma once

#include <cstdint>

namespace IPMI::impl {

class EventFlag {
public:
    EventFlag() = default;
    ~EventFlag() { m_id = -1; }  // the kernel object outlives the wrapper until disconnect

    int create(const char* name);
    int connect(const char* name);
    // Deletes the flag when this side created it, else closes this handle.
    int disconnect();
    int set(unsigned bits);
    int poll(unsigned bits, unsigned mode, unsigned* pattern);
    int wait(unsigned bits, unsigned mode, unsigned* pattern, unsigned* timeout);

private:
    int32_t m_id = -1;
    bool m_owner = false;
};

}  // namespace IPMI::impl

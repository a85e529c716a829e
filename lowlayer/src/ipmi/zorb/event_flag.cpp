#include "ipmi/zorb/event_flag.h"

#include <kiv/kernel.h>

#include "ipmi/console_output.h"

namespace IPMI::impl {
namespace {
constexpr const char* kFile = "lowlayer/src/ipmi/zorb/event_flag.cpp";
}

int EventFlag::create(const char* name) {
    int id = kivKernelCreateEventFlag(name, 0, 0, nullptr);
    if (id < 0) {
        printWrapperFailure(kFile, __LINE__,
                            "  [libipmi] kivKernelCreateEventFlag(name = %s) failed. %d (0x%x)\n",
                            name, id, unsigned(id));
        return id;
    }
    m_id = id;
    m_owner = true;
    return 0;
}

int EventFlag::connect(const char* name) {
    int id = kivKernelOpenEventFlag(name);
    if (id < 0) {
        printWrapperFailure(kFile, __LINE__,
                            "  [libipmi] kivKernelOpenEventFlag(name = %s) failed. %d (0x%x)\n",
                            name, id, unsigned(id));
        return id;
    }
    m_id = id;
    m_owner = false;
    return 0;
}

int EventFlag::disconnect() {
    return m_owner ? kivKernelDeleteEventFlag(m_id) : kivKernelCloseEventFlag(m_id);
}

int EventFlag::set(unsigned bits) {
    return kivKernelSetEventFlag(m_id, bits);
}

int EventFlag::poll(unsigned bits, unsigned mode, unsigned* pattern) {
    return kivKernelPollEventFlag(m_id, bits, mode, pattern);
}

int EventFlag::wait(unsigned bits, unsigned mode, unsigned* pattern, unsigned* timeout) {
    return kivKernelWaitEventFlag(m_id, bits, mode, pattern, timeout);
}

}  // namespace IPMI::impl

#include "ipmi/zorb/msg_pipe.h"

#include <kiv/kernel.h>

#include <algorithm>

#include "ipmi/console_output.h"
#include "ipmi/zorb/kernel_codes.h"

namespace IPMI::impl {
namespace {
constexpr const char* kFile = "lowlayer/src/ipmi/zorb/msg_pipe.cpp";
constexpr int kAttributes = 0x23;
}  // namespace

int MsgPipe::create(const char* name, unsigned size) {
    int id = kivKernelCreateMsgPipe(name, 0, kAttributes, size, nullptr);
    if (id < 0) {
        printWrapperFailure(
            kFile, __LINE__,
            "  [libipmi] kivKernelCreateMsgPipe(name = %s, size = %u) failed. %d (0x%x)\n", name,
            size, id, unsigned(id));
        return id;
    }
    m_id = id;
    m_owner = true;
    return 0;
}

int MsgPipe::connect(const char* name) {
    int id = kivKernelOpenMsgPipe(name);
    if (id < 0) {
        printWrapperFailure(kFile, __LINE__,
                            "  [libipmi] kivKernelOpenMsgPipe(name = %s) failed. %d (0x%x)\n", name,
                            id, unsigned(id));
        if (id == KIV_KERNEL_ERROR_UNKNOWN_NAME || id == KIV_KERNEL_ERROR_UNKNOWN_UID)
            return kErrorNotFound;
        return id;
    }
    m_id = id;
    m_owner = false;
    return 0;
}

int MsgPipe::disconnect() {
    return m_owner ? kivKernelDeleteMsgPipe(m_id) : kivKernelCloseMsgPipe(m_id);
}

int MsgPipe::send(const void* data, unsigned size, unsigned* timeout) {
    return mapTimeout(
        kivKernelSendMsgPipe(m_id, data, size, KIV_KERNEL_MSG_PIPE_MODE_FULL, nullptr, timeout));
}

int MsgPipe::trySend(const void* data, unsigned size) {
    return kivKernelTrySendMsgPipe(m_id, data, size, KIV_KERNEL_MSG_PIPE_MODE_FULL, nullptr);
}

int MsgPipe::recv(void* buffer, unsigned* received, unsigned size, unsigned* timeout) {
    return mapTimeout(kivKernelReceiveMsgPipe(m_id, buffer, size, KIV_KERNEL_MSG_PIPE_MODE_FULL,
                                              received, timeout));
}

int MsgPipe::tryRecv(void* buffer, unsigned* received, unsigned size) {
    return kivKernelTryReceiveMsgPipe(m_id, buffer, size, KIV_KERNEL_MSG_PIPE_MODE_FULL, received);
}

void MsgPipe::discard(unsigned size) {
    unsigned char scratch[256];
    while (size > 0) {
        unsigned moved = 0;
        unsigned chunk = std::min<unsigned>(size, sizeof scratch);
        if (kivKernelTryReceiveMsgPipe(m_id, scratch, chunk, KIV_KERNEL_MSG_PIPE_MODE_ASAP,
                                       &moved) < 0 ||
            moved == 0)
            return;
        size -= moved;
    }
}

}  // namespace IPMI::impl

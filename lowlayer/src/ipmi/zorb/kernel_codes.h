// The kernel results that the wrappers turn into the library's codes.
#pragma once

#include <kiv/kernel.h>

#include "ipmi/error.h"

namespace IPMI::impl {

inline int mapTimeout(int result) {
    return result == KIV_KERNEL_ERROR_WAIT_TIMEOUT ? kErrorTimeout : result;
}

}  // namespace IPMI::impl

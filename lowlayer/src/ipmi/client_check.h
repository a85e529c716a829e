// A kernel call on an object the client already holds must not fail: a failure is an
// internal fault of the library and stops at a breakpoint.
#pragma once

#include "ipmi/console_output.h"

#define IPMI_CHECK_OWN(call, operation)                                                   \
    do {                                                                                  \
        int ipmi_check_result_ = (call);                                                  \
        if (ipmi_check_result_ < 0)                                                       \
            ::IPMI::impl::assertionFailure("lowlayer/src/ipmi/client_impl.cpp", __LINE__, \
                                           operation, ipmi_check_result_);                \
    } while (0)

// The GPU call counters of kiv/testing.h.
#include "gxm/test_counters.h"

namespace kivhost::gxm {

KivTestGxmCounters& Counters() {
    static KivTestGxmCounters counters{};
    return counters;
}

}  // namespace kivhost::gxm

extern "C" {

void kivTestGetGxmCounters(KivTestGxmCounters* out) {
    if (out) *out = kivhost::gxm::Counters();
}

void kivTestResetGxmCounters(void) {
    kivhost::gxm::Counters() = KivTestGxmCounters{};
}

}  // extern "C"

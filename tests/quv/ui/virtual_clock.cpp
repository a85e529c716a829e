// The UI tests run on the host's virtual clock, so that time stamps and millisecond thresholds
// are exact: one vertical blank is one 60 Hz frame.
#include <cstdlib>

namespace {

// Before every ordinary static initialiser: the host reads the setting once, on first use.
__attribute__((constructor(101))) void UseVirtualClock() {
    setenv("KIV_CLOCK", "virtual", 1);
}

}  // namespace

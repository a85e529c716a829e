// The text tests run on the host's virtual clock, so that page times of animated pictures are
// exact: time moves only when a test advances it.
#include <cstdlib>

namespace {

// Before every ordinary static initialiser: the host reads the setting once, on first use.
__attribute__((constructor(101))) void UseVirtualClock() {
    setenv("KIV_CLOCK", "virtual", 1);
}

}  // namespace

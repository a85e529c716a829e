// The map tests run on the host's virtual clock, so that the page's initialisation delay is
// exact.
#include <cstdlib>

namespace {

// Before every ordinary static initialiser: the host reads the setting once, on first use.
__attribute__((constructor(101))) void UseVirtualClock() {
    setenv("KIV_CLOCK", "virtual", 1);
}

}  // namespace

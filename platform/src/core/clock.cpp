#include "core/clock.h"

#include <atomic>
#include <ctime>

#include "core/run_settings.h"

namespace kivhost::clock {
namespace {

uint64_t RealMicros() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

// The virtual clock starts at one second so that a time of zero never appears.
std::atomic<uint64_t> g_virtual_micros{1000000};

}  // namespace

bool IsVirtual() {
    static const bool is_virtual = settings::VirtualClock();
    return is_virtual;
}

uint64_t NowMicros() {
    return IsVirtual() ? g_virtual_micros.load() : RealMicros();
}

void AdvanceVirtual(uint64_t micros) {
    g_virtual_micros.fetch_add(micros);
}

}  // namespace kivhost::clock

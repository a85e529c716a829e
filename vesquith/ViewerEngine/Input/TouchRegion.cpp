// Touch regions: allocation through the engine's heap and the horizontal thirds.
#include "Input/TouchRegion.h"

#include "Fp/FwMem.h"

void* TouchRegion::operator new(std::size_t size) noexcept {
    return FwMem::CallAllocCallback(unsigned(size), 16, nullptr, 0);
}

void TouchRegion::operator delete(void* block) {
    if (block) FwMem::CallFreeCallback(block);
}

TouchRegionHorz::TouchRegionHorz(int32_t horzRegion, int32_t sensor)
    : TouchRegion(sensor), m_horzRegion(horzRegion) {
    FwVector min, max;
    Touch::GetSensorArea(sensor, min, max);
    // Thirds by division: 480 × 0.3333333 in floats would put the first bound at 159.99998.
    const float width = max.X() - min.X();
    m_firstBound = min.X() + width / 3.0f;
    m_secondBound = min.X() + width * 2.0f / 3.0f;
}

bool TouchRegionHorz::TestPosition(const FwVector& position, int32_t sensor) const {
    if (!AcceptsSensor(sensor)) return false;
    const float x = position.X();
    switch (m_horzRegion) {
        case kLeft:
            return x < m_firstBound;
        case kCentre:
            return m_firstBound < x && x < m_secondBound;
        case kRight:
            return x > m_secondBound;
        default:
            return false;
    }
}

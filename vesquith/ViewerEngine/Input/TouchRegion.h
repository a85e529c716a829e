// Screen regions that touch gestures are registered for, tested in touch space.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Fp/FwMath.h"
#include "Input/Touch.h"

class TouchRegion {
public:
    explicit TouchRegion(int32_t sensor = Touch::kAnySensor) : m_sensor(sensor) {}
    virtual ~TouchRegion() = default;
    virtual bool TestPosition(const FwVector& position, int32_t sensor) const = 0;

    // Regions are owned by gesture registrations, which free them through the engine's heap.
    static void* operator new(std::size_t size) noexcept;  // null when the heap is full
    static void operator delete(void* block);

protected:
    bool AcceptsSensor(int32_t sensor) const {
        return m_sensor == Touch::kAnySensor || m_sensor == sensor;
    }

    int32_t m_sensor;  // Touch::kAnySensor: any
};

// The left, centre or right third of its sensor, bounds excluded.
class TouchRegionHorz : public TouchRegion {
public:
    enum HorzRegion : int32_t { kLeft = 0, kCentre = 1, kRight = 2 };

    TouchRegionHorz(int32_t horzRegion, int32_t sensor);
    bool TestPosition(const FwVector& position, int32_t sensor) const override;

private:
    int32_t m_horzRegion;
    float m_firstBound;
    float m_secondBound;
};

// TouchRegionAnywhere: a touch region that accepts every position of one sensor.
#pragma once

#include "Input/TouchRegion.h"

class TouchRegionAnywhere : public TouchRegion {
public:
    explicit TouchRegionAnywhere(int32_t sensor) : TouchRegion(sensor) {}
    bool TestPosition(const FwVector&, int32_t sensor) const override {
        return AcceptsSensor(sensor);
    }
};

// A pad whose pulsed, pressed and held inputs and stick values a test sets per frame.
#pragma once

#include <cstdint>
#include <set>

#include "Input/Input.h"

namespace comic_test {

class ScriptedInput : public Input {
public:
    void Clear() {
        pulsed.clear();
        pressed.clear();
        held.clear();
        axisX = axisY = 0.0f;
    }
    bool HasPulsed(int32_t id, bool*) override { return pulsed.count(id) != 0; }
    bool IsPressed(int32_t id) const override { return pressed.count(id) != 0; }
    bool IsHeld(int32_t id) const override { return held.count(id) != 0; }
    float GetAxisX(int32_t id) const override { return id == kStickLeft ? axisX : 0.0f; }
    float GetAxisY(int32_t id) const override { return id == kStickLeft ? axisY : 0.0f; }

    std::set<int32_t> pulsed;
    std::set<int32_t> pressed;
    std::set<int32_t> held;
    float axisX = 0.0f;
    float axisY = 0.0f;
};

}  // namespace comic_test

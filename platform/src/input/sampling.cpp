/*
 * Passes one timestamp to pad, touch and motion, so their samples carry the same time.
 */
#include "input/devices.h"

namespace kivhost::input {

void SampleAll(uint32_t micros) {
    SamplePad(micros);
    SampleTouch(micros);
    SampleMotion(micros);
}

void ResetAll() {
    ResetPad();
    ResetTouch();
    ResetMotion();
}

}  // namespace kivhost::input

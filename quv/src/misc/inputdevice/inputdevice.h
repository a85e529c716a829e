// The input device layer: pad, touch panels and motion sensor started, stopped and polled as
// one unit, with one frame's data handed to every registered input listener.
#pragma once

#include <cstdint>

#include "common/shared_ptr.h"
#include "misc/inputdevice/motionsensor.h"
#include "misc/inputdevice/pad.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"

namespace quv::inputdevice {

// One frame of every device: current and previous records.
struct Data {
    const pad::Data* m_pad_data = nullptr;
    const pad::Data* m_pad_data_pre = nullptr;
    const touchscreen::Data* m_touch_data = nullptr;
    const touchscreen::Data* m_touch_data_pre = nullptr;
    const touchscreen::Data* m_touch_rear_data = nullptr;
    const touchscreen::Data* m_touch_rear_data_pre = nullptr;
    const motionsensor::Data* m_motion_data = nullptr;
    const motionsensor::Data* m_motion_data_pre = nullptr;
};

struct InitParam {
    int32_t m_mode = 0;  // 1 starts the devices for the common dialog, anything else normally
};

class InputListener {
public:
    InputListener() = default;
    virtual ~InputListener() = default;
    InputListener(const InputListener&) = delete;
    InputListener& operator=(const InputListener&) = delete;

    virtual void OnUpdate(const Data* data) {}
};

using InputListenerPtr = common::SharedPtr<InputListener>;

// Each returns the bitwise OR of the three devices' results.
int32_t Init(InitParam& param);
int32_t End();
int32_t Update(float dt);

// -1 when the same listener object is already registered.
int32_t AddInputListener(InputListenerPtr& listener);
// -1 when the list is empty or the object is not registered.
int32_t DelInputListener(InputListenerPtr& listener);

void Lock();
void Unlock();

}  // namespace quv::inputdevice

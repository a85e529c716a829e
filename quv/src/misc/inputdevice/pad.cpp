// The pad device over the platform's controller sampling.
#include "misc/inputdevice/pad.h"

#include <kiv/ctrl.h>

#include <cstring>

namespace quv::inputdevice::pad {
namespace {

struct BitPair {
    uint32_t pad_bit;
    uint32_t platform_bit;
};

constexpr BitPair kButtonMap[16] = {
    {Data::PAD_UP, 0x00000010},       {Data::PAD_DOWN, 0x00000040},
    {Data::PAD_LEFT, 0x00000080},     {Data::PAD_RIGHT, 0x00000020},
    {Data::PAD_ENTER, 0x00002000},    {Data::PAD_ESCAPE, 0x00004000},
    {Data::PAD_MENU, 0x00001000},     {Data::PAD_DISPLAY, 0x00008000},
    {Data::PAD_SELECT, 0x00000001},   {Data::PAD_START, 0x00000008},
    {Data::PAD_L, 0x00000100},        {Data::PAD_R, 0x00000200},
    {Data::PAD_QIRN, 0x00010000},     {Data::PAD_KEY_OPEN, 0x20000000},
    {Data::PAD_VOL_PLUS, 0x00100000}, {Data::PAD_VOL_MINUS, 0x00200000},
};

InitParam s_init_param;
Data s_curr_data;
Data s_prev_data;
// The buttons as read last frame, before masking: a mask bit ends only when its button's own
// state changes, not when the reported (masked) bits differ from the raw ones.
uint32_t s_prev_raw = 0;
uint32_t s_button_mask = 0;
int32_t s_lock_counter = 0;
DeviceHandler s_device_handler = nullptr;

bool CommonDialog() {
    return s_init_param.m_mode == InitParam::Mode_CommonDialog;
}

}  // namespace

int32_t Init(InitParam& param) {
    int32_t rc = param.m_mode == InitParam::Mode_CommonDialog ? kivCtrlSetSamplingModeExt(1)
                                                              : kivCtrlSetSamplingMode(1);
    if (rc != 0) return rc;
    s_init_param = param;
    s_curr_data.paddata = 0;
    s_prev_data.paddata = 0;
    s_prev_raw = 0;
    s_button_mask = 0;
    s_lock_counter = 0;
    return 0;
}

int32_t End() {
    return CommonDialog() ? kivCtrlSetSamplingModeExt(0) : kivCtrlSetSamplingMode(0);
}

int32_t Update(float, const Data** current, const Data** previous) {
    if (current) *current = &s_curr_data;
    if (previous) *previous = &s_prev_data;
    s_prev_data = s_curr_data;

    KivCtrlData sample;
    std::memset(&sample, 0, sizeof sample);
    int32_t rc = CommonDialog() ? kivCtrlReadBufferPositiveExt(0, &sample, 1)
                                : kivCtrlReadBufferPositive(0, &sample, 1);
    if (rc < 0) return rc;

    uint32_t bits = 0;
    for (const BitPair& p : kButtonMap)
        if (sample.Buttons & p.platform_bit) bits |= p.pad_bit;
    s_curr_data.paddata = bits;
    s_curr_data.analog = {sample.Lx, sample.Ly, sample.Rx, sample.Ry};

    // Every button held while locked is suppressed until it is released, also one pressed in
    // a locked frame (its change must not end the mask it has just been given).
    if (s_lock_counter > 0) s_button_mask |= bits;
    if (s_button_mask != 0) {
        uint32_t old_mask = s_button_mask;
        s_button_mask &= ~(bits ^ s_prev_raw);
        s_curr_data.paddata = bits & ~old_mask;
    }
    if (s_lock_counter > 0) s_button_mask |= bits;
    s_prev_raw = bits;

    if ((s_curr_data.paddata != 0 || s_curr_data.paddata != s_prev_data.paddata) &&
        s_device_handler)
        s_device_handler(&s_curr_data);
    return 0;
}

uint32_t SetMask(uint32_t mask) {
    s_button_mask |= mask;
    return s_button_mask;
}

uint32_t GetMask() {
    return s_button_mask;
}

void Lock() {
    ++s_lock_counter;
}

void Unlock() {
    if (s_lock_counter > 0) --s_lock_counter;
}

bool IsLocked() {
    return s_lock_counter > 0;
}

DeviceHandler SetDeviceHandler(DeviceHandler handler) {
    DeviceHandler previous = s_device_handler;
    s_device_handler = handler;
    return previous;
}

}  // namespace quv::inputdevice::pad

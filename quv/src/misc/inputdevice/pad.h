// The pad device: one button and stick sample per frame in the framework's own pad bits, with
// a button mask and a nestable lock.
#pragma once

#include <cstdint>

namespace quv::inputdevice::pad {

struct Data {
    enum : uint32_t {
        PAD_UP = 0x0001,
        PAD_DOWN = 0x0002,
        PAD_LEFT = 0x0004,
        PAD_RIGHT = 0x0008,
        PAD_ENTER = 0x0010,
        PAD_ESCAPE = 0x0020,
        PAD_MENU = 0x0040,
        PAD_DISPLAY = 0x0080,
        PAD_SELECT = 0x0100,
        PAD_START = 0x0200,
        PAD_L = 0x0400,
        PAD_R = 0x0800,
        PAD_QIRN = 0x1000,
        PAD_KEY_OPEN = 0x2000,
        PAD_VOL_PLUS = 0x4000,
        PAD_VOL_MINUS = 0x8000,
    };
    struct Analog {
        uint16_t Lx, Ly, Rx, Ry;
    };

    uint32_t paddata = 0;
    Analog analog = {0, 0, 0, 0};
};

struct InitParam {
    enum Mode : int32_t { Mode_Normal = 0, Mode_CommonDialog = 1 };
    int32_t m_mode = Mode_Normal;
};

using DeviceHandler = void (*)(const Data*);

int32_t Init(InitParam& param);
int32_t End();
// `current` and `previous` (either may be null) receive the module's two records.
int32_t Update(float dt, const Data** current, const Data** previous);
// ORs `mask` into the masked buttons and returns the new mask.
uint32_t SetMask(uint32_t mask);
uint32_t GetMask();
void Lock();
void Unlock();
bool IsLocked();
DeviceHandler SetDeviceHandler(DeviceHandler handler);

}  // namespace quv::inputdevice::pad

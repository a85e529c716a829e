// The touch panels (port 0 front, 1 rear): each finger bound to one of eight slots for as long
// as it touches, one state change per slot and frame, screen and centre-origin coordinates, a
// short per-slot history for press points and velocities, masks, locks and platform regions.
#pragma once

#include <cstdint>

#include "math/rect.h"

namespace quv::inputdevice::touchscreen {

enum : int32_t {
    STATE_NONE = 0,
    STATE_PRESS = 1,
    STATE_RELEASE = 2,
    STATE_MOVE = 3,
};

enum : int32_t {
    RESULT_INVALID_PORT = static_cast<int32_t>(0x80AF5120),
    RESULT_INVALID_REGION = static_cast<int32_t>(0x80AF5121),
};

struct Data {
    uint32_t time_stamp;  // microseconds of the reading
    int32_t x, y;         // screen pixels, top-left origin, y downwards
    int32_t force;
    int32_t state;
    int32_t center_orig_x, center_orig_y;  // centre origin, y upwards, viewport units
};

struct DataList {
    enum { MAX_DATA = 8 };
    Data data[MAX_DATA];
};

struct Coordinate {
    uint32_t time_stamp;
    uint16_t x, y;
};

struct HistoryData {
    enum {
        MAX_HISTORY = 12,
        AVERAGE_TIME_SHORT = 50,
        AVERAGE_TIME_MIDDLE = 100,
        AVERAGE_TIME_LONG = 200,
    };
    int16_t hcount;
    Coordinate data[MAX_HISTORY];  // newest first
    Coordinate press;
};

struct DeviceInfo {
    float pixel_per_mm;
};

struct InitParam {
    enum Mode : int32_t { Mode_Normal = 0, Mode_CommonDialog = 1 };
    int32_t m_mode = Mode_Normal;
};

using DeviceHandler = void (*)(const DataList*);

int32_t Init(InitParam& init_param);
int32_t End();
int32_t Update(float diff_time, const Data** front_data, const Data** back_data,
               const Data** front_data_pre, const Data** back_data_pre);

uint32_t SetMask(uint32_t port, uint32_t mask);
uint32_t GetMask(uint32_t port);
void Lock(uint32_t port);
void Unlock(uint32_t port);
bool IsLocked(uint32_t port);
DeviceHandler SetDeviceHandler(uint32_t port, DeviceHandler new_handler);

void SetScreenResolution(uint32_t width, uint32_t height);
void GetScreenResolution(uint32_t& width, uint32_t& height);
void SetScreenViewport(int32_t x, int32_t y, uint32_t width, uint32_t height);
void GetScreenViewport(int32_t& x, int32_t& y, uint32_t& width, uint32_t& height);
void GetDeviceInfo(uint32_t port, DeviceInfo* info);

// Module regions 0 to 5, in centre-origin screen coordinates.
int32_t SetRegion(uint32_t port, uint32_t region_num, math::rect* region);
int32_t ClearRegion(uint32_t port, uint32_t region_num);
int32_t ActivateRegion(uint32_t port, uint32_t region_num, bool activate);
int32_t ActivateDefaultRegion(uint32_t port, bool activate);

void ConvertOriginTopleftToCenter(float x, float y, float& center_orig_x, float& center_orig_y);
math::rect ConvertRegionCenterToTopleft(math::rect lh_region, uint32_t z_rot);
void ConvertLeftHandToScreen(float x, float y, float& topleft_orig_x, float& topleft_orig_y);

int32_t GetPointFromTopleft(uint32_t port, uint32_t id, float& x, float& y);
int32_t GetPointFromCenter(uint32_t port, uint32_t id, float& x, float& y);
void GetData(uint32_t port, uint32_t id, const Data** data);
void GetDataPre(uint32_t port, uint32_t id, const Data** data);
int32_t GetPressPointFromTopLeft(uint32_t port, uint32_t id, float& x, float& y);
int32_t GetPressPointFromCenter(uint32_t port, uint32_t id, float& cx, float& cy);
// Pixels per millisecond over about `average_time` milliseconds, top-left axes.
int32_t GetVelocity(uint32_t port, uint32_t id, uint32_t average_time, float& x, float& y);

}  // namespace quv::inputdevice::touchscreen

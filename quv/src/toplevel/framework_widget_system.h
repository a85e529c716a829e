// The framework's one door to the widget system's start-up, frame swap and shutdown: the
// graphics device, the drawing environment, the root screen on the display surface and the
// input devices, and the drawing of the environment's scenes.
#pragma once

#include <cstdint>

#include "graphics/gutils/hux/gutil.h"
#include "widget/core/environment.h"
#include "widget/core/environment_records.h"
#include "widget/wutil.h"

namespace quv::ui {
class Screen;
}  // namespace quv::ui

namespace quv::fwsys {

// What the widget system starts with; sizes and addresses of the pools are written back.
struct InitParam {
    gutil::WinHandle whandle;
    int32_t virtual_w = 0;
    int32_t virtual_h = 0;
    const ui::ResolutionInfo* resolution_info = nullptr;
    int32_t resolution_num = 0;
    uint32_t resolution_id_init = 0;
    // Device memory, the two pools, the text thread and the font files.
    gutil::InitParam graphics;
    void* listener[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t input_device_mode = 0;
};

// A window of the initial resolution's screen size (else w × h) with the default GPU sizes.
ui::wutil::DevInitParam DebugDevInit(int32_t w, int32_t h, const ui::ResolutionInfo* rinfo,
                                     int32_t rnum, uint32_t rini);
int32_t DevInit(ui::wutil::DevInitParam& param);
// Reserves the default pools its sizes leave at 0 (writing them back), starts graphics, text
// and input, and makes the root screen.
int32_t Init(InitParam& param);
void SetEnv(ui::Environment* env);
// Presents the root screen's frame: -1 without a root screen.
int32_t Swap();
void Term();
void DevTerm();

ui::Screen* RootScreen();
// Draws every scene of the environment, in update order.
void DrawEnvironment(ui::Environment* env);

}  // namespace quv::fwsys

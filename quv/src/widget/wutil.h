// The widget system's module functions: start-up and shutdown of the layers under the widgets
// (graphics pools and utilities, text, the root screen, the input devices, the process-wide
// keyboard and dialog listeners), the per-frame swap, development helpers, the orientation
// callback that turns the device's attitude into resolution requests, and the functions that
// post raw input and state events.
#pragma once

#include <cstdint>

#include "common/string_types.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/surface/surface.h"
#include "misc/inputdevice/motionsensor.h"
#include "misc/inputdevice/pad.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/core/environment.h"
#include "widget/core/handler.h"

namespace quv::ui {
// The keyboard and dialog bridges of the text box, web view and map view; the widget set's
// start-up hands on those it is given and makes the text box's own when none is.
class TextBoxEditListener;
class WebViewEditListener;
class MessageDialogListener;
class IWebViewListener;
}  // namespace quv::ui

namespace quv::ui::wutil {

struct InitParam {
    gutil::WinHandle whandle;
    void* default_shader_addr = nullptr;
    int default_shader_size = 0;
    void* surf_dev_mem_addr = nullptr;
    int surf_dev_mem_size = 0;
    void* surf_def_pool_addr = nullptr;
    int surf_def_pool_size = 0;
    void* text_pool_addr = nullptr;
    int text_pool_size = 0;
    int text_thread_priority = 110;
    unsigned pgf_heap_size = 0x80000;
    void* pgf_latin_addr = nullptr;
    unsigned pgf_latin_size = 0;
    void* pgf_japanese_addr = nullptr;
    unsigned pgf_japanese_size = 0;
    void* pgf_chinese_addr = nullptr;
    unsigned pgf_chinese_size = 0;
    void* pgf_hangul_addr = nullptr;
    unsigned pgf_hangul_size = 0;
    int virtual_screen_width = 0;
    int virtual_screen_height = 0;
    int resolution_info_num = 0;
    int resolution_id_init = 0;
    const ResolutionInfo* resolution_info_array = nullptr;
    unsigned input_device_mode = 0;
    inputdevice::pad::DeviceHandler input_handler_pad = nullptr;
    inputdevice::touchscreen::DeviceHandler input_handler_touch = nullptr;
    inputdevice::touchscreen::DeviceHandler input_handler_touch_rear = nullptr;
    inputdevice::motionsensor::DeviceHandler input_handler_motion_sensor = nullptr;
    TextBoxEditListener* edit_listener = nullptr;
    WebViewEditListener* web_edit_listener = nullptr;
    MessageDialogListener* message_dialog_listener = nullptr;
    IWebViewListener* webview_listener = nullptr;
};

struct DevInitParam {
    gutil::WinHandle whandle;
    uint32_t frame_buffer_mode = 0;
    uint32_t graph_heap_size_on_main_memory = 0x100000;
    uint32_t graph_heap_size_on_video_memory = 0;
    uint32_t display_list_size = 0;
    uint32_t parameter_buffer_size = 0;
    uint32_t parameter_buffer_location = 0;
    int resolution_info_num = 0;
    int resolution_id_init = 0;
    const ResolutionInfo* resolution_info_array = nullptr;
};

// The graphics device; remembers the frame-buffer mode for the root screen.
int DevInit(DevInitParam& param);
void DevTerm();
// The lower layers in order; 0, the graphics layer's negative result, or the surfaces'
// out-of-memory result when a pool it must allocate cannot be had. Writes back the pools it
// allocated and the screen size of the initial resolution.
int Init(InitParam& param);
// Stops them again; the pools stay (debug::Term frees the ones Init allocated).
int Term();
// Presents the frame, then polls the input devices.
int Swap();

TextBoxEditListener* GetEditListener();
WebViewEditListener* GetWebEditListener();
MessageDialogListener* GetMessageDialogListener();
IWebViewListener* GetWebViewListener();

// Where Init takes the pools it allocates: graphics system memory by default. Returns the
// previous function.
using PoolAllocator = void* (*)(unsigned size, const char* name);
PoolAllocator SetPoolAllocator(PoolAllocator alloc);

namespace debug {
// Device parameters for a development window of the initial resolution's screen size (else
// buf_w x buf_h).
DevInitParam DevInit(int buf_w, int buf_h, const ResolutionInfo* rinfo, int rnum, int rini);
// Start-up parameters with a development heap; the virtual size from the initial resolution,
// else vw x vh, else the window's.
InitParam Init(gutil::WinHandle whandle, int vw, int vh, const ResolutionInfo* rinfo, int rnum,
               int rini);
// Frees the pools of `param` that Init allocated (never memory the caller gave) and the heap.
int Term(InitParam& param);
inline void DevTerm() {}
void vec4_printf(char* str, const math::v4& data);
// A picture file as a surface of the default pool; 0 when a surface resulted, -1 when the
// file cannot be opened, held or read.
int LoadGimTexture(const quv::basic_string<char>& path,
                   quv::intrusive_ptr<graph::Surface>& surf_ptr);
int LoadPngTexture(const quv::basic_string<char>& path,
                   quv::intrusive_ptr<graph::Surface>& surf_ptr);
}  // namespace debug

// Remembers the environment the orientation callback requests resolutions from.
void SetEnv(Environment* env);
Environment* TargetEnv();

void PostTouchScreenEvent(Environment* env, int type, int state, int x, int y, int z, int touch_id);
void PostKeycodeEvent(Environment* env, int type, int port, int keydev, int keycode, int modify,
                      int repeat, int mode);
void PostStateEvent(Environment* env, int type, Handler* tgt);

}  // namespace quv::ui::wutil

// Requests the resolution that matches the device's attitude: a turn past half a g either way.
void cb_motion_sensor_device_handler(const quv::inputdevice::motionsensor::Data* data);

// The widget system's start-up, swap and shutdown as the framework drives them, through the
// widget set's module functions.
#include "toplevel/framework_widget_system.h"

#include "widget/screen.h"
#include "widget/wutil.h"

namespace quv::fwsys {

ui::wutil::DevInitParam DebugDevInit(int32_t w, int32_t h, const ui::ResolutionInfo* rinfo,
                                     int32_t rnum, uint32_t rini) {
    return ui::wutil::debug::DevInit(w, h, rinfo, rnum, static_cast<int>(rini));
}

int32_t DevInit(ui::wutil::DevInitParam& param) {
    return ui::wutil::DevInit(param);
}

// param is both input and output: its graphics settings are copied into w, and four pool fields
// are copied back after the start.
int32_t Init(InitParam& param) {
    const gutil::InitParam& g = param.graphics;
    ui::wutil::InitParam w;
    w.whandle = param.whandle;
    w.surf_dev_mem_addr = g.surf_dev_mem_addr;
    w.surf_dev_mem_size = g.surf_dev_mem_size;
    w.surf_def_pool_addr = g.surf_def_pool_addr;
    w.surf_def_pool_size = g.surf_def_pool_size;
    w.text_pool_addr = g.text_pool_addr;
    w.text_pool_size = g.text_pool_size;
    w.text_thread_priority = g.text_thread_priority;
    w.pgf_heap_size = g.pgf_heap_size;
    w.pgf_latin_addr = g.pgf_latin_addr;
    w.pgf_latin_size = g.pgf_latin_size;
    w.pgf_japanese_addr = g.pgf_japanese_addr;
    w.pgf_japanese_size = g.pgf_japanese_size;
    w.pgf_chinese_addr = g.pgf_chinese_addr;
    w.pgf_chinese_size = g.pgf_chinese_size;
    w.pgf_hangul_addr = g.pgf_hangul_addr;
    w.pgf_hangul_size = g.pgf_hangul_size;
    w.virtual_screen_width = param.virtual_w;
    w.virtual_screen_height = param.virtual_h;
    w.resolution_info_array = param.resolution_info;
    w.resolution_info_num = param.resolution_num;
    w.resolution_id_init = static_cast<int>(param.resolution_id_init);
    w.input_device_mode = static_cast<unsigned>(param.input_device_mode);
    // The slot order is a contract with the caller: text box, web edit, message dialog, web view.
    // A cast from void* is unchecked and adjusts no address, so each slot must have been filled
    // from a pointer of exactly this interface type. An empty slot stays null.
    w.edit_listener = static_cast<ui::TextBoxEditListener*>(param.listener[0]);
    w.web_edit_listener = static_cast<ui::WebViewEditListener*>(param.listener[1]);
    w.message_dialog_listener = static_cast<ui::MessageDialogListener*>(param.listener[2]);
    w.webview_listener = static_cast<ui::IWebViewListener*>(param.listener[3]);
    // The result is kept rather than returned at once, so that the pool fields are written back
    // even when the start fails.
    const int32_t result = ui::wutil::Init(w);
    // The pools the widget system reserved for sizes of 0 are the framework's to free.
    param.graphics.surf_def_pool_addr = w.surf_def_pool_addr;
    param.graphics.surf_def_pool_size = w.surf_def_pool_size;
    param.graphics.text_pool_addr = w.text_pool_addr;
    param.graphics.text_pool_size = w.text_pool_size;
    return result;
}

// Call this after Init, which makes the root screen that is handed to the environment. A null env
// is still passed on, and only the screen step is skipped.
void SetEnv(ui::Environment* env) {
    ui::wutil::SetEnv(env);
    // The environment draws its scenes on the root screen, within one scene of the display.
    if (env) env->SetScreen(RootScreen());
}

int32_t Swap() {
    return ui::wutil::Swap();
}

void Term() {
    ui::wutil::Term();
}

void DevTerm() {
    ui::wutil::DevTerm();
}

// Asks ui::Screen on each call and keeps no copy here.
ui::Screen* RootScreen() {
    return ui::Screen::GetRootScreen();
}

// Only draws; the frame is presented by Swap, so this comes before it. A null env draws nothing.
void DrawEnvironment(ui::Environment* env) {
    if (env) env->OnDraw();
}

}  // namespace quv::fwsys

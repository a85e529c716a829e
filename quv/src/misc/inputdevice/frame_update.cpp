// The per-frame pointer and keyboard update, installed into the graphics swap by Init.
#include "misc/inputdevice/frame_update.h"

#include <cstdint>

#include "common/frame_count.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "misc/inputdevice/keyboard_mouse.h"

namespace quv::inputdevice {
namespace {

uint32_t s_update_mark = 0;

}  // namespace

void maybe_update() {
    const uint32_t frame = quv::common::FrameCount();
    if (frame == s_update_mark) return;
    s_update_mark = frame;
    Mouse* mouse = GetMouse();
    mouse->update();
    Keyboard* keyboard = GetKeyboard();
    keyboard->read();
    keyboard->update();
    if (graph::arl::HasInstance()) {
        const graph::ViewportObj& viewport = graph::arl::Gl().get_viewport();
        mouse->reshape(viewport.m_w, viewport.m_h);
    }
}

}  // namespace quv::inputdevice

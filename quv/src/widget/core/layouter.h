// Strategy objects a widget may own: a layouter that arranges its children when something
// changed, an animator that drives a per-frame animation of the widget, and a focuser that
// scores it during focus search. Each holds its bound widget and a plain callback; subclasses
// override the core operation.
#pragma once

#include <cstdint>
#include <list>

namespace quv::ui {

class Widget;
struct FocusInfo;

using w_list_i = std::list<Widget*>::iterator;

class Layouter {
public:
    using LayoutCB = int32_t (*)(Layouter*, Widget*, void*, void*, void*);

    // `data` is not kept.
    Layouter(LayoutCB cb_layout, void* data) : m_cb_layout(cb_layout) {}
    virtual ~Layouter() = default;
    Layouter(const Layouter&) = delete;
    Layouter& operator=(const Layouter&) = delete;

    // Runs the core with the in-layout flag set; 0.
    int32_t OnUpdate();
    virtual int32_t OnUpdate_core();

    void BindWidget(Widget* w) { m_widget = w; }
    void SetDirty(uint32_t flags) { m_dirty |= static_cast<uint8_t>(flags); }
    bool IsDirty(uint32_t flags) const { return (m_dirty & flags) != 0; }
    void SetResolutionDirtyBegin(bool on) { m_reso_dirty_begin = on; }
    void SetResolutionDirtyEnd(bool on) { m_reso_dirty_end = on; }

    // A plain flag, not a counter: a nested pair clears it when the inner one ends.
    static void Enter() { s_enter_layout = 1; }
    static void Finish() { s_enter_layout = 0; }
    static bool IsEnter() { return s_enter_layout != 0; }

    Widget* m_widget = nullptr;
    LayoutCB m_cb_layout;
    uint8_t m_dirty = 1;
    uint8_t m_first = 1;
    bool m_reso_dirty_begin : 1 = false;
    bool m_reso_dirty_end : 1 = false;

private:
    static int32_t s_enter_layout;
};

class Animator {
public:
    using AnimatorCB = int32_t (*)(Animator*, Widget*, void*, void*, void*);

    // `data` is not kept.
    Animator(AnimatorCB cb_anim, void* data) : m_cb_anim(cb_anim) {}
    virtual ~Animator() = default;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Runs the core with the in-animator flag set and draw objects in their safe state, in
    // which changes do not mark them dirty; 0.
    int32_t OnUpdate();
    virtual int32_t OnUpdate_core();

    void BindWidget(Widget* w) { m_widget = w; }
    void SetDirty(uint32_t flags) { m_dirty |= static_cast<uint16_t>(flags); }
    bool IsDirty(uint32_t flags) const { return (m_dirty & flags) != 0; }

    // A plain flag like the layouter's; Enter also starts the draw objects' safe state and
    // Finish ends it.
    static void Enter();
    static void Finish();
    static bool IsEnter() { return s_enter_animator != 0; }

    Widget* m_widget = nullptr;
    AnimatorCB m_cb_anim;
    uint16_t m_dirty = 1;
    uint16_t m_first = 1;

private:
    static int32_t s_enter_animator;
};

class Focuser {
public:
    struct Hint {
        int32_t key_dir;
        const char* type_name;
    };
    using CallBack = int32_t (*)(Focuser*, Widget*, void*, const FocusInfo*, Hint*, Widget*,
                                 w_list_i*, w_list_i*, w_list_i*, w_list_i*);

    Focuser(CallBack cb, void* data) : m_cb_focus(cb) {}
    virtual ~Focuser() = default;
    Focuser(const Focuser&) = delete;
    Focuser& operator=(const Focuser&) = delete;

    void BindWidget(Widget* w) { m_widget = w; }
    // 0 without a widget or callback. The callback gets copies of the iterators, which it may
    // move without affecting the caller.
    virtual int32_t OnCalcScore(const FocusInfo* focus_info, Hint* hint, Widget* focus_sibling,
                                w_list_i begin_i, w_list_i end_i, w_list_i self_i,
                                w_list_i focus_sibling_i);

    Widget* m_widget = nullptr;
    CallBack m_cb_focus;
};

}  // namespace quv::ui

// The elastic pointer of a mochi gesture: a head on the gesture's start point, a tail on the
// finger and a body stretched between them; one cursor per touch panel and slot, kept by the
// mochi manager and reused.
#pragma once

#include <vector>

#include "widget/core/widget.h"

namespace quv::ui {

class MochiCursor : public Widget {
public:
    enum PartsType : int32_t {
        PARTS_TYPE_HEAD = 0,
        PARTS_TYPE_BODY = 1,
        PARTS_TYPE_TAIL = 2,
        PARTS_MAX = 3,
    };
    using PartsInitCallback = void (*)(MochiCursor* cursor, void* userdata);
    static constexpr float kShowMsec = 80.0f;
    static constexpr float kHideMsec = 200.0f;

    MochiCursor(Widget* parent, CreateParam* param);
    // Leaves the manager's list.
    ~MochiCursor() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    // Follows the finger while started.
    void Update() override;

    // Starts the cursor of (port, slot), made under the environment's root scene on first
    // use; nothing for a widget without an environment or root scene.
    static void Open(uint32_t port_id, uint32_t touch_id, Widget* w);
    static void Close(uint32_t port_id, uint32_t touch_id);
    // Runs for every cursor Open makes from now on.
    static void SetPartsInitCallback(PartsInitCallback cb_func, void* userdata);

    // Replaces a part by `widget` (a widget already below the cursor; null makes a plain one),
    // which takes the old part's position; the old part is destroyed.
    void SetPartsWidget(PartsType type, Widget* widget);
    Widget* GetPartsWidget(PartsType type) const { return m_parts[type]; }
    bool IsStarted() const { return m_is_started; }

    bool m_is_started = false;
    uint32_t m_port_id = 0;
    uint32_t m_touch_id = 0;
    Widget* m_data = nullptr;
    Widget* m_parts[PARTS_MAX] = {nullptr, nullptr, nullptr};

protected:
    friend class MochiManager;
    static const char* const m_widget_type;
    void Start(uint32_t port_id, uint32_t touch_id, Widget* w);
    void Stop();
    // Lays the parts out from the gesture listener's positions; stops without one.
    bool UpdateCursor();
    // Head on `ph`, tail on `pt` (pushed out to touch the head), body between; a cursor
    // missing a part does nothing.
    void UpdateFigure(const math::v2& ph, const math::v2& pt);
};

// The cursors Open made, by creation order, and the parts initialiser.
class MochiManager {
public:
    static MochiManager& GetInstance() { return s_instance; }
    MochiCursor* Find(uint32_t port_id, uint32_t touch_id) const;
    void Register(MochiCursor* cursor) { m_cursor_list.push_back(cursor); }
    void Unregister(MochiCursor* cursor);
    void Open(uint32_t port_id, uint32_t touch_id, Widget* w);
    void Close(uint32_t port_id, uint32_t touch_id);
    void SetPartsInitCallback(MochiCursor::PartsInitCallback cb_func, void* userdata) {
        m_init_func = cb_func;
        m_init_data = userdata;
    }

    std::vector<MochiCursor*> m_cursor_list;
    MochiCursor::PartsInitCallback m_init_func = nullptr;
    void* m_init_data = nullptr;

private:
    static MochiManager s_instance;
};

Widget* FactoryMochiCursor(Widget* parent);

}  // namespace quv::ui

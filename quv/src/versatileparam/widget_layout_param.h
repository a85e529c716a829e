// The layout part of a widget's description: position, size, rotation, alpha and the align,
// adjust, origin and anchor codes, optionally per screen resolution and animated by a timer.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "versatileparam/resolution_data.h"
#include "versatileparam/versatile_param.h"

namespace quv {
class Timer;
}

namespace quv::ui {

class Widget;

class WidgetLayoutParam : public VersatileParam {
public:
    // Limits of the panel's sliders.
    static const math::v3 MIN_WIDGET_POS, MAX_WIDGET_POS;
    static const math::v3 MIN_WIDGET_SIZE, MAX_WIDGET_SIZE;
    static const math::v3 MIN_WIDGET_ROT, MAX_WIDGET_ROT;

    WidgetLayoutParam();
    const char* GetParamName() const override { return m_param_name; }
    ~WidgetLayoutParam() override;
    // Applies the layout; position, size, rotation and alpha each animate with their own copy
    // of the timer.
    int32_t Set() override;
    // Takes the widget's current layout (and, with per-resolution values, its arrays).
    int32_t Get() override;
    int32_t Create(int mode) override;
    // Reads the fields, then resolves each resolution entry's hash to a resolution id or type
    // and drops the arrays that hold no value.
    int32_t Read(const cxml::Element* element) override;
    // Without per-resolution values one element; otherwise the element with one "resolution"
    // child per entry that has a position.
    int32_t Write(FilePtr file, uint32_t type, uint32_t indent) override;

    int32_t Init();
    int32_t InitResolution(int32_t num);
    int32_t SetTimer(Timer* timer);
    int32_t Attach(Widget* widget);
    // Leaves the widget, keeping the values; the next Attach starts afresh.
    void Detach();
    static void delete_cb(Widget* widget, void* data);

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    Widget* m_widget;
    Timer* m_timer;
    math::v3 m_pos;
    math::v3 m_size;
    math::v3 m_rot;
    float m_alpha;
    int32_t m_align[3];
    int32_t m_adjust[3];
    int32_t m_origin[3];
    int32_t m_anchor[3];
    ResolutionData* m_pos_array;
    ResolutionData* m_size_array;
    ResolutionData* m_rot_array;
    int32_t m_array_num;
    int32_t m_reso_id;
    int32_t m_reso_type;

private:
    // Frees an array and unbinds the list and panel entries that point at it, so that a later
    // read, draw or write never reaches the freed block.
    void DropArray(ResolutionData*& array);
    void FreeArrays();
    Timer* TimerCopy() const;
};

}  // namespace quv::ui

// Box parameter sets: registering the keys and applying them to a box or a dialog.
#include "widget/w_box_param.h"

#include <cstring>
#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/w_box.h"

namespace quv::ui {
namespace {

// The box a set applies to; null for another widget class.
Box* AsBox(Widget* widget) {
    // IsInherit climbs the class chain, so classes derived from Box pass too and the static_cast
    // stays valid for them.
    return widget != nullptr && widget->IsInherit(Box::TypeName()) ? static_cast<Box*>(widget)
                                                                   : nullptr;
}

}  // namespace

const char BoxParam::m_param_name[] = "box_base";
const char BoxLayoutParam::m_param_name[] = "layout_box";

int32_t BoxParam::Create(int mode) {
    // The base class registers its own keys first; a negative result from it is passed on and the
    // exclusive list key is not added.
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    // This key goes to m_serial alone; unlike the layout keys below, it gets no entry in m_visual.
    if (m_serial != nullptr)
        m_serial->AddParam("exclusive_list", &m_exclusive_list, ResourceParam::SEMANTIC_STRING);
    return 0;
}

int32_t BoxParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    Box* box = AsBox(m_widget);
    // A widget that is not a box, or a set whose list was never filled in, counts as success with
    // nothing to apply.
    if (box == nullptr || m_exclusive_list == nullptr) return 0;
    // strtok_r writes terminators into the text it splits, so it works on a local copy and
    // m_exclusive_list stays whole for a later Set.
    char list[MAX_EXCLUSIVE_LIST_LEN];
    std::strncpy(list, m_exclusive_list, sizeof list - 1);
    // strncpy adds no terminator when the source fills the count, so the last byte is set by hand.
    // At most 255 characters of the list are used.
    list[sizeof list - 1] = '\0';
    char* rest = nullptr;
    // Runs of separators count as one, so "a, b" gives the tokens a and b, and an empty list gives
    // none. Only the first call passes the buffer; the later ones continue from rest.
    for (char* token = strtok_r(list, ", \t", &rest); token != nullptr;
         token = strtok_r(nullptr, ", \t", &rest))
        if (Widget* child = box->FindChild(IDParam(token), Widget::FIND_DIRECT_ONLY))
            box->AddToExclusiveList(child);
    return 0;
}

BoxLayoutParam::BoxLayoutParam() {
    m_layout_type = Box::LAYOUT_MANUAL;
    TakeLayoutVars(Box::LAYOUT_VARS_INITAL_VALUE);
    m_children_adjust_x = Box::CHILDREN_ADJUST_NONE;
    m_children_adjust_y = Box::CHILDREN_ADJUST_NONE;
    m_children_width = 0;
    m_children_height = 0;
}

// Mirrors the copying in Set, and serves both the constructor and Get. A variable added to
// Box::LayoutVars has to be carried here and in Set, or a Get followed by a Set would not preserve
// it. Enums and alignments become int32_t because Create registers them as integer parameters.
void BoxLayoutParam::TakeLayoutVars(const Box::LayoutVars& vars) {
    m_min_size = vars.min_size;
    m_max_size = vars.max_size;
    m_space_adjust = static_cast<int32_t>(vars.space_adjust);
    m_space = vars.space;
    m_top_margin = vars.top_margin;
    m_bottom_margin = vars.bottom_margin;
    m_left_margin = vars.left_margin;
    m_right_margin = vars.right_margin;
    m_children_align_x = static_cast<int32_t>(vars.children_align_x);
    m_children_align_y = static_cast<int32_t>(vars.children_align_y);
    m_boundary_mode_x = vars.boundary_mode_x;
    m_boundary_mode_y = vars.boundary_mode_y;
}

int32_t BoxLayoutParam::Create(int mode) {
    if (int32_t result = WidgetLayoutParam::Create(mode); result < 0) return result;
    // These bounds, like the minimum and maximum in the tables below, are handed to m_visual only;
    // m_serial receives no range.
    const math::v4 size_min(0, 0, 0, 0), size_max(1000, 1000, 1000, 1000);
    struct Int {
        const char* name;
        int32_t* field;
        int32_t min, max;
    };
    struct Float {
        const char* name;
        float* field;
        float min, max;
    };
    // The range spans MIN_LAYOUT_TYPE to MAX_LAYOUT_TYPE, so a new layout type needs a wider one
    // here.
    const Int layout_type{"layout_type", &m_layout_type, 0, 2};
    const Int space_adjust{"space_adjust", &m_space_adjust, 0, 1};
    // Negative values are within range: with a space of -20, a stacked child 100 high moves the
    // cursor by 80, so the next child overlaps it.
    const Float floats[] = {
        {"space", &m_space, -500, 500},
        {"top_margin", &m_top_margin, -1000, 1000},
        {"bottom_margin", &m_bottom_margin, -1000, 1000},
        {"left_margin", &m_left_margin, -1000, 1000},
        {"right_margin", &m_right_margin, -1000, 1000},
    };
    const Int children[] = {
        {"children_align_x", &m_children_align_x, 0, 3},
        {"children_align_y", &m_children_align_y, 0, 3},
        {"children_adjust_x", &m_children_adjust_x, 0, 4},
        {"children_adjust_y", &m_children_adjust_y, 0, 4},
    };
    const Float extents[] = {
        {"children_width", &m_children_width, 0, 1000},
        {"children_height", &m_children_height, 0, 1000},
    };
    // m_serial and m_visual are tested separately, so a key is added to whichever of them exists.
    auto add_int = [this](const Int& f) {
        if (m_serial != nullptr) m_serial->AddParam(f.name, f.field, ResourceParam::SEMANTIC_INT);
        if (m_visual != nullptr) m_visual->AddParam(f.name, f.field, f.min, f.max, 0);
    };
    auto add_float = [this](const Float& f) {
        if (m_serial != nullptr) m_serial->AddParam(f.name, f.field, ResourceParam::SEMANTIC_FLOAT);
        if (m_visual != nullptr) m_visual->AddParam(f.name, f.field, f.min, f.max, 0);
    };
    // Captures by reference to reach the local bounds, which is fine as the lambda is only called
    // before Create returns.
    auto add_vec4 = [&](const char* name, math::v4* field) {
        if (m_serial != nullptr) m_serial->AddParam(name, field, ResourceParam::SEMANTIC_VEC4);
        if (m_visual != nullptr) m_visual->AddParam(name, field, size_min, size_max, 0);
    };
    auto add_bool = [this](const char* name, bool* field) {
        if (m_serial != nullptr) m_serial->AddParam(name, field, ResourceParam::SEMANTIC_BOOL);
        if (m_visual != nullptr) m_visual->AddParam(name, field, 0);
    };
    // The calls from here on fix the order in which the keys are registered; the two vector keys
    // sit between layout_type and space_adjust, which is why those two integers are not in a
    // table.
    add_int(layout_type);
    add_vec4("min_size", &m_min_size);
    add_vec4("max_size", &m_max_size);
    add_int(space_adjust);
    for (const Float& f : floats) add_float(f);
    for (const Int& f : children) add_int(f);
    for (const Float& f : extents) add_float(f);
    add_bool("boundary_mode_x", &m_boundary_mode_x);
    add_bool("boundary_mode_y", &m_boundary_mode_y);
    return 0;
}

int32_t BoxLayoutParam::Set() {
    if (int32_t result = WidgetLayoutParam::Set(); result < 0) return result;
    Box* box = AsBox(m_widget);
    // Any other widget class keeps the base layout just applied and still reports success.
    if (box == nullptr) return 0;
    box->SetLayoutType(static_cast<Box::LayoutType>(m_layout_type));
    // LayoutVars gives its members no default values, so every one is assigned before the struct
    // is handed over; a plain field left out would reach the box with an indeterminate value.
    Box::LayoutVars vars;
    vars.min_size = m_min_size;
    vars.max_size = m_max_size;
    vars.space_adjust = static_cast<Box::SpaceAdjust>(m_space_adjust);
    vars.space = m_space;
    vars.top_margin = m_top_margin;
    vars.bottom_margin = m_bottom_margin;
    vars.left_margin = m_left_margin;
    vars.right_margin = m_right_margin;
    vars.children_align_x = static_cast<uint32_t>(m_children_align_x);
    vars.children_align_y = static_cast<uint32_t>(m_children_align_y);
    vars.boundary_mode_x = m_boundary_mode_x;
    vars.boundary_mode_y = m_boundary_mode_y;
    box->SetLayoutVars(vars);
    // Mode and extent of an axis travel in one call, since the box updates them together.
    box->SetChildrenAdjustX(static_cast<Box::ChildrenAdjust>(m_children_adjust_x),
                            m_children_width);
    box->SetChildrenAdjustY(static_cast<Box::ChildrenAdjust>(m_children_adjust_y),
                            m_children_height);
    return 0;
}

// Reads the box's current state back into the members, the reverse of Set. For a widget that is
// not a box only the base part is refreshed and the box members keep their values.
int32_t BoxLayoutParam::Get() {
    if (int32_t result = WidgetLayoutParam::Get(); result < 0) return result;
    Box* box = AsBox(m_widget);
    if (box == nullptr) return 0;
    m_layout_type = static_cast<int32_t>(box->GetLayoutType());
    TakeLayoutVars(box->GetLayoutVars());
    // The getters write through ChildrenAdjust pointers, so the modes pass through locals before
    // conversion to int32_t, while the float extents go straight into the members.
    Box::ChildrenAdjust adjust_x, adjust_y;
    box->GetChildrenAdjustX(&adjust_x, &m_children_width);
    box->GetChildrenAdjustY(&adjust_y, &m_children_height);
    m_children_adjust_x = static_cast<int32_t>(adjust_x);
    m_children_adjust_y = static_cast<int32_t>(adjust_y);
    return 0;
}

WidgetParam* FactoryBoxParam() {
    return new (std::nothrow) BoxParam();
}

WidgetLayoutParam* FactoryBoxLayout() {
    return new (std::nothrow) BoxLayoutParam();
}

}  // namespace quv::ui

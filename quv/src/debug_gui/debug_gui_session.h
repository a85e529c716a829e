// The debug overlay's session: its look, its windows (groups) and the per-window scratch state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "common/string_types.h"
#include "graphics/arl/gxm/default_textures.h"
#include "math/bounds2.h"
#include "math/vector.h"

namespace quv::graph::debug_gui {

enum FillMode : int32_t { FILL = 0, LINE = 1, EMPTY = 2 };

class Session {
public:
    // The colour scheme; greyed-out windows use the second set.
    struct Look {
        explicit Look(bool greyout);

        bool m_dark_background_style;
        FillMode m_label_fill_style;
        float m_title_alpha;
        math::v4 m_color_title_fill;
        math::v4 m_color_text;
        math::v4 m_color_widget_fill;
        math::v4 m_color_widget_fill_focus;
        math::v4 m_color_highlight;
        math::v4 m_color_button;
        math::v4 m_color_all_line;
        math::v4 m_color_all_fill;
        math::v4 m_color_separator;
        math::v2 m_v_spacing;
        bool m_outline_dynamic_parts;
        bool m_outline_window;
        float m_left_margin;
    };

    // One window, owned by the session's map under its name.
    struct GroupData {
        explicit GroupData(const quv::string& name);
        // Older windows first.
        static bool OrderByAge(const GroupData* a, const GroupData* b) {
            return a->m_create_id < b->m_create_id;
        }

        quv::string m_name;
        math::v2 m_trans;
        bool m_collapsed;
        math::Bounds2 m_prev_all_bounds;
        math::Bounds2 m_title_bounds;
        math::v2 m_last_user_pos;
        uint32_t m_last_draw_frame;
        size_t m_create_id;
    };

    using GroupMap = std::map<quv::string, GroupData*>;

    // The layout cursor of a window.
    struct Turtle {
        math::v2 m_cur{0.0f, 0.0f};
        math::v2 m_min{0.0f, 0.0f};
        math::v2 m_max{0.0f, 0.0f};
        math::v2 m_prev{0.0f, 0.0f};
    };

    // Scratch state of the current window, reset at every Begin.
    struct Temporaries {
        Temporaries() : m_look(false) {}

        math::v2 m_start_pos{0.0f, 0.0f};
        Turtle m_turtle;
        math::v4 m_color = BLACK;
        math::v2 m_dx{0.0f, 0.0f};
        math::v2 m_dy{0.0f, 0.0f};
        math::v2 m_mouse_pos{0.0f, 0.0f};
        bool m_left_press = false;
        bool m_left_release = false;
        bool m_right_press = false;
        bool m_left_down = false;
        bool m_any_key_pressed = false;
        bool m_internal_call = false;
        GroupMap::iterator m_group{};
        math::Bounds2 m_work_rec;
        bool m_hovering = false;
        bool m_editing = false;
        bool m_has_focus = false;
        math::v2 m_texcoord_4white{1.0f, 1.0f};
        bool m_grey_out = false;
        Look m_look;
        bool m_begin_scene_was_active = false;
        int m_indent = 0;
        int m_num_hermite_curves = 0;
    };

    struct Drag {
        GroupData* m_group = nullptr;
        math::v2 m_mouse_pos0{0.0f, 0.0f};
        math::v2 m_trans0{0.0f, 0.0f};
    };

    struct FrameData {
        bool m_is_hovering_internal = false;
        float m_begin_id = -1.0f;
    };

    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void hide(bool value) { m_hide = value; }
    void greyout(bool value);
    void indent(int value) { m_tmp.m_indent += value; }
    math::v4 background_color() const { return m_tmp.m_look.m_color_all_fill; }
    bool is_hovering() const { return m_is_hovering; }

    void save_layout(quv::string filename);
    // False when the file cannot be read or is malformed; a malformed file changes nothing.
    bool load_layout(quv::string filename, bool overwrite);

    // Adds a window when the name is new, with the next creation number.
    void create_group(const quv::string& name, const GroupData& data);
    const GroupMap& groups() const { return m_group_map; }
    const Temporaries& temporaries() const { return m_tmp; }

private:
    GroupMap m_group_map;
    quv::string m_edited_name;
    quv::string m_edited_group;
    int m_load_status = 0;
    size_t m_create_id = 0;
    size_t m_last_begin_frame = 0;
    bool m_hide = false;
    bool m_begin_flag = false;
    bool m_is_hovering = false;
    math::v4 m_user_text_color = WHITE;
    Drag m_drag;
    Temporaries m_tmp;
    Look m_look_greyout;
    Look m_look_normal;
    FrameData m_frame;
};

extern Session g_default_session;

void Hide(bool value);
bool Hovering();
void GreyOut(bool value);
void Indent(int value);

}  // namespace quv::graph::debug_gui

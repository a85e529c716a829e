// The debug overlay's session: its look, its windows (groups) and the per-window scratch state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "cg/debug_gui/helpers_fp.h"
#include "cg/debug_gui/helpers_vp.h"
#include "common/shared_ptr.h"
#include "common/string_types.h"
#include "graphics/arl/gxm/default_textures.h"
#include "graphics/arl/gxm/shader_object.h"
#include "graphics/arl/gxm/texture_object.h"
#include "graphics/arl/gxm/vertex_array.h"
#include "math/bounds2.h"
#include "math/hermite_curve.h"
#include "math/vector.h"

namespace quv::graph {
class Charts;
// Releases the overlay session's GPU objects; they are made again on their next use.
void DestroyDebugGui();
}  // namespace quv::graph

namespace quv::graph::debug_gui {

using ZoomShaderPairType =
    arl::TypedShaderPair<quv::quv_cg_debug_gui_helpers_vp_with_userbase<arl::EmptyBaseClass>,
                         quv::quv_cg_debug_gui_helpers_fp_with_userbase<arl::EmptyBaseClass>>;

enum FillMode : int32_t { FILL = 0, LINE = 1, EMPTY = 2 };

enum ButtonFlagsEnum : uint32_t {
    BUTTON_PRESS = 0,
    BUTTON_DOWN = 1,
    BUTTON_NO_DRAW_FOCUS = 2,
    BUTTON_NO_DRAW_NORMAL = 3,
};
using ButtonFlags = quv::common::EnumFlag<ButtonFlagsEnum, unsigned int>;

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

    // The point-list editor's drag and selection, one for the whole session.
    struct CurveData {
        int m_dragged_point = -1;
        int m_last_selected = -1;
        math::v2 m_point0{0.0f, 0.0f};
        math::v2 m_mouse_pos0{0.0f, 0.0f};
        std::vector<math::v2> m_points1;
    };

    struct FrameData {
        bool m_is_hovering_internal = false;
        float m_begin_id = -1.0f;
    };

    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the window `group_name` at its place; true when it is collapsed (or hidden: false).
    bool do_begin(const char* group_name, const math::v4& color);
    void do_end(bool force_draw_cursor);
    // The arrow box of window titles (expand_type) or a check box; see the widget functions.
    bool do_checkbox(const char* label, bool& value, bool expand_type);
    void do_text(const char* label);
    void do_rectangle(const math::Bounds2& bound, FillMode fill);
    void do_separator();
    bool do_button(const char* label, ButtonFlags flags);
    bool do_select(const char* label, int& value, int first, int last);
    bool do_multiple_select(const char* label, unsigned int& value, unsigned int num_bits);
    bool do_slider(const char* label, float& value, float min, float max, float power, float width);
    bool do_slider(const char* label, int& value, int min, int max, float power, float width);

    bool do_points_list(const char* label, std::vector<math::v2>& points_in, bool allow_resize,
                        float width, math::Bounds2 bounds, std::vector<math::v2>* eval_points);
    bool do_hermite_curve(const char* label, math::HermiteCurve& curve);
    bool do_hermite_curve(const char* label, math::NormalizedHermiteCurve& curve);
    bool do_charts(quv::graph::Charts& charts);
    const CurveData& curve_data() const { return m_curve; }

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
    const Drag& drag() const { return m_drag; }
    const quv::string& edited_name() const { return m_edited_name; }
    void destroy_gpu_objects();
    // The magnifier's frame-buffer copy, quad and program pair; made when absent.
    void draw_zoom(math::v2 pointer);

protected:
    // Places a widget of width columns by height lines at the cursor and decides hover, edit
    // target and focus; flags bit 0 draws its background.
    void start_widget(const char* label, float width, float height, unsigned flags);
    void new_line();
    void cancel_last_new_line() { m_tmp.m_turtle.m_cur = m_tmp.m_turtle.m_prev; }
    void draw_text(const char* text, FillMode fill);
    void draw_bounds(const math::Bounds2& bound, FillMode fill);
    void draw_textured_bounds(const math::Bounds2& bound, math::v2 uv_scale);
    math::v4 get_user_text_color() const;
    GroupData* get_group() { return m_tmp.m_group->second; }
    quv::common::SharedPtr<arl::Texture2D> get_tex_right_arrow();
    quv::common::SharedPtr<arl::Texture2D> get_tex_down_arrow();
    math::Bounds2 calc_title_bounds(math::v2 topleft);
    void process_title();
    void on_frame_changed();
    // Colour and a fill of the current look, with the focus taken into account.
    math::v4 widget_fill() const;
    // Widgets do nothing while hidden, outside a window or in a collapsed one; the title's own
    // arrow (`internal_ok` with m_internal_call set) is drawn in a collapsed window too.
    bool widgets_off(bool internal_ok) const;
    // A row of choice boxes from `first` to `last`; `on_release(i)` when released inside box i,
    // `marked(i)` whether box i shows the mark.
    template <class Released, class Marked>
    void choice_boxes(int first, int last, Released on_release, Marked marked);

    quv::common::SharedPtr<ZoomShaderPairType> m_zoom_shader_pair;
    quv::common::SharedPtr<arl::Texture2D> m_fbtex;
    quv::common::SharedPtr<arl::VertexArray> m_zoom_va;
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
    quv::common::SharedPtr<arl::Texture2D> m_tex_right_arrow;
    quv::common::SharedPtr<arl::Texture2D> m_tex_down_arrow;
    Temporaries m_tmp;
    CurveData m_curve;
    Look m_look_greyout;
    Look m_look_normal;
    FrameData m_frame;
};

extern Session g_default_session;

bool Begin(const char* group_name, const math::v4& color);
void End(bool force_draw_cursor = false);
bool ExpandBox(const char* label, bool& value);
void DrawCursor(bool force_draw_cursor);
void Draw(arl::Primitive prim, const std::vector<math::v4>& cont);
// The rectangle with the top-left corner of `bounds` kept, `size` wide and `size`.y tall downwards.
math::Bounds2 resize_from_top_left(const math::Bounds2& bounds, math::v2 size);
void Hide(bool value);
bool Hovering();
void GreyOut(bool value);
void Indent(int value);

}  // namespace quv::graph::debug_gui

// The base of every widget: an event handler placed in a tree (parent, ordered children,
// scene, environment) with a life state, show and meta alpha, focus participation and a
// transform. Tree changes may be made at once (the _core operations) or queued for the next
// pre-update.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "common/shared_ptr.h"
#include "common/string_types.h"
#include "graphics/drawobj/drawobj.h"
#include "math/hux/matrix.h"
#include "math/hux/quaternion.h"
#include "math/rect.h"
#include "math/vector.h"
#include "misc/cache/cache_image.h"
#include "misc/inputdevice/gesture_listener.h"
#include "toplevel/idparam.h"
#include "widget/core/anim_listener.h"
#include "widget/core/handler.h"
#include "widget/core/hit_sweep.h"
#include "widget/core/layouter.h"

namespace quv::ui {

class Camera;
class Environment;
class Scene;
struct FocusInfo;
struct HitInfo;
struct TouchInfo;
struct DragInfo;
struct GrabInfo;

class Widget : public Handler {
public:
    enum : uint32_t { DEFAULT_EVENT_ENABLE = 0x5300 };
    // The summed show alpha from which a widget counts as visible to its camera.
    static constexpr float kVisibleShowAlpha = 0.02f;

    struct CreateParam {
        uint32_t m_create_drawobj : 1;
        uint32_t m_parent_protected : 1;
        uint32_t m_under_template : 1;
        uint32_t reserved : 29;
    };
    using DeleteCB = void (*)(Widget* w, void* data);
    struct DeleteCBInfo {
        DeleteCB func;
        void* data;
    };
    class UserData {
    public:
        virtual ~UserData() = default;
    };
    // A deferred tree change, applied by the restructure pass.
    struct RestructInfo {
        Widget* m_parent;
        Widget* m_new_sibling;
        Widget* m_tgt_sibling;
        int32_t m_reorder_flag;
    };
    using w_list_t = std::list<Widget*>;
    // One drawn element: a shared draw object and, while it loads, the cache image whose
    // surface becomes the widget's texture.
    struct DrawPart {
        common::SharedPtr<graph::DrawObj> draw_obj;
        bool check_state : 1 = false;  // the object's preparation counts for IsPrepareObjs
        bool sync_size : 1 = false;
        bool draw_forward : 1 = false;
        cache::CacheImagePtr image;
    };
    using draw_parts_t = std::vector<DrawPart>;

    enum State : uint32_t {
        STATE_READY = 0,
        STATE_INIT = 1,
        STATE_TERM = 2,
        STATE_PREPARE = 3,
        STATE_EXT = 4,
    };
    enum : int32_t { FIND_RECURSIVE = 0, FIND_RECURSIVE_DIRECT = 1, FIND_DIRECT_ONLY = 2 };
    enum : int32_t {
        REORDER_NONE = 0,
        REORDER_BEHIND = 1,
        REORDER_FORWARD = 2,
        REORDER_BEHIND_ONE_STEP = 3,
        REORDER_FORWARD_ONE_STEP = 4,
        REORDER_BEHIND_MOST = 5,
        REORDER_FORWARD_MOST = 6,
    };
    enum DrawOrder : uint32_t { DRAW_ORDER_SIBLINGS_FIRST = 0, DRAW_ORDER_CHILDREN_FIRST = 1 };
    enum : uint32_t {
        ZSORT_MIN = 0,
        ZSORT_NORMAL = 0,
        ZSORT_TOP = 1,
        ZSORT_BOTTOM = 2,
        ZSORT_TOP_MOST = 3,
        ZSORT_BOTTOM_MOST = 4,
        ZSORT_MAX = 5,
    };
    enum : uint32_t { AXIS_FLIP_NONE = 0, AXIS_FLIP_X = 1, AXIS_FLIP_Y = 2, AXIS_FLIP_Z = 4 };
    enum : uint32_t {
        UPDATE_MATRIX_LOCAL = 1,
        UPDATE_MATRIX_WORLD = 2,
        UPDATE_DRAW_REGION = 4,
        // The inverse world matrix is older than the world matrix.
        UPDATE_MATRIX_INVERSE = 8,
    };
    enum : uint32_t { ROTATE_ORDER_YXZ = 0, ROTATE_ORDER_ZYX = 1, ROTATE_ORDER_XYZ = 2 };
    enum : int32_t { OBJ_ROOT = 0 };
    enum SetFocusMode : uint32_t { FOCUS_DIRECT = 0, FOCUS_SEARCH_CHILDREN = 1 };
    enum : uint32_t {
        ANIM_MOVE = 0x10000,
        ANIM_COLOR = 0x10001,
        ANIM_SHOW_ALPHA = 0x10002,
        ANIM_META_ALPHA = 0x10003,
        ANIM_SIZE = 0x10004,
        ANIM_SCALE = 0x10005,
        ANIM_ROT = 0x10006,
        ANIM_QUAT = 0x10007,
        ANIM_ALIGN = 0x10008,
        ANIM_ORIGIN = 0x10009,
        ANIM_ANCHOR = 0x1000A,
        ANIM_CROP = 0x1000B,
        ANIM_WIDGET_EXT = 0x1000C,
        ANIM_WIDGET_EXTMAX = 0x1FFFF,
        ANIM_OBJ = 0x20000,
        ANIM_OBJ_MOVE = 0x20100,
        ANIM_OBJ_SIZE = 0x20200,
        ANIM_OBJ_COLOR = 0x20300,
        ANIM_OBJ_ROT = 0x20400,
        ANIM_OBJ_TEX_ANIM = 0x20500,
        ANIM_OBJ_EXT = 0x20F00,
        ANIM_WIDGET_RESERVED = 0xFF0000,
        ANIM_OPTION_LOOP = 0x10000000,
        ANIM_OPTION_RESERVED = 0xFF000000,
    };
    enum : uint32_t {
        TIMER_QUEUE_PUSH = 0,
        TIMER_QUEUE_CLEAR = 1,
        TIMER_QUEUE_CLEARALL = 2,
        TIMER_QUEUE_FRONT = 3,
        TIMER_QUEUE_MASK = 0xFF,
        TIMER_SLOT_MAIN = 0,
        TIMER_SLOT_ADD = 0x100,
        TIMER_SLOT_CURVE = 0x200,
        TIMER_SLOT_MASK = 0xFF00,
    };
    enum : int32_t { GET_CURRENT = 0, GET_ANIMTARGET = 1, GET_ANIMNEXT = 2 };
    enum : int32_t { META_A_INHERIT_SUM = 1, META_A_INHERIT_OVERWRITE = 2 };
    enum : uint32_t {
        LAYOUT_NOEFFECT = 0,
        LAYOUT_FACTOR_NONE = 0,
        LAYOUT_FACTOR_POS = 1,
        LAYOUT_FACTOR_SIZE = 2,
        LAYOUT_FACTOR_SCALE = 4,
        LAYOUT_FACTOR_ROT = 8,
        LAYOUT_FACTOR_QUAT = 8,
        LAYOUT_FACTOR_ALIGN = 0x10,
        LAYOUT_FACTOR_ORIGIN = 0x20,
        LAYOUT_FACTOR_ANCHOR = 0x40,
        LAYOUT_FACTOR_ALL = 0xFF,
        LAYOUT_NOTIFY_NONE = 0,
        LAYOUT_NOTIFY_ON_MODIFY = 0x100,
        LAYOUT_NOTIFY_RUN_ANIM = 0x200,
        LAYOUT_NOTIFY_RUN_DRAG = 0x400,
        LAYOUT_NOTIFY_END_DRAG = 0x800,
        LAYOUT_NOTIFY_ALL = 0xFF00,
    };
    enum : uint32_t {
        ANIMATOR_NOEFFECT = 0,
        ANIMATOR_FACTOR_NONE = 0,
        ANIMATOR_FACTOR_SIZE = 2,
        ANIMATOR_FACTOR_ALL = 0xFF,
        ANIMATOR_NOTIFY_NONE = 0,
        ANIMATOR_NOTIFY_ON_MODIFY = 0x100,
        ANIMATOR_NOTIFY_RUN_ANIM = 0x200,
        ANIMATOR_NOTIFY_RUN_DRAG = 0x400,
        ANIMATOR_NOTIFY_END_DRAG = 0x800,
        ANIMATOR_NOTIFY_STATE_CHANGE = 0x1000,
        ANIMATOR_NOTIFY_ALL = 0xFF00,
    };
    // Scene debug modes that widgets read.
    enum : uint32_t { DEBUG_OFF = 0, DEBUG_AUTH_LAYOUT = 2 };
    enum : uint32_t {
        HIT_FIND_WITH_CHILDREN = 0,
        HIT_FIND_WO_CHILDREN = 1,
        HIT_DETECT_BOX = 0,
        HIT_DETECT_SPHERE = 1,
        HIT_DETECT_PASSTHROUGH = 2,
        HIT_DETECT_ALWAYSFAIL = 3,
        HIT_BOX_ADJUST_SIZE = 0,
        HIT_BOX_ADJUST_SIZE_DIFF = 1,
        HIT_BOX_ADJUST_SIZE_SCALE = 2,
        HIT_BOX_MANUAL = 3,
    };
    enum : uint32_t {
        GESTURE_TYPE_TAP = 1,
        GESTURE_TYPE_MULTI_TAP = 2,
        GESTURE_TYPE_LONG_PRESS = 4,
        GESTURE_TYPE_LONG_PRESS_REPEAT = 8,
        GESTURE_TYPE_DRAG = 0x10,
        GESTURE_TYPE_DRAG_PINCH = 0x20,
        GESTURE_TYPE_REGION_TRACK = 0x40,
        GESTURE_TYPE_MOCHI = 0x80,
    };
    enum : uint32_t {
        GRAB_MANUAL = 0,
        GRAB_AUTO_WITH_PRESS = 1,
        GRAB_AUTO_WITH_PRESSOVER = 2,
        DRAG_OFF = 0,
        DRAG_MOVE = 0x100,
        DRAG_MOVE_PLANE_PARENT_XY = 0x101,
        DRAG_MOVE_PLANE_SCENE_XY = 0x102,
        DRAG_MOVE_PLANE_SCREEN_XY = 0x103,
        DRAG_MOVE_LINE_PARENT_X = 0x104,
        DRAG_MOVE_LINE_PARENT_Y = 0x105,
        DRAG_MOVE_LINE_PARENT_Z = 0x106,
        DRAG_MOVE_LINE_SCENE_X = 0x107,
        DRAG_MOVE_LINE_SCENE_Y = 0x108,
        DRAG_MOVE_LINE_SCENE_Z = 0x109,
        DRAG_RESIZE = 0x200,
        DRAG_RESIZE_X = 0x201,
        DRAG_RESIZE_Y = 0x202,
        DRAG_RESIZE_Z = 0x203,
        DRAG_RESIZE_XY = 0x204,
        DRAG_RESIZE_XYZ = 0x205,
        DRAG_RESIZE_XYZ_KEEPASPECT = 0x206,
        DRAG_ROTATE = 0x400,
        DRAG_MANUAL = 0x1000,
        PINCH_OFF = 0,
        PINCH_RESIZE = 0x100,
        PINCH_RESIZE_XY = 0x100,
        PINCH_RESIZE_X = 0x101,
        PINCH_RESIZE_Y = 0x102,
        PINCH_RESIZE_KEEPASPECT = 0x200,
        PINCH_RESIZE_XY_KEEPASPECT = 0x200,
        PINCH_ROTATE = 0x400,
        PINCH_ROTATE_Z = 0x400,
        PINCH_RESIZE_ROTATE = 0x800,
        PINCH_RESIZE_XY_ROTATE_Z = 0x800,
        PINCH_MANUAL = 0x1000,
    };
    enum : uint32_t { MODAL_INVALID_OUTSIDE = 0, MODAL_VALID_OUTSIDE = 1, MODAL_OFF = 2 };
    enum : uint32_t {
        ALIGN_NONE = 0,
        ALIGN_CENTER = 0,
        ALIGN_MINUS = 1,
        ALIGN_PLUS = 2,
        ALIGN_LEFT = 1,
        ALIGN_RIGHT = 2,
        ALIGN_BOTTOM = 1,
        ALIGN_TOP = 2,
        ALIGN_FAR = 1,
        ALIGN_NEAR = 2,
        ALIGN_MANUAL = 3,
        ALIGN_EXT = 4,
        ORIGIN_NONE = 0,
        ORIGIN_CENTER = 0,
        ORIGIN_MINUS = 1,
        ORIGIN_PLUS = 2,
        ORIGIN_LEFT = 1,
        ORIGIN_RIGHT = 2,
        ORIGIN_BOTTOM = 1,
        ORIGIN_TOP = 2,
        ORIGIN_FAR = 1,
        ORIGIN_NEAR = 2,
        ORIGIN_MANUAL = 3,
        ORIGIN_EXT = 4,
        ANCHOR_CENTER = 0,
        ANCHOR_MINUS = 1,
        ANCHOR_PLUS = 2,
        ANCHOR_LEFT = 1,
        ANCHOR_RIGHT = 2,
        ANCHOR_BOTTOM = 1,
        ANCHOR_TOP = 2,
        ANCHOR_FAR = 1,
        ANCHOR_NEAR = 2,
        ANCHOR_MANUAL = 3,
        ANCHOR_PARENT_ORIGIN = 4,
        ANCHOR_NONE = 4,
        ANCHOR_EXT = 5,
        ADJUST_NONE = 0,
        ADJUST_PARENT = 1,
        ADJUST_CONTENT = 2,
        ADJUST_CONTENT_ASPECT = 3,
        ADJUST_SCREEN = 4,
    };

    explicit Widget(Widget* parent = nullptr, CreateParam* param = nullptr);
    ~Widget() override;

    // Type test by type-name pointer, never by text.
    static const char* TypeName() { return m_widget_type; }
    virtual bool IsInherit(const char* type_name) const { return type_name == m_widget_type; }
    virtual const char* GetTypeName() const { return m_widget_type; }
    void InitCreateParam(const CreateParam* param);

    bool IsDestroy() const final { return m_on_destroy > 0; }
    // Listener calls go through the environment's do-event list, except ids of the immediate
    // range, which run at once.
    int32_t DoEvent(int32_t id, Event* e) override;
    // An unconsumed direction key moves the focus when nobody listens for the move.
    int32_t HandleFocusSwitchEvent(Event* e) override;
    // A press arms the widget's gestures for its touch slot or pad port, then the handler runs.
    int32_t HandleTouchEvent(Event* e) override;
    int32_t HandleKeycodeEvent(Event* e) override;
    // Makes the widget a hardware touch region; the environment's result when switched on.
    int32_t SetTouchDeviceRegion(bool on_off);
    // The event loop's entry points; a broadcast point or touch event goes into the touch
    // routing.
    virtual int32_t EventExecDispatch(Event* e);
    virtual int32_t EventExecBroadcast(Event* e);
    virtual int32_t EventExecDirect(Event* e);
    int32_t EventExecDo(Event* e);
    void EnableFocusEvent(bool on) override;
    bool IsFocusEnabled() const { return (m_event_enable & EV_FOCUS) != 0; }

    // States, alpha, destruction (one update pass later) and rebirth.
    virtual void DestroyWidget();
    virtual void RebirthWidget(bool recursive);
    virtual uint32_t CheckState() { return m_state; }
    // A state equal to the current one changes nothing, in any class: the update pass does not
    // call it then.
    virtual uint32_t ChangeState(uint32_t state, int32_t ev_type);
    void CountPrepareChildren(int32_t diff);
    void CountFocusEnableChildren(int32_t diff);
    void SetShowAlpha(float alpha, bool recursive);
    int32_t SetMetaAlpha_core(float alpha);
    void NotifyLayoutDirty(uint32_t notify);
    void SetUpdateParam(uint32_t flag);
    int32_t SetModal(uint32_t state);
    void AddDeleteCallback(DeleteCB func, void* data) { m_list_delete_cb.push_back({func, data}); }
    void RemoveDeleteCallback(DeleteCB func, void* data);
    // One step of the destroy pass over this subtree, children first; true when this widget was
    // deleted.
    static bool UpdateDestroy(Widget* w);

    // Tree.
    virtual int32_t SetScene_core(Widget* scene);
    virtual bool RemoveChild(Widget* obj);
    virtual void RegisterChild(Widget* obj, Widget* sibling);
    virtual bool ReorderChild(Widget* obj, Widget* sibling);
    virtual Widget* GetInternalWidget() { return this; }
    int32_t SetParent_core(Widget* parent, Widget* sibling);
    int32_t SetEnvironment(Environment* env);
    int32_t SetBehind_core(Widget* target);
    int32_t SetForward_core(Widget* target);
    int32_t SetBehindOneStep_core();
    int32_t SetForwardOneStep_core();
    int32_t SetBehindMost_core();
    int32_t SetForwardMost_core();
    int32_t SetParent(Widget* parent, Widget* sibling, int32_t flag);
    int32_t SetBehind(Widget* target);
    int32_t SetForward(Widget* target);
    // Applies the queued tree changes in order, then empties the list.
    static void UpdateRestruct();
    Widget* FindChild(const IDParam& id_name, int32_t option);
    Widget* FindChild(Widget* obj, int32_t option);
    Widget* GetChild(int32_t num) const;
    int32_t RegisterDispatchTarget(Widget* target, bool recursive);
    int32_t RemoveDispatchTarget(Widget* target);
    Widget* GetDispatchTarget() const { return m_dispatch_target; }
    Widget* GetParent() const { return m_parent; }
    Widget* GetScene() const { return m_scene; }
    // The camera of the widget's scene; null without a scene or camera.
    Camera* GetCamera() const;
    // Asks the scene's camera to rebuild its depth-sorted draw list.
    void UpdateSortOrder();
    // Recomputes the derived values of the scene's camera.
    void UpdateCameraParams();
    Environment* GetEnvironment() const { return m_env; }
    // True when `w` is this widget or one of its ancestors.
    bool IsSelfOrAncestor(const Widget* w) const;

    // Frame passes: the update pass over the subtree (own work, children, timers, animations,
    // layout, state) and the post-update pass (matrices, parents before children).
    // Skipped while destroyed: each part's arrived cache image becomes the texture, then its
    // draw object updates.
    virtual void Update();
    void OnUpdate();
    void OnUpdatePost();
    virtual void UpdateAfterChildren() {}
    virtual void UpdatePost() {}
    // Hands the draw parts' draw calls to the collecting render stage, in part order, with the
    // widget's colour faded by its summed alphas; a camera calls it for every visible widget it
    // does not cull.
    virtual void OnDraw(graph::DrawInfo& info);

    // Draw parts, textures and strings. The base keeps the parts and their pending cache
    // images; the surface and string forms are the widget classes' (-1 here), the one-argument
    // forms address part 0.
    virtual int32_t AttachDrawObj(graph::DrawObj*, int32_t) { return 0; }
    // Null for an index outside the parts.
    virtual graph::DrawObj* GetDrawObj(int32_t obj);
    virtual int32_t SetTexture(const graph::SurfacePtr&, int32_t, uint32_t) { return -1; }
    virtual int32_t SetTexture(const graph::SurfacePtr& surface) {
        return SetTexture(surface, 0, 0);
    }
    // Keeps `image` on part `obj` until its surface arrives (see Update); 0, also when nothing
    // changes.
    virtual int32_t SetTexture(cache::CacheImagePtr& image, int32_t obj);
    virtual int32_t GetTexture(graph::SurfacePtr&, int32_t, uint32_t) { return -1; }
    virtual int32_t GetTexture(graph::SurfacePtr& surface) { return GetTexture(surface, 0, 0); }
    virtual int32_t SetString(const wstring&, int32_t) { return -1; }
    virtual int32_t SetString(const wstring& text) { return SetString(text, 0); }
    virtual int32_t GetString(wstring&, int32_t) { return -1; }
    virtual int32_t GetString(wstring& text) { return GetString(text, 0); }
    // True while a part flagged check_state holds an object that prepares or is dirty.
    bool IsPrepareObjs() const;
    void UpdateLayout() {
        if (!IsDestroy() && m_layouter) m_layouter->OnUpdate();
    }
    // Boxes: the hit box and the axis-aligned extent of a turned box.
    math::v4 GetHitBoxSize(int32_t opt);
    math::v4 GetHitBoxCenter();
    // The world box projected by the scene camera's focus distance over the depth difference;
    // without a camera, size 0 at the world position.
    math::rect CalcClipRect();
    // The same with the hit box, its size scaled once more by the widget's scale.
    math::rect CalcHitRect();
    static math::v4 CalcBound(const math::v4& size, const math::quaternion& quat);
    math::v4 GetSizeBound(int32_t opt, Widget* ref);

    // Hit detection against a line from the camera through the touch point on the focus plane:
    // 0 miss, 1 hit with the event's category enabled in e_mask, 2 hit without it.
    int32_t HitDetect_core(uint32_t mode, Event* e, uint32_t e_mask, const math::v4& touch_p,
                           const math::v4& cam_p, HitInfo* h_info);
    // 1 hit, 0 miss, -1 when the line crosses the box but meets no near face within range.
    int32_t CalcHitBoxToLine(const math::v4& box, const math::v4& cam_p, const math::v4& touch_p,
                             HitInfo* h_info);
    float CalcDistPointToLine(const math::v4& point, const math::v4& cam_p, const math::v4& touch_p,
                              HitInfo* h_info);
    static float CalcDistPointToPlane(const math::v4& point, const math::v4& plane_p,
                                      const math::v4& plane_n, int32_t normalized);
    // 1 with the intersection recorded, -1 for a parallel line or no record.
    int32_t CalcHitLineToPlane(const math::v4& cam_p, const math::v4& line_p,
                               const math::v4& plane_p, const math::v4& plane_n, HitInfo* h_info);
    static float CalcDistLineToLine(const math::v4& p1, const math::v4& v1, const math::v4& p2,
                                    const math::v4& v2, math::v4* pa1, math::v4* pa2);

    // Grab, drag and pinch: a touch takes hold of the widget, its first finger drags it and a
    // second finger pinches it. Modes store default limits when none exist yet.
    void SetDragMode(uint32_t mode);
    void SetPinchMode(uint32_t mode);
    void SetDragMin(float x, float y, float z) { set_minmax(m_drag_minmax, 0, x, y, z); }
    void SetDragMax(float x, float y, float z) { set_minmax(m_drag_minmax, 3, x, y, z); }
    void GetDragMin(math::v4& out) const { out = get_minmax(m_drag_minmax.get(), 0); }
    void GetDragMax(math::v4& out) const { out = get_minmax(m_drag_minmax.get(), 3); }
    void SetPinchMin(float x, float y, float z) { set_minmax(m_pinch_minmax, 0, x, y, z); }
    void SetPinchMax(float x, float y, float z) { set_minmax(m_pinch_minmax, 3, x, y, z); }
    void GetPinchMin(math::v4& out) const { out = get_minmax(m_pinch_minmax.get(), 0); }
    void GetPinchMax(math::v4& out) const { out = get_minmax(m_pinch_minmax.get(), 3); }
    bool IsGrabbed() const { return m_grabbed >= 0; }
    bool IsDragged() const { return m_dragged >= 0; }
    bool IsPinched() const { return m_pinched >= 0; }
    int32_t Grab_core(int32_t touch_id, TouchInfo* t_info, HitInfo* h_info);
    int32_t GrabRelease_core(int32_t touch_id, bool is_abort);
    int32_t Drag_core(int32_t touch_id, TouchInfo* t_info, HitInfo* h_info, DragInfo* d_info);
    int32_t DragRelease_core(int32_t touch_id, bool is_abort);
    int32_t Drag(int32_t touch_id);
    int32_t RenewDragInfo(int32_t id, const DragInfo* dinfo);
    int32_t RefreshGrabTouchInfo(GrabInfo* ginfo, int32_t id);
    // Called when the grab starts (false) and when it ends (the abort flag).
    virtual void UpdateGrab(bool) {}
    // Touch routing: on a scene, the touch becomes a ray from its camera; forward copies go down
    // to the topmost hit and back copies up, appended to the environment's sub-routing list; a
    // grabbed widget receives its slot's events wherever the touch is; hover events when the
    // hit widget changes; the grab, drag and pinch steps.
    int32_t HitEventSubrouting(Event* e);
    int32_t HitDetectRouting(Event* e, const math::v4& touch_p, const math::v4& cam_p,
                             TouchInfo* t_info, HitInfo* h_info);
    int32_t GrabEventRouting(Event* e, const math::v4& touch_p, const math::v4& cam_p,
                             TouchInfo* t_info, HitInfo* h_info);
    int32_t RenewHitInfo(Event* e, int touch_id, HitInfo* h_new, HitInfo* h_old, bool subevent);
    int32_t HandleGrabEventEx(Event* e, TouchInfo* t_info, HitInfo* h_info);

    // Gesture listeners of the widget, made on demand per pad port or touch slot and attached to
    // the environment's input listeners; the public forms also hand the main one a parameter.
    void apply_pad_gesture_mask(uint32_t port_id, uint32_t type);
    inputdevice::GestureListenerPtr apply_pad_gesture_tap(uint32_t port_id, uint32_t type);
    inputdevice::GestureListenerPtr apply_pad_gesture_longpress(uint32_t port_id, uint32_t type);
    void apply_touch_gesture_mask(uint32_t port_id, uint32_t touch_id, uint32_t type);
    inputdevice::GestureListenerPtr apply_touch_gesture_tap(uint32_t port_id, uint32_t touch_id,
                                                            const math::rect& widget_region,
                                                            uint32_t type);
    inputdevice::GestureListenerPtr apply_touch_gesture_longpress(uint32_t port_id,
                                                                  uint32_t touch_id,
                                                                  const math::rect& widget_region,
                                                                  uint32_t type);
    inputdevice::GestureListenerPtr apply_touch_gesture_regiontrack(uint32_t port_id,
                                                                    uint32_t touch_id,
                                                                    const math::rect& widget_region,
                                                                    uint32_t type);
    inputdevice::GestureListenerPtr apply_touch_gesture_mochi(uint32_t port_id, uint32_t touch_id,
                                                              const math::rect& widget_region,
                                                              uint32_t type);
    inputdevice::GestureListenerPtr apply_touch_gesture_dragpinch(uint32_t port_id,
                                                                  uint32_t touch_id,
                                                                  const math::rect& widget_region,
                                                                  uint32_t type);
    inputdevice::GestureListenerPtr ApplyPadGesture(uint32_t port_id, uint32_t type,
                                                    const inputdevice::GestureParam* param);
    inputdevice::GestureListenerPtr ApplyTouchGesture(uint32_t port_id, uint32_t touch_id,
                                                      uint32_t type,
                                                      const inputdevice::GestureParam* param);
    void remove_pad_gesture_mask(uint32_t port_id, uint32_t type);
    void remove_touch_gesture_mask(uint32_t port_id, uint32_t touch_id, uint32_t type);

    // Drag and pinch steps, one per touch update: the adjust operations fill the drag plane or
    // line of `dinfo`, the steps move, resize or turn the widget; 1 when the limits clamped.
    int32_t AdjustDragPlane(uint32_t mode, GrabInfo* ginfo, TouchInfo* tinfo, DragInfo* dinfo);
    int32_t AdjustDragLine(uint32_t mode, GrabInfo* ginfo, TouchInfo* tinfo, DragInfo* dinfo);
    int32_t AdjustPinchPlane(uint32_t mode, GrabInfo* ginfo, TouchInfo* tinfo, DragInfo* dinfo);
    virtual int32_t DoDragMove(GrabInfo* ginfo, TouchInfo* tinfo, float rate, math::v3* clamped);
    virtual int32_t DoDragResize(GrabInfo* ginfo, TouchInfo* tinfo);
    virtual int32_t DoDragRotate(GrabInfo* ginfo, TouchInfo* tinfo);
    int32_t DoPinchMove(GrabInfo* ginfo, TouchInfo* tinfo, math::v3* clamped);
    // The debug mode of the widget's scene; DEBUG_OFF without a scene. A scene answers for
    // its widgets.
    virtual uint32_t GetSceneDebugMode();
    // The position of the camera that looks at the widget's scene; false without one. A scene
    // with a camera answers for its widgets.
    virtual bool GetCameraPosition(math::v4* out);
    // The touch record of screen point (x, y) seen through the scene's camera; false without
    // one. A scene with a camera answers for its widgets.
    virtual bool GetCameraTouchInfo(float x, float y, TouchInfo* out);
    // The scene's debug focus: a press on a debug-focusable widget sets it, the widget's
    // destruction drops it. A scene answers for its widgets.
    virtual void SetSceneDebugFocus(Widget* w);
    virtual void DropSceneDebugFocus(Widget* w);

    // Focus.
    int32_t SetFocus(uint32_t mode, int32_t id);
    int32_t ReleaseFocus();
    Widget* SearchFocusCandidate(Focuser::Hint* hint);
    Widget* focus_search_routing(const FocusInfo* focus_info, Focuser::Hint* hint,
                                 bool self_children);
    Widget* focus_search_sibling(const FocusInfo* focus_info, Focuser::Hint* hint,
                                 Widget* focus_sibling_root);
    int32_t FocuserCalcScore(const FocusInfo* focus_info, Focuser::Hint* hint,
                             Widget* focus_sibling_root, w_list_i* begin_i, w_list_i* end_i,
                             w_list_i* self_i, w_list_i* focus_sibling_i);
    void SetFocuser(Focuser* focuser);

    // Transform: local T(flipped pos) R(quat) S(scale) under the parent frame that the anchor
    // codes choose. Getters given GET_ANIMTARGET or GET_ANIMNEXT answer the target of the
    // property's animation queue (its last or its first listener), the current value without
    // one. Setters refresh only the local matrix they read; the world matrix and its inverse
    // wait until something asks for them.
    const math::matrix& UpdateLocalMatrix() {
        if (m_update_flag & UPDATE_MATRIX_LOCAL) RebuildLocalMatrix();
        return m_local_matrix;
    }
    const math::matrix& UpdateMatrix() {
        UpdateLocalMatrix();
        if (m_update_flag & UPDATE_MATRIX_WORLD) RebuildWorldMatrix();
        return m_world_matrix;
    }
    const math::matrix& GetWorldMatrix() { return UpdateMatrix(); }
    const math::matrix& GetWorldInvMatrix();
    const math::matrix& GetLocalMatrix() { return UpdateLocalMatrix(); }
    math::v4 GetWorldPos() { return UpdateMatrix().w(); }
    // The world matrix moved to the origin point.
    math::matrix GetWorldMatrixOrigin();
    // The centre that position `v` stands for.
    math::v4 CentreFor(const math::v4& v) {
        const math::v4 p = v.insert_w(1.0f);
        return IsAligned() ? p + GetAlignOffsetToRotatedCenter(GET_CURRENT) : p;
    }
    int32_t SetPos_core(const math::v4& v, uint32_t notify_layout) {
        const math::v4 p = CentreFor(v);
        return p == m_pos ? 0 : MoveCentre(p, notify_layout);
    }
    int32_t SetRot_core(const math::v4& v, int32_t option, uint32_t notify_layout);
    int32_t SetQuat_core(const math::quaternion& q, uint32_t notify_layout);
    int32_t SetScale_core(const math::v4& v, uint32_t notify_layout);
    int32_t SetSize_core(const math::v4& v, uint32_t notify_layout);
    // Size `v` with the axes that follow the parent kept: what SetSize_core passes on.
    math::v4 SizeFor(const math::v4& v) const;
    virtual int32_t SetSize_core_force(const math::v4& v, uint32_t notify_layout);
    virtual void UpdateSize() {}
    math::v4 GetPos(int32_t opt, Widget* ref, const math::v4& off_pos) {
        if (opt == GET_CURRENT && !ref) return m_pos - GetAlignOffsetToRotatedCenter(GET_CURRENT);
        return GetPosGeneral(opt, ref, off_pos);
    }
    math::v4 GetPosCenter(int32_t opt, Widget* ref, const math::v4& off_pos) {
        if (opt == GET_CURRENT && !ref) return m_pos;
        return GetPosCenterGeneral(opt, ref, off_pos);
    }
    math::v4 GetRot(int32_t opt, Widget* ref, const math::v4& off_rot, int option);
    math::quaternion GetQuat(int32_t opt, Widget* ref, const math::quaternion& off_quat);
    const math::v4& GetScale(int32_t opt);
    const math::v4& GetSize(int32_t opt) {
        return opt == GET_CURRENT ? m_size : SizeAfterAnim(opt);
    }
    bool IsAligned() const {
        return m_align_x || m_align_y || m_align_z || m_align_offs != math::v4(0, 0, 0, 0);
    }
    // Places the centre on `v` at once.
    int32_t SetPosCenter(const math::v4& v);
    // Turns the widget so that its +z axis points at `ref_pos` (parent frame), +y towards
    // `up_pos` ((0, 1, 0) when up_pos.w is -1).
    int32_t LookAt(const math::v4& ref_pos, const math::v4& up_pos);
    int32_t LookAt(Widget* ref, const math::v4& off, Widget* ref_up, const math::v4& off2);
    int32_t SetPosture(const math::v4& eye2, const math::v4& up2, Widget* ref);
    bool HasOrigin() const {
        return m_origin_x || m_origin_y || m_origin_z || m_origin_offs != math::v4(0, 0, 0, 0);
    }

    // Alignment, origin, anchor and adjusted sizes.
    virtual math::v4 calc_align_offset(const math::v4& size, const math::v4& aoffs, uint32_t ax,
                                       uint32_t ay, uint32_t az);
    virtual math::v4 calc_origin_offset(const math::v4& size, const math::v4& offs, uint32_t ax,
                                        uint32_t ay, uint32_t az);
    // Evaluated on the parent, with the parent's size.
    virtual math::v4 calc_anchor_offset(const math::v4& size, const math::v4& offs, uint32_t ax,
                                        uint32_t ay, uint32_t az);
    math::v4 GetAlignOffsetToCenter(int32_t opt) {
        if (opt != GET_ANIMTARGET) return m_align_offs;
        return OffsetAfterAnim(opt, m_align_offs, ANIM_ALIGN, &Widget::calc_align_offset, m_align_x,
                               m_align_y, m_align_z);
    }
    // The align offset turned and scaled by the local matrix: m_pos less this is GetPos.
    math::v4 GetAlignOffsetToRotatedCenter(int32_t opt) {
        return UpdateLocalMatrix() * GetAlignOffsetToCenter(opt);
    }
    // With GET_ANIMTARGET, the offset the running animation leaves (the origin offset also
    // follows a running size animation); every other selector answers the current offset.
    math::v4 GetOriginOffset(int32_t opt);
    math::v4 GetAnchorOffset(int32_t opt);
    // With a timer the offset animates to the codes' value (earlier animations of it dropped).
    int32_t SetAlign(uint32_t ax, uint32_t ay, uint32_t az, Timer* t = nullptr);
    virtual int32_t SetOrigin(uint32_t ax, uint32_t ay, uint32_t az, Timer* t = nullptr);
    virtual int32_t SetAnchor(uint32_t ax, uint32_t ay, uint32_t az, Timer* t = nullptr);
    int32_t SetAlignOffset_core(const math::v4& offs, uint32_t notify_layout);
    int32_t SetOriginOffset_core(const math::v4& offs, uint32_t notify_layout);
    int32_t SetAnchorOffset_core(const math::v4& offs, uint32_t notify_layout);
    virtual void GetOrigin(uint32_t& x, uint32_t& y, uint32_t& z) const {
        x = m_origin_x, y = m_origin_y, z = m_origin_z;
    }
    virtual void GetAnchor(uint32_t& x, uint32_t& y, uint32_t& z) const {
        x = m_anchor_x, y = m_anchor_y, z = m_anchor_z;
    }
    int32_t SetAdjust(uint32_t ax, uint32_t ay, uint32_t az);
    virtual void UpdateAdjustSize() {}
    virtual void UpdateAdjustChildSize(Widget* child);

    // Animation queues by key: the animation id, its options in the top byte.
    using AnimMap = std::map<int32_t, AnimQueue*>;
    AnimQueue* FindAnim(int32_t id);
    int32_t SetAnimListener(int32_t id, AnimListener* listener, int32_t option);
    // `delay` in seconds.
    int32_t SetAnimListener_withDelay(int32_t id, AnimListener* listener, float delay, int32_t opt);
    int32_t KillAnimType(int32_t type);
    int32_t KillAnim(int32_t id);
    void PauseAnim(bool recursive);
    void StartAnim(bool recursive);
    // Ticks every queue once; the update pass calls it each frame. Most widgets have nothing
    // to tick and nothing left by callbacks: no walk to set up.
    void UpdateAnim() {
        if (IsDestroy() || m_pause_anim != 0 || m_anim_ticking) return;
        if (HoldsAnim()) TickAnim();
    }
    // Whether an animation queue, or a request callbacks left for one, is held or being ticked.
    bool HoldsAnim() const {
        return m_anim_ticking || !m_map_a_listener.empty() || !m_pending_anim.empty();
    }
    // Animates a property (ANIM_OBJ_MOVE, _SIZE, _COLOR, _ROT) of draw part `obj_id` under the
    // key obj_id + type; -1, the timer not taken, without such a part or for another type.
    int32_t SetObjAnim(int32_t obj_id, int32_t type, const math::v4& val, Timer* t, int32_t option);
    int32_t KillObjAnim(int32_t obj_id, int32_t type);
    // Steps the plane draw object of part `obj_id` through a sheet of frames over `t`; without a
    // timer the animation ends and the end frame shows at once. -1, the timer not taken,
    // without a plane there.
    int32_t SetTexAnim(int32_t obj_id, int32_t column_num, int32_t row_num, int32_t start_frame,
                       int32_t end_frame, Timer* t, int32_t option = 0, float delay = 0.0f,
                       AnimCB cb_fin = nullptr, void* userdata = nullptr);
    // Runs the animator unless the widget is being destroyed.
    void UpdateObjAnim() {
        if (!IsDestroy() && m_animator) m_animator->OnUpdate();
    }
    // Replaces (and deletes) the animator; the widget owns the new one.
    void SetAnimator(Animator* animator);
    void NotifyAnimatorDirty(uint32_t notify);

    // Animated setters: a null timer sets at once, a timer animates (the widget owns it).
    int32_t SetPos(const math::v4& pos, Timer* t = nullptr, int32_t id = ANIM_MOVE, int32_t opt = 0,
                   float delay = 0.0f, AnimCB cb_fin = nullptr, void* usrdata = nullptr);
    int32_t SetSize(const math::v4& size, Timer* t = nullptr, int32_t id = ANIM_SIZE,
                    int32_t opt = 0, float delay = 0.0f, AnimCB cb_fin = nullptr,
                    void* usrdata = nullptr);
    int32_t SetScale(const math::v4& scale, Timer* t = nullptr, int32_t id = ANIM_SCALE,
                     int32_t opt = 0, float delay = 0.0f, AnimCB cb_fin = nullptr,
                     void* usrdata = nullptr);
    int32_t SetRot(const math::v4& rot, int option, Timer* t = nullptr, int32_t id = ANIM_ROT,
                   int32_t opt = 0, float delay = 0.0f, AnimCB cb_fin = nullptr,
                   void* usrdata = nullptr);
    int32_t SetQuat(const math::quaternion& quat, Timer* t = nullptr, int32_t id = ANIM_QUAT,
                    int32_t opt = 0, float delay = 0.0f, AnimCB cb_fin = nullptr,
                    void* usrdata = nullptr);
    int32_t SetColor(const math::v4& col, Timer* t = nullptr, int32_t id = ANIM_COLOR,
                     int32_t opt = 0, float delay = 0.0f, AnimCB cb_fin = nullptr,
                     void* usrdata = nullptr);
    int32_t SetColor32(uint32_t col, Timer* t = nullptr, int32_t id = ANIM_COLOR, int32_t opt = 0,
                       float delay = 0.0f, AnimCB cb_fin = nullptr, void* usrdata = nullptr);
    uint32_t GetColor32() const;
    int32_t Show(Timer* t, bool children, int32_t id = ANIM_SHOW_ALPHA, int32_t opt = 0,
                 float delay = 0.0f, AnimCB cb_fin = nullptr);
    int32_t Hide(Timer* t, bool children, int32_t id = ANIM_SHOW_ALPHA, int32_t opt = 0,
                 float delay = 0.0f, AnimCB cb_fin = nullptr);
    int32_t SetMetaAlpha(float alpha, Timer* t = nullptr, int32_t id = ANIM_META_ALPHA,
                         int32_t opt = 0, float delay = 0.0f, AnimCB cb_fin = nullptr,
                         void* usrdata = nullptr);
    int32_t SetAlignOffset(const math::v4& offs, Timer* t = nullptr, int32_t id = ANIM_ALIGN,
                           int32_t opt = 0, float delay = 0.0f, AnimCB cb_fin = nullptr,
                           void* usrdata = nullptr);
    int32_t SetOriginOffset(const math::v4& offs, Timer* t = nullptr, int32_t id = ANIM_ORIGIN,
                            int32_t opt = 0, float delay = 0.0f, AnimCB cb_fin = nullptr,
                            void* usrdata = nullptr);
    int32_t SetAnchorOffset(const math::v4& offs, Timer* t = nullptr, int32_t id = ANIM_ANCHOR,
                            int32_t opt = 0, float delay = 0.0f, AnimCB cb_fin = nullptr,
                            void* usrdata = nullptr);
    // Stores the colour with each component clamped to 0..1.
    virtual int32_t SetColor_core(const math::v4& col);
    // Sets m_activated on the widget and its whole subtree.
    void set_activate(bool on);

    // Per-resolution positions, sizes and rotations, and resolution morphs.
    const ResolutionData* get_resolution_data(const ResolutionData* array, uint32_t size,
                                              uint32_t id) const;
    ResolutionData* get_resolution_data_local(ResolutionData* array, uint32_t size,
                                              uint32_t id) const;
    int32_t get_resolution_data2(const ResolutionData* array, uint32_t size, uint32_t id0,
                                 uint32_t id1, const ResolutionData** data0,
                                 const ResolutionData** data1) const;
    // The record of property `type` (ANIM_MOVE, ANIM_SIZE, ANIM_ROT) for resolution `id`.
    const ResolutionData* ResolutionRecord(uint32_t type, uint32_t id) const;
    void SetResolutionPos_core(const ResolutionData* data, int32_t num);
    void SetResolutionSize_core(const ResolutionData* data, int32_t num);
    void SetResolutionRot_core(const ResolutionData* data, int32_t num);
    int32_t SetPos(const ResolutionData* array, uint32_t num, Timer* t, int32_t id, int32_t opt,
                   float delay, AnimCB cb_fin, void* usrdata);
    int32_t SetSize(const ResolutionData* array, uint32_t num, Timer* t, int32_t id, int32_t opt,
                    float delay, AnimCB cb_fin, void* usrdata);
    int32_t SetRot(const ResolutionData* array, uint32_t num, int option, Timer* t, int32_t id,
                   int32_t opt, float delay, AnimCB cb_fin, void* usrdata);
    int32_t ResetResolution(uint32_t id, bool recursive, bool changedata);
    // Owns `t`; each descendant gets a timer of its own with the same settings.
    int32_t MorphResolution(uint32_t id, Timer* t, bool recursive);
    bool IsMorphResolution(uint32_t& next, uint32_t& pre, float& time, float& value);
    void UpdateResolutionTimer() {
        if (m_resolution_timer || m_resolution_timer_next) StepResolutionChange();
    }
    // Whether this widget, as a scene, takes per-resolution data for `id`; a scene without
    // resolution-act records takes all.
    virtual bool IsResolutionActMorph(int32_t id) const { return true; }

    static int32_t SetBaseDestroyCount(int32_t n) { return s_base_destroy_count = n; }
    static int32_t GetBaseDestroyCount() { return s_base_destroy_count; }
    static int32_t GetInstanceCount() { return s_instance_count; }
    // Widgets destroyed but not yet deleted. The main thread changes the count; another thread
    // (a plugin's unload) may read it or wait until the main thread has deleted them all.
    static int32_t GetDestroyingCount();
    static void WaitUntilNoneDestroying();

    IDParam m_name;
    uint32_t m_state = STATE_READY;
    // Whether this widget is in the count of widgets waiting for the destroy pass; a widget
    // deleted directly while waiting leaves the count when it goes.
    bool m_destroy_counted = false;
    // Whether the widget has taken itself out of what can reach it besides its tree (by
    // DestroyWidget, or by its destructor when deleted directly); a rebirth hooks it in again.
    bool m_unhooked = false;
    void* m_user_data[2] = {nullptr, nullptr};
    UserData* m_user_data2[2] = {nullptr, nullptr};
    Environment* m_env = nullptr;
    Widget* m_parent = nullptr;
    Widget* m_scene = nullptr;  // a scene's own m_scene is itself
    Widget* m_dispatch_target = nullptr;
    w_list_t m_children;
    uint16_t m_prepare_children = 0;
    uint16_t m_focusenable_children = 0;
    uint8_t m_pause_timer = 0;
    uint8_t m_pause_anim = 0;
    bool m_focused : 1 = false;
    bool m_focus_search_auto : 1 = true;
    bool m_focus_search_wo_self : 1 = false;
    bool m_focus_search_wo_children : 1 = false;
    bool m_focus_search_wo_parent : 1 = false;
    bool m_focus_search_wo_sibling : 1 = false;
    bool m_behind_children : 1 = true;
    bool m_parent_protected : 1 = false;
    bool m_under_template : 1 = false;
    bool m_enable_debugfocus : 1 = true;
    bool m_clip : 1 = false;
    bool m_activated : 1 = true;
    bool m_touch_device_region : 1 = false;
    bool m_touch_enable_front : 1 = true;
    bool m_touch_enable_back : 1 = false;
    uint16_t m_sort_mode = 0;
    uint16_t m_axis_flip = AXIS_FLIP_NONE;
    // What a box's layout reads and writes of each child (the exclusion flag above included)
    // sits together up to the local matrix, so that placing a child touches few cache lines.
    // The camera's per-frame walk reads the child list, the flags above, the destroy mark, the
    // shown alpha sum and the draw order, which fill the gap before the position.
    uint16_t m_update_flag = UPDATE_MATRIX_LOCAL | UPDATE_MATRIX_WORLD;
    uint8_t m_align_x : 4 = ALIGN_NONE;
    uint8_t m_align_y : 4 = ALIGN_NONE;
    uint8_t m_align_z : 4 = ALIGN_NONE;
    uint8_t m_origin_x : 4 = ORIGIN_NONE;
    uint8_t m_origin_y : 4 = ORIGIN_NONE;
    uint8_t m_origin_z : 4 = ORIGIN_NONE;
    uint8_t m_anchor_x : 4 = ANCHOR_PARENT_ORIGIN;
    uint8_t m_anchor_y : 4 = ANCHOR_PARENT_ORIGIN;
    uint8_t m_anchor_z : 4 = ANCHOR_PARENT_ORIGIN;
    uint8_t m_adjust_x : 4 = ADJUST_NONE;
    uint8_t m_adjust_y : 4 = ADJUST_NONE;
    uint8_t m_adjust_z : 4 = ADJUST_NONE;
    int32_t m_on_destroy = 0;
    float m_show_a_sum = 1.0f;
    DrawOrder m_draw_order = DRAW_ORDER_CHILDREN_FIRST;
    math::v4 m_pos = math::v4(0, 0, 0, 1);
    math::v4 m_size = math::v4(0, 0, 0, 0);
    math::v4 m_align_offs = math::v4(0, 0, 0, 0);
    math::matrix m_local_matrix = math::matrix::Identity();
    float m_show_alpha = 1.0f;
    uint32_t m_gesture_enable = 0;
    float m_meta_alpha = 1.0f;
    float m_meta_a_sum = 1.0f;
    math::v4 m_color = math::v4(1, 1, 1, 1);
    math::v4 m_origin_offs = math::v4(0, 0, 0, 0);
    math::v4 m_anchor_offs = math::v4(0, 0, 0, 0);
    math::v4 m_scale = math::v4(1, 1, 1, 0);
    math::quaternion m_local_quat;
    math::quaternion m_world_quat;
    math::matrix m_world_matrix = math::matrix::Identity();
    math::matrix m_inv_world_matrix = math::matrix::Identity();
    int32_t m_meta_a_mode = META_A_INHERIT_SUM;
    int32_t m_resolution_id = -1;
    int32_t m_resolution_id_pre = -1;
    int32_t m_resolution_id_next = -1;
    uint8_t m_modal_state = MODAL_OFF;
    int8_t m_grabbed = -1;
    int8_t m_dragged = -1;
    int8_t m_pinched = -1;
    Layouter* m_layouter = nullptr;
    Animator* m_animator = nullptr;
    Focuser* m_focuser = nullptr;
    uint16_t m_notify_layout_mode =
        LAYOUT_FACTOR_ALL | LAYOUT_NOTIFY_ON_MODIFY | LAYOUT_NOTIFY_END_DRAG;
    uint16_t m_notify_animator_mode = 0xFFFF;
    std::vector<DeleteCBInfo> m_list_delete_cb;
    uint16_t m_drag_mode = DRAG_OFF;
    Timer* m_resolution_timer = nullptr;
    Timer* m_resolution_timer_next = nullptr;
    ResolutionData* m_pos_array = nullptr;
    ResolutionData* m_size_array = nullptr;
    ResolutionData* m_rot_array = nullptr;
    uint8_t m_pos_array_num = 0;
    uint8_t m_size_array_num = 0;
    uint8_t m_rot_array_num = 0;
    math::v4 m_hit_box_size = math::v4(1, 1, 1, 0);
    math::v4 m_hit_box_offs = math::v4(0, 0, 0, 0);
    uint8_t m_hit_box_mode = HIT_BOX_ADJUST_SIZE;
    uint8_t m_hit_detect_mode = HIT_DETECT_PASSTHROUGH;
    uint8_t m_hit_detect_b_mode = HIT_DETECT_PASSTHROUGH;
    uint8_t m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    uint8_t m_grab_mode = GRAB_MANUAL;
    uint16_t m_pinch_mode = PINCH_OFF;
    uint8_t m_zsort_mode = ZSORT_NORMAL;
    float m_zsort_value = 0.0f;  // depth-sort value
    int16_t m_tap_countdown = 0;
    int16_t m_click_countdown = 0;
    uint8_t m_drag_quantize_x = 0;
    uint8_t m_drag_quantize_y = 0;
    uint8_t m_drag_quantize_z = 0;
    // Minimum x, y, z then maximum x, y, z, or null.
    std::unique_ptr<float[]> m_drag_minmax;
    std::unique_ptr<float[]> m_pinch_minmax;
    AnimMap m_map_a_listener;
    draw_parts_t m_draw_parts;

protected:
    static const char* const m_widget_type;

private:
    static void set_minmax(std::unique_ptr<float[]>& array, int at, float x, float y, float z);
    static math::v4 get_minmax(const float* array, int at);
    // Drops the pending sub-routed events and puts a gesture event for this widget at the
    // front of the queue.
    void post_gesture_front(uint32_t type, uint32_t detail);
    struct HitModes;
    HitModes hit_modes();
    HitModes hit_modes(bool layout_debug);
    // The hit routing below HitDetectRouting: `sweep`, when given, holds the widget at visit
    // index `at` and tells which subtrees hold a candidate for the touch.
    class LayoutDebugLookup;
    int32_t route_hit(Event* e, const math::v4& touch_p, const math::v4& cam_p, TouchInfo* t_info,
                      HitInfo* h_info, LayoutDebugLookup& debug, const HitSweep* sweep,
                      uint32_t at);
    HitSweep::Verdict sweep_verdict(const math::v4& touch_p, const math::v4& cam_p,
                                    LayoutDebugLookup& debug);
    // Whether HitDetect_core in `mode` surely returns 0 and leaves the record as it was.
    bool misses_quietly(uint32_t mode, const math::v4& touch_p, const math::v4& cam_p);
    // The packed visit order of this widget's tree when it is a routing root.
    std::unique_ptr<HitSweep> m_hit_sweep;
    // A gesture leak with the leftover movement to each ancestor up to the scene.
    void post_to_ancestors(uint32_t type, const math::v3& rest);
    // The environment's input listener for pad gestures, or for touch port 0 or 1; null
    // without environment or for another port.
    inputdevice::InputGestureListener* pad_gesture_input() const;
    inputdevice::InputGestureListener* touch_gesture_input(uint32_t port_id) const;
    // The drag step's value shaping: steps per axis, and the drag limits (true when clamped).
    math::v4 quantize_drag(const math::v4& v) const;
    bool clamp_drag(math::v4& v) const;
    // The plane parallel to the parent's x-y plane through the grabbed point of `h`.
    void plane_parent_xy(const HitInfo& h, DragInfo* dinfo);
    // In the layout debug mode, the current resolution's entry of `array` takes `v`.
    void write_back_layout(ResolutionData* array, uint32_t num, const math::v4& v);
    // While the queues tick, removals only mark listeners killed and the queue changes wait
    // here, in call order, until the tick is over: a finish callback may end or replace the
    // animations of its own widget.
    struct PendingAnimOp {
        enum Kind { KILL_TYPE, KILL_ID, SET } kind;
        int32_t id;
        AnimListener* listener;
        int32_t option;
    };
    bool RefusedWhileDragged(Timer* t);
    // The key of an animated setter: an id with a type byte selects the setter's own type.
    static int32_t AnimKey(int32_t id, uint32_t type);
    int32_t QueueV4(int32_t id, uint32_t type, Timer* t, const math::v4& from, const math::v4& to,
                    AnimPropertyV4* prop, int32_t opt, float delay, AnimCB cb_fin, void* data);
    int32_t ApplyAnimListener(int32_t id, AnimListener* listener, int32_t option);
    // The animated form of SetAlign, SetOrigin and SetAnchor.
    int32_t QueueOffsetAnim(uint32_t type, Timer* t, const math::v4& from, const math::v4& to,
                            AnimPropertyV4* prop);
    // The origin and anchor offsets: set at once or animated from the field's value.
    int32_t SetOffsetField(math::v4& field, uint32_t type, AnimPropertyV4* prop,
                           const math::v4& offs, Timer* t, int32_t id, int32_t opt, float delay,
                           AnimCB cb_fin, void* usrdata);
    int32_t ShowHide(Timer* t, bool children, bool show, int32_t id, int32_t opt, float delay,
                     AnimCB cb_fin);
    math::v4* AnimTarget(uint32_t type, int32_t opt);
    // The size a running size animation leaves (GET_ANIMTARGET) or goes to next (GET_ANIMNEXT),
    // the current size without one.
    const math::v4& SizeAfterAnim(int32_t opt);
    // The local matrix from position, rotation, scale and flip; clears UPDATE_MATRIX_LOCAL.
    void RebuildLocalMatrix();
    // The world matrix and rotation from the parent's and the local ones; clears
    // UPDATE_MATRIX_WORLD.
    void RebuildWorldMatrix();
    // UpdateAnim's walk over the queues and the requests callbacks left.
    void TickAnim();
    // UpdateResolutionTimer's step of a resolution change under way.
    void StepResolutionChange();
    // SetPos_core's store of a new centre `p`: the layout notification and the local matrix.
    int32_t MoveCentre(const math::v4& p, uint32_t notify_layout);
    // GetPos and GetPosCenter with an animation selector or in a reference widget's frame.
    math::v4 GetPosGeneral(int32_t opt, Widget* ref, const math::v4& off_pos);
    math::v4 GetPosCenterGeneral(int32_t opt, Widget* ref, const math::v4& off_pos);
    // `offs`, or for GET_ANIMTARGET the offset its animation of `type` leaves, recomputed by
    // `calc` with the codes for the size a running size animation leaves.
    using OffsetCalc = math::v4 (Widget::*)(const math::v4&, const math::v4&, uint32_t, uint32_t,
                                            uint32_t);
    math::v4 OffsetAfterAnim(int32_t opt, const math::v4& offs, uint32_t type, OffsetCalc calc,
                             uint32_t cx, uint32_t cy, uint32_t cz);
    bool m_anim_ticking = false;
    // The local and the world matrix have exactly the identity's first three columns (they at
    // most translate), as both have before their first rebuild.
    bool m_local_unit_axes = true;
    bool m_world_unit_axes = true;
    bool SceneMorphs(int32_t id) const { return m_scene && m_scene->IsResolutionActMorph(id); }
    // The array of a property and its count.
    ResolutionData*& ResolutionArray(uint32_t type, uint8_t*& count);
    void FreeResolutionArray(uint32_t type);
    int32_t SetResolutionArray(uint32_t type, const ResolutionData* array, uint32_t num, Timer* t,
                               int32_t id, int32_t opt, float delay, AnimCB cb_fin, void* usrdata,
                               int option);
    // The screen-adjusted size of a scene for the resolution row of `id`.
    bool ScreenSize(uint32_t id, math::v4& size);
    std::vector<PendingAnimOp> m_pending_anim;

    void NotifyLayoutAll();
    static void MarkLayouterDirty(Widget* w) {
        if (w && w->m_layouter) w->m_layouter->SetDirty(1);
    }
    void MarkAnimatorDirty() {
        if (m_animator) m_animator->SetDirty(1);
    }
    int32_t PrepareContribution() const {
        return m_prepare_children + (m_state == STATE_PREPARE ? 1 : 0);
    }
    int32_t FocusContribution() const {
        return m_focusenable_children + (IsFocusEnabled() ? 1 : 0);
    }
    // The child of `parent` that holds `target` (target itself or an ancestor), or null.
    static Widget* ContainingChild(Widget* parent, Widget* target);
    void detach_environment();
    // Out of the parent's dispatch, the gesture listeners, the scene's debug focus and the
    // environment's records; then the delete callbacks run.
    void Unhook();
    // Detaches the widget's gesture listeners from the environment's inputs and makes them
    // forget it, so that none posts to it again.
    void forget_gesture_listeners();
    // The widget's scene as a scene object, or null.
    Scene* SceneObject() const;
    math::rect ProjectRect(const math::v4& center, const math::v4& size);
    w_list_t::iterator Find(Widget* child);

    static int32_t s_instance_count;
    static int32_t s_base_destroy_count;
    static void ChangeDestroyingCount(int32_t by);
    static std::list<RestructInfo>& RestructList();
};

// The rotation whose +z is `eye` and whose +y lies in the plane of `eye` and `up` (w of both
// set to 0). A zero direction, or an up parallel to it, leaves `quat` as it was.
void calc_lookat(math::v4& eye, math::v4& up, math::quaternion& quat);
// The look-at frame of `eye` and `up` as a matrix (columns x, y, z and the origin).
void calc_lookat_mat(math::v4& eye, math::v4& up, math::matrix& _mat);

// The default focus score of `self` (see Widget::focus_search_sibling): nearest in the key's
// direction, 0 to 510; -255 on the wrong side.
int32_t focuser_space_analysys(Focuser* focuser, Widget* self, void* usrdata,
                               const FocusInfo* focus_info, Focuser::Hint* hint,
                               Widget* focus_sibling_root, w_list_i* begin_i, w_list_i* end_i,
                               w_list_i* self_i, w_list_i* focus_sibling_i);

}  // namespace quv::ui

// A bar of four parts: its background, two navigation button holders placed at the ends the
// navigation layout chooses, and a free base that fills the room left between them.
#pragma once

#include <memory>

#include "common/string_types.h"
#include "graphics/drawobj/plane_obj.h"
#include "widget/core/widget.h"

namespace quv::ui {

class Toolbar : public Widget {
public:
    enum : int32_t {
        OBJ_BG = 0,
        OBJ_NAVI_BTN_BASE_NEXT = 1,
        OBJ_NAVI_BTN_BASE_PREV = 2,
        OBJ_FREE_BASE = 3,
        OBJ_TOOLBAR_END = 4,
    };
    enum LayoutType : uint32_t { LAYOUT_VERTICAL = 0, LAYOUT_HORIZONTAL = 1 };
    enum NaviType : uint32_t {
        NAVI_TYPE_NONE = 0,
        NAVI_TYPE_NEXT_ONLY = 1,
        NAVI_TYPE_PREV_ONLY = 2,
        NAVI_TYPE_NEXT_AND_PREV = 3,
    };
    enum NaviLayoutType : uint32_t {
        NAVI_LAYOUT_ALIGN_RIGHT = 0,
        NAVI_LAYOUT_ALIGN_LEFT = 1,
        NAVI_LAYOUT_HORIZONTAL_BOTH_ENDS = 2,
        NAVI_LAYOUT_ALIGN_TOP = 3,
        NAVI_LAYOUT_ALIGN_BOTTOM = 4,
        NAVI_LAYOUT_VERTICAL_BOTH_ENDS = 5,
        NAVI_LAYOUT_MANUAL = 6,
    };
    enum FreeBaseLayoutType : uint32_t { FREE_BASE_LAYOUT_AUTO = 0, FREE_BASE_LAYOUT_MANUAL = 1 };
    enum NaviBtnId : uint32_t { NAVI_BTN_NEXT = 0, NAVI_BTN_PREV = 1 };

    struct Rect {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    // A holder of one navigation button; it takes the button's size.
    class NaviButtonBase : public Widget {
    public:
        explicit NaviButtonBase(Widget* parent) : Widget(parent, nullptr) {}
        static const char* TypeName() { return m_widget_type; }
        bool IsInherit(const char* type_name) const override {
            return type_name == m_widget_type || Widget::IsInherit(type_name);
        }
        const char* GetTypeName() const override { return m_widget_type; }
        void SetNaviButton(Widget* w) { m_navi_btn = w; }
        Widget* GetNaviButton() const { return m_navi_btn; }

    protected:
        static const char* const m_widget_type;
        Widget* m_navi_btn = nullptr;
    };

    static const math::v4 BASE_COLOR;
    static const math::v4 ITEM_MARGIN;

    Toolbar(Widget* parent, CreateParam* param);
    ~Toolbar() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    int SetLayoutType(LayoutType type);
    int SetNaviType(NaviType type);
    int SetNaviLayoutType(NaviLayoutType type);
    int SetFreeBaseLayoutType(FreeBaseLayoutType type);
    LayoutType GetLayoutType() const { return m_layout_type; }
    NaviType GetNaviType() const { return m_navi_type; }
    NaviLayoutType GetNaviLayoutType() const { return m_navi_layout_type; }
    FreeBaseLayoutType GetFreeBaseLayoutType() const { return m_free_base_layout_type; }

    Widget* GetPartsWidget(int obj) const;
    // The button held before, or null; null (and no change) for a null button or another id.
    Widget* AttachNaviButton(Widget* button, NaviBtnId id);
    Widget* DetachNaviButton(NaviBtnId id);
    Widget* GetInternalWidget() override { return m_free_base; }

    int SetTexture(const graph::SurfacePtr& surf, int obj, unsigned index);
    int GetTexture(graph::SurfacePtr& surf, int obj, unsigned index);
    // The text of a part widget; -1 for the background and for numbers without a part.
    int SetString(const wstring& str, int obj);
    int GetString(wstring& str, int obj);
    virtual int SetPartsPos(int obj, const math::v4& v, Timer* t, int id, int opt);
    virtual math::v4 GetPartsPos(int obj, int opt, Widget* ref, const math::v4& off_pos);
    int SetPartsSize(int obj, const math::v4& v, Timer* t, int id, int opt);
    math::v4 GetPartsSize(int obj, int opt);
    int SetPartsColor(int obj, const math::v4& col, Timer* t, int id, int opt);
    math::v4 GetPartsColor(int obj);

    uint32_t CheckState() override;
    void UpdateSize() override;
    void OnDraw(graph::DrawInfo& info) override;

    const Rect& GetFreeBaseRect() const { return m_free_base_rect; }
    const math::v4& GetItemMargin() const { return m_item_margin; }
    graph::PlaneObj* GetBgObj() const { return m_bg_obj.get(); }
    // The background is the toolbar's only draw object; the other parts are widgets.
    graph::DrawObj* GetDrawObj(int obj) override {
        return obj == OBJ_BG ? m_bg_obj.get() : nullptr;
    }
    bool IsNaviNextActive() const {
        return m_navi_type == NAVI_TYPE_NEXT_ONLY || m_navi_type == NAVI_TYPE_NEXT_AND_PREV;
    }
    bool IsNaviPrevActive() const {
        return m_navi_type == NAVI_TYPE_PREV_ONLY || m_navi_type == NAVI_TYPE_NEXT_AND_PREV;
    }
    // Places the parts when `is_dirty`; the holders' move time is 0 again afterwards.
    int OnLayoutUpdated(bool is_dirty);

protected:
    static const char* const m_widget_type;

    void CreateNaviButton(Widget* parent);
    int LayoutFunc(bool is_dirty);
    int LayoutNaviButtonAlignLeft(Widget* parent);
    int LayoutNaviButtonAlignRight(Widget* parent);
    int LayoutNaviButtonHorizontalBothEnds(Widget* parent);
    int LayoutNaviButtonAlignTop(Widget* parent);
    int LayoutNaviButtonAlignBottom(Widget* parent);
    int LayoutNaviButtonVerticalBothEnds(Widget* parent);
    int LayoutHorizontalFreeArea(const Rect& rect);
    int LayoutVerticalFreeArea(const Rect& rect);
    // Moves a holder's centre to `c` on x (or y) and returns its extent on that axis.
    float PlaceHolder(Widget* holder, float c_from_edge, bool vertical, float sign);

    LayoutType m_layout_type = LAYOUT_HORIZONTAL;
    NaviType m_navi_type = NAVI_TYPE_NEXT_AND_PREV;
    NaviLayoutType m_navi_layout_type = NAVI_LAYOUT_ALIGN_LEFT;
    FreeBaseLayoutType m_free_base_layout_type = FREE_BASE_LAYOUT_AUTO;
    std::unique_ptr<graph::PlaneObj> m_bg_obj;
    NaviButtonBase* m_navi_btn_base_next = nullptr;
    NaviButtonBase* m_navi_btn_base_prev = nullptr;
    Widget* m_free_base = nullptr;
    math::v4 m_item_margin = ITEM_MARGIN;
    float m_layout_anim_time = 0;
    Rect m_free_base_rect;
    math::v4 m_navi_btn_base_prev_pos = math::v4(0, 0, 0, 0);
    math::v4 m_navi_btn_base_next_pos = math::v4(0, 0, 0, 0);
};

// Creates a toolbar under `parent`; null when it cannot be allocated.
Widget* FactoryToolbar(Widget* parent);

}  // namespace quv::ui

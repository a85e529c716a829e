// The toolbar widget, its navigation holders and their layouters.
#include "widget/w_toolbar.h"

#include <new>

#include "widget/w_plane.h"

namespace quv::ui {

using math::v4;

// Builds a bar from a background plane, two holders for navigation buttons and a free area, and
// keeps them arranged as the size or the settings change. Size, navigation type and layout type
// changes mark the layout dirty; the layouter's update then reaches LayoutFunc, which picks one
// placing method by m_navi_layout_type. That method positions the active holders and narrows
// m_free_base_rect, from which the free area gets its size and place. Coordinates have their
// origin at the bar's centre, with y upwards. The accessors for single parts find their widget
// through GetPartsWidget.
const char* const Toolbar::m_widget_type = "toolbar";
// The IsInherit methods of both classes compare these names by address, not by text, so callers
// should pass TypeName() and not a literal of their own.
const char* const Toolbar::NaviButtonBase::m_widget_type = "navi_button_base";
const v4 Toolbar::BASE_COLOR(0.4f, 0.4f, 0.4f, 1.0f);
// The first value is the gap on x and the second the gap on y; the layout reads no others.
const v4 Toolbar::ITEM_MARGIN(10, 10, 0, 0);

namespace {

const v4 kZero(0, 0, 0, 0);
constexpr uint32_t kAllEventCategories = 0xFFE0;
constexpr uint32_t kNotifyAll = 0xFFFF;

graph::DrawStyle BackgroundStyle() {
    graph::DrawStyle s = graph::DrawStyle::FromWord(0);
    s.blend = 1;
    s.depth = 1;
    s.lighting = 1;
    return s;
}

// Lays the toolbar out in the frames in which it is dirty.
class ToolbarLayouter : public Layouter {
public:
    explicit ToolbarLayouter(Toolbar* toolbar) : Layouter(nullptr, nullptr), m_toolbar(toolbar) {}
    int32_t OnUpdate_core() override {
        // A frame that is not dirty makes this call too; nothing is placed then, but the move time
        // still goes back to 0.
        m_toolbar->OnLayoutUpdated(m_dirty != 0);
        return Layouter::OnUpdate_core();
    }

private:
    Toolbar* m_toolbar;
};

// Makes a holder as large as the button it carries.
class BaseLayouter : public Layouter {
public:
    BaseLayouter() : Layouter(nullptr, nullptr) {}
    int32_t OnUpdate_core() override {
        Widget* w = m_widget;
        // The type check has to precede the cast, since a layouter can be bound to any widget.
        if (w && m_dirty && w->IsInherit(Toolbar::NaviButtonBase::TypeName())) {
            auto* holder = static_cast<Toolbar::NaviButtonBase*>(w);
            if (Widget* button = holder->GetNaviButton(); button && holder->m_prepare_children == 0)
                holder->SetSize(button->GetSize(Widget::GET_CURRENT), nullptr, Widget::ANIM_SIZE);
        }
        return Layouter::OnUpdate_core();
    }
};

// Takes over the layouter, which must come from new because the next Replace deletes it. Binding
// comes last and gives it the widget it works on.
void Replace(Widget* w, Layouter* layouter) {
    delete w->m_layouter;
    w->m_layouter = layouter;
    layouter->BindWidget(w);
}

}  // namespace

Toolbar::Toolbar(Widget* parent, CreateParam* param) : Widget(parent, param) {
    // Focus is left out of this mask and handled by the separate call below.
    EnableEvent(kAllEventCategories & ~EV_FOCUS);
    if (!IsFocusEnabled()) EnableFocusEvent(true);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    SetColor(BASE_COLOR);
    // Created before the size is set, because UpdateSize passes the size on only to a background
    // that exists.
    m_bg_obj.reset(new graph::PlaneObj(BackgroundStyle()));
    SetSize(v4(100, 100, 0, 0));
    UpdateSize();
    CreateNaviButton(this);
    auto* free_base = new Plane(this, nullptr);
    free_base->SetColor(v4(0.8f, 0.8f, 0.8f, 0.0f));
    free_base->EnableEvent(kAllEventCategories);
    m_free_base = free_base;
    // The free area methods use m_free_base without a null check, so the layouter that leads to
    // them is installed once the free base exists.
    Replace(this, new ToolbarLayouter(this));
}

// This class releases only the background, through its unique_ptr; the holders and the free base
// are plain pointers.
Toolbar::~Toolbar() = default;

Widget* FactoryToolbar(Widget* parent) {
    return new (std::nothrow) Toolbar(parent, nullptr);
}

// Creates each holder once and then sets the visibility of both from m_navi_type, so SetNaviType
// can call it again for every change.
void Toolbar::CreateNaviButton(Widget* parent) {
    if (!m_navi_btn_base_next) {
        m_navi_btn_base_next = new NaviButtonBase(parent);
        Replace(m_navi_btn_base_next, new BaseLayouter);
        m_navi_btn_base_next->SetPos(m_navi_btn_base_next_pos, nullptr, ANIM_MOVE);
    }
    if (!m_navi_btn_base_prev) {
        m_navi_btn_base_prev = new NaviButtonBase(parent);
        Replace(m_navi_btn_base_prev, new BaseLayouter);
        m_navi_btn_base_prev->SetPos(m_navi_btn_base_prev_pos, nullptr, ANIM_MOVE);
    }
    // Both are hidden before the active ones are shown, so no holder stays visible from the
    // previous type. Going from both buttons to next only leaves the previous one hidden.
    m_navi_btn_base_prev->Hide(nullptr, true, ANIM_SHOW_ALPHA, TIMER_QUEUE_CLEARALL);
    m_navi_btn_base_next->Hide(nullptr, true, ANIM_SHOW_ALPHA, TIMER_QUEUE_CLEARALL);
    if (IsNaviNextActive())
        m_navi_btn_base_next->Show(nullptr, true, ANIM_SHOW_ALPHA, TIMER_QUEUE_CLEARALL);
    if (IsNaviPrevActive())
        m_navi_btn_base_prev->Show(nullptr, true, ANIM_SHOW_ALPHA, TIMER_QUEUE_CLEARALL);
}

int Toolbar::SetLayoutType(LayoutType type) {
    m_layout_type = type;
    NotifyLayoutDirty(kNotifyAll);
    return 0;
}

int Toolbar::SetNaviType(NaviType type) {
    m_navi_type = type;
    CreateNaviButton(this);
    NotifyLayoutDirty(kNotifyAll);
    return 0;
}

int Toolbar::SetNaviLayoutType(NaviLayoutType type) {
    m_navi_layout_type = type;
    // PlaceHolder passes this time to its timers, so the holders take up the new arrangement
    // without a timed move.
    m_layout_anim_time = 0;
    NotifyLayoutDirty(kNotifyAll);
    return 0;
}

int Toolbar::SetFreeBaseLayoutType(FreeBaseLayoutType type) {
    // Requests no layout itself; the value is read at the next dirty one.
    m_free_base_layout_type = type;
    return 0;
}

// The background is a draw object and not a widget, so OBJ_BG gives null just like an unknown
// number. Callers turn that into -1 or a zero vector.
Widget* Toolbar::GetPartsWidget(int obj) const {
    switch (obj) {
        case OBJ_NAVI_BTN_BASE_NEXT:
            return m_navi_btn_base_next;
        case OBJ_NAVI_BTN_BASE_PREV:
            return m_navi_btn_base_prev;
        case OBJ_FREE_BASE:
            return m_free_base;
        default:
            return nullptr;
    }
}

Widget* Toolbar::AttachNaviButton(Widget* button, NaviBtnId id) {
    NaviButtonBase* holder = id == NAVI_BTN_NEXT   ? m_navi_btn_base_next
                             : id == NAVI_BTN_PREV ? m_navi_btn_base_prev
                                                   : nullptr;
    if (!holder || !button) return nullptr;
    // Read before it is replaced, because the former button goes back to the caller and is not
    // deleted here. Attaching the same button again returns that very button, so compare before
    // deleting the result.
    Widget* old = holder->GetNaviButton();
    button->SetParent(holder, nullptr, 0);
    // Sizes the holder at once; later changes of the button's size are followed by BaseLayouter.
    holder->SetSize(button->GetSize(GET_CURRENT), nullptr, ANIM_SIZE);
    holder->SetNaviButton(button);
    return old;
}

Widget* Toolbar::DetachNaviButton(NaviBtnId id) {
    NaviButtonBase* holder = id == NAVI_BTN_NEXT   ? m_navi_btn_base_next
                             : id == NAVI_BTN_PREV ? m_navi_btn_base_prev
                                                   : nullptr;
    if (!holder) return nullptr;
    Widget* button = holder->GetNaviButton();
    // Only the holder's pointer is cleared; the button keeps its parent. An empty holder returns
    // null, as an unknown id does.
    holder->SetNaviButton(nullptr);
    return button;
}

int Toolbar::SetTexture(const graph::SurfacePtr& surf, int obj, unsigned index) {
    if (obj == OBJ_BG) {
        // The index matters for the background only; part widgets get the surface without it.
        m_bg_obj->SetTexture(surf, index);
        return 0;
    }
    Widget* w = GetPartsWidget(obj);
    return w ? w->SetTexture(surf) : -1;
}

int Toolbar::GetTexture(graph::SurfacePtr& surf, int obj, unsigned) {
    Widget* w = obj == OBJ_BG ? nullptr : GetPartsWidget(obj);
    return w ? w->GetTexture(surf) : -1;
}

int Toolbar::SetString(const wstring& str, int obj) {
    Widget* w = GetPartsWidget(obj);
    return w != nullptr ? w->SetString(str) : -1;
}

int Toolbar::GetString(wstring& str, int obj) {
    Widget* w = GetPartsWidget(obj);
    return w != nullptr ? w->GetString(str) : -1;
}

int Toolbar::SetPartsPos(int obj, const v4& v, Timer* t, int id, int opt) {
    Widget* w = GetPartsWidget(obj);
    if (!w) {
        // The timer is handed over with the call: it goes on to the widget, or is deleted here
        // when there is no such part. Callers must not delete it or use it again after a failure.
        // SetPartsSize and SetPartsColor follow the same rule.
        delete t;
        return -1;
    }
    return w->SetPos(v, t, id, opt);
}

v4 Toolbar::GetPartsPos(int obj, int opt, Widget* ref, const v4& off_pos) {
    Widget* w = GetPartsWidget(obj);
    // A zero vector also stands for a missing part, so it cannot be told from a part at the
    // origin.
    return w ? w->GetPos(opt, ref, off_pos) : kZero;
}

int Toolbar::SetPartsSize(int obj, const v4& v, Timer* t, int id, int opt) {
    Widget* w = GetPartsWidget(obj);
    if (!w) {
        delete t;
        return -1;
    }
    return w->SetSize(v, t, id, opt);
}

v4 Toolbar::GetPartsSize(int obj, int opt) {
    Widget* w = GetPartsWidget(obj);
    return w ? w->GetSize(opt) : kZero;
}

int Toolbar::SetPartsColor(int obj, const v4& col, Timer* t, int id, int opt) {
    Widget* w = GetPartsWidget(obj);
    if (!w) {
        delete t;
        return -1;
    }
    return w->SetColor(col, t, id, opt);
}

v4 Toolbar::GetPartsColor(int obj) {
    Widget* w = GetPartsWidget(obj);
    return w ? w->m_color : kZero;
}

uint32_t Toolbar::CheckState() {
    // Any other state is passed through untouched. Within these three the answer follows the
    // background, so a ready toolbar reports STATE_PREPARE again while its background prepares.
    if (m_state != STATE_READY && m_state != STATE_INIT && m_state != STATE_PREPARE) return m_state;
    return m_bg_obj && m_bg_obj->IsPrepare() ? STATE_PREPARE : STATE_READY;
}

void Toolbar::UpdateSize() {
    if (m_bg_obj) m_bg_obj->SetSize(math::v3(m_size.at(0), m_size.at(1), m_size.at(2)));
    // The placing methods derive their edges from m_size, so a new size needs a new layout.
    NotifyLayoutDirty(kNotifyAll);
}

void Toolbar::OnDraw(graph::DrawInfo& info) {
    v4 color = m_color;
    // Works on a copy, so m_color keeps its own alpha. Alpha 1.0 with both factors at 0.5 is drawn
    // with 0.25.
    color.set_at(3, color.at(3) * m_meta_a_sum * m_show_a_sum);
    m_bg_obj->OnDraw(GetWorldMatrix(), color, info);
}

int Toolbar::OnLayoutUpdated(bool is_dirty) {
    const int r = LayoutFunc(is_dirty);
    m_layout_anim_time = 0;
    return r;
}

float Toolbar::PlaceHolder(Widget* holder, float edge, bool vertical, float sign) {
    const float extent = holder->GetSize(GET_CURRENT).at(vertical ? 1 : 0);
    // The edge is where the holder begins, and sign says in which direction it extends. Edge -90,
    // extent 40 and sign 1 give centre -70; edge 90 with sign -1 gives 70. The other axis stays at
    // 0, the middle of the bar.
    const float c = edge + sign * extent / 2;
    const v4 pos = vertical ? v4(0, c, 0, 0) : v4(c, 0, 0, 0);
    auto* t = new (std::nothrow) Timer();
    // If the allocation fails, SetPos gets a null timer, as it does for the free base.
    if (t) t->InitTimer(m_layout_anim_time, 0, 0, -1, nullptr);
    holder->SetPos(pos, t, ANIM_MOVE, TIMER_QUEUE_CLEAR);
    return extent;
}

int Toolbar::LayoutFunc(bool is_dirty) {
    if (!is_dirty) return 0;
    const float w = m_size.at(0), h = m_size.at(1);
    const float mx = m_item_margin.at(0), my = m_item_margin.at(1);
    // Starts as the whole bar less its margins; the method chosen below then moves one or two
    // sides inwards. A 200 by 40 bar with margins of 10 gives left -90, top 10, right 90 and
    // bottom -10.
    m_free_base_rect = {-w / 2 + mx, h / 2 - my, w / 2 - mx, -h / 2 + my};
    switch (m_navi_layout_type) {
        case NAVI_LAYOUT_ALIGN_RIGHT:
            LayoutNaviButtonAlignRight(this);
            break;
        case NAVI_LAYOUT_ALIGN_LEFT:
            LayoutNaviButtonAlignLeft(this);
            break;
        case NAVI_LAYOUT_HORIZONTAL_BOTH_ENDS:
            LayoutNaviButtonHorizontalBothEnds(this);
            break;
        case NAVI_LAYOUT_ALIGN_TOP:
            LayoutNaviButtonAlignTop(this);
            break;
        case NAVI_LAYOUT_ALIGN_BOTTOM:
            LayoutNaviButtonAlignBottom(this);
            break;
        case NAVI_LAYOUT_VERTICAL_BOTH_ENDS:
            LayoutNaviButtonVerticalBothEnds(this);
            break;
        default:
            break;
    }
    // Either manual setting leaves the free base where it is, though m_free_base_rect has been
    // updated by then. The comparisons here and below depend on the enum order: horizontal layouts
    // first, then vertical, then manual.
    if (m_navi_layout_type >= NAVI_LAYOUT_MANUAL ||
        m_free_base_layout_type == FREE_BASE_LAYOUT_MANUAL)
        return 0;
    if (m_navi_layout_type <= NAVI_LAYOUT_HORIZONTAL_BOTH_ENDS)
        LayoutHorizontalFreeArea(m_free_base_rect);
    else
        LayoutVerticalFreeArea(m_free_base_rect);
    return 0;
}

int Toolbar::LayoutNaviButtonAlignLeft(Widget*) {
    // In a bar 200 wide with margin 10 and holders 40 wide, previous is centred at -70 and the
    // edge moves to -40. Next is centred at -20 and the edge ends at 10, the left side of the free
    // area.
    float edge = -m_size.at(0) / 2 + m_item_margin.at(0);
    // An inactive holder takes neither room nor margin, so the next part moves up to its place.
    if (IsNaviPrevActive() && m_navi_btn_base_prev)
        edge += PlaceHolder(m_navi_btn_base_prev, edge, false, 1) + m_item_margin.at(0);
    if (IsNaviNextActive() && m_navi_btn_base_next)
        edge += PlaceHolder(m_navi_btn_base_next, edge, false, 1) + m_item_margin.at(0);
    m_free_base_rect.left = edge;
    return 0;
}

int Toolbar::LayoutNaviButtonAlignRight(Widget*) {
    float edge = m_size.at(0) / 2 - m_item_margin.at(0);
    // Filled from the right end, so next goes first and the pair still reads previous, next from
    // left to right.
    if (IsNaviNextActive() && m_navi_btn_base_next)
        edge -= PlaceHolder(m_navi_btn_base_next, edge, false, -1) + m_item_margin.at(0);
    if (IsNaviPrevActive() && m_navi_btn_base_prev)
        edge -= PlaceHolder(m_navi_btn_base_prev, edge, false, -1) + m_item_margin.at(0);
    m_free_base_rect.right = edge;
    return 0;
}

int Toolbar::LayoutNaviButtonHorizontalBothEnds(Widget*) {
    // Each end has its own running edge. With a width of 200, margin 10 and holders of 40, they
    // stop at -40 and 40, leaving 80 for the free area.
    float left = -m_size.at(0) / 2 + m_item_margin.at(0);
    float right = m_size.at(0) / 2 - m_item_margin.at(0);
    if (IsNaviPrevActive() && m_navi_btn_base_prev)
        left += PlaceHolder(m_navi_btn_base_prev, left, false, 1) + m_item_margin.at(0);
    if (IsNaviNextActive() && m_navi_btn_base_next)
        right -= PlaceHolder(m_navi_btn_base_next, right, false, -1) + m_item_margin.at(0);
    m_free_base_rect.left = left;
    m_free_base_rect.right = right;
    return 0;
}

int Toolbar::LayoutNaviButtonAlignTop(Widget*) {
    float edge = m_size.at(1) / 2 - m_item_margin.at(1);
    // Filled downwards, which puts next above previous.
    if (IsNaviNextActive() && m_navi_btn_base_next)
        edge -= PlaceHolder(m_navi_btn_base_next, edge, true, -1) + m_item_margin.at(1);
    if (IsNaviPrevActive() && m_navi_btn_base_prev)
        edge -= PlaceHolder(m_navi_btn_base_prev, edge, true, -1) + m_item_margin.at(1);
    m_free_base_rect.top = edge;
    return 0;
}

int Toolbar::LayoutNaviButtonAlignBottom(Widget*) {
    float edge = -m_size.at(1) / 2 + m_item_margin.at(1);
    // Filled upwards from the bottom, so previous goes first and next still ends up above it, as
    // in the top alignment.
    if (IsNaviPrevActive() && m_navi_btn_base_prev)
        edge += PlaceHolder(m_navi_btn_base_prev, edge, true, 1) + m_item_margin.at(1);
    if (IsNaviNextActive() && m_navi_btn_base_next)
        edge += PlaceHolder(m_navi_btn_base_next, edge, true, 1) + m_item_margin.at(1);
    m_free_base_rect.bottom = edge;
    return 0;
}

int Toolbar::LayoutNaviButtonVerticalBothEnds(Widget*) {
    // Previous sits at the bottom and next at the top, and the free area loses room on both sides.
    float bottom = -m_size.at(1) / 2 + m_item_margin.at(1);
    float top = m_size.at(1) / 2 - m_item_margin.at(1);
    if (IsNaviPrevActive() && m_navi_btn_base_prev)
        bottom += PlaceHolder(m_navi_btn_base_prev, bottom, true, 1) + m_item_margin.at(1);
    if (IsNaviNextActive() && m_navi_btn_base_next)
        top -= PlaceHolder(m_navi_btn_base_next, top, true, -1) + m_item_margin.at(1);
    m_free_base_rect.bottom = bottom;
    m_free_base_rect.top = top;
    return 0;
}

int Toolbar::LayoutHorizontalFreeArea(const Rect& r) {
    m_free_base->SetSize(v4(r.right - r.left, r.top - r.bottom, 0, 0), nullptr, ANIM_SIZE);
    // The size is read back, not taken from the rectangle, so the left edge stays at r.left even
    // if the widget's current size differs from the one requested. With left 10 and width 80 the
    // centre is 50.
    const float fw = m_free_base->GetSize(GET_CURRENT).at(0);
    m_free_base->SetPos(v4(r.left + fw / 2, 0, 0, 0), nullptr, ANIM_MOVE);
    return 0;
}

int Toolbar::LayoutVerticalFreeArea(const Rect& r) {
    m_free_base->SetSize(v4(r.right - r.left, r.top - r.bottom, 0, 0), nullptr, ANIM_SIZE);
    // Read back as in the horizontal case, here to keep the bottom edge at r.bottom: bottom -10
    // and height 30 give centre 5.
    const float fh = m_free_base->GetSize(GET_CURRENT).at(1);
    m_free_base->SetPos(v4(0, r.bottom + fh / 2, 0, 0), nullptr, ANIM_MOVE);
    return 0;
}

}  // namespace quv::ui

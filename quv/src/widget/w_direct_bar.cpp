// The direct bar: entries from a comma list, the cell layout, the balloon and the touch states.
#include "widget/w_direct_bar.h"

#include <cmath>
#include <new>

#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"
#include "misc/timer/timer.h"
#include "widget/core/environment.h"
#include "widget/core/environment_records.h"

namespace quv::ui {

using math::v3;
using math::v4;

// Splits a comma list into equal cells stacked from the top and turns touches into cell numbers.
// SetString counts the entries, and UpdateSize derives the balloon's size and the line spacing
// from that count, so the count has to be final before the layout runs. HandleTouchEvent picks a
// handler by the touch state: a press starts a drag and shows the balloon, moves shift it and
// report new cells, a release reports the decision, and sliding off suspends the drag until the
// finger is back over the bar.
const char* const DirectBar::m_widget_type = "directbar";

namespace {

constexpr uint32_t kDirectBarDrawStyle = 0x111;
constexpr float kBalloonFadeMsec = 40.0f, kBalloonOpenMsec = 60.0f;

Timer* BalloonTimer(float msec) {
    Timer* t = new (std::nothrow) Timer;
    if (t) t->InitTimer(msec, 0, 0, -1, nullptr);
    return t;
}

void AddPart(Widget& w, graph::DrawObj* obj, bool sync_size, bool draw_forward) {
    if (!obj) return;
    Widget::DrawPart part;
    part.draw_obj = common::SharedPtr<graph::DrawObj>(obj);
    part.check_state = true;
    part.sync_size = sync_size;
    part.draw_forward = draw_forward;
    w.m_draw_parts.push_back(part);
}

}  // namespace

DirectBar::DirectBar(Widget* parent, CreateParam* param) : Widget(parent, param) {
    if (!IsEnableEvent(EV_FOCUS)) EnableFocusEvent(true);
    EnableEvent(EV_ALLEFFECT);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    m_grab_mode = GRAB_AUTO_WITH_PRESS;
    m_draw_parts.reserve(3);
    const graph::DrawStyle style = graph::DrawStyle::FromWord(kDirectBarDrawStyle);
    // The AddPart calls follow the order of OBJ_BG, OBJ_BALLOON and OBJ_LABEL, because OnDraw
    // compares a part's index in m_draw_parts with those numbers.
    AddPart(*this, new (std::nothrow) graph::PlaneObj(style), true, false);
    auto* balloon = new (std::nothrow) graph::PlaneObj(style);
    // Zero alpha keeps the balloon unseen until SetHitNumAnim fades it in.
    if (balloon) balloon->SetColor(v4(1, 1, 1, 0));
    AddPart(*this, balloon, true, false);
    auto* label = new (std::nothrow) graph::TextObj(style);
    if (label) {
        label->SetLayoutAttribute(graph::TextLayoutAttribute_AlignX,
                                  static_cast<int32_t>(graph::TextLayoutAlignX_Center));
        label->SetLayoutAttribute(graph::TextLayoutAttribute_AlignY,
                                  static_cast<int32_t>(graph::TextLayoutAlignY_Top));
        label->SetLayoutAttribute(graph::TextLayoutAttribute_TextAlign,
                                  static_cast<int32_t>(graph::TextLayoutTextAlign_Right));
    }
    AddPart(*this, label, false, true);
}

// SetString keeps the divisor at 1 or more. A bar 176 high with four entries has cells 44 high.
float DirectBar::CellHeight() const {
    return m_size.at(1) / static_cast<float>(m_btnNum);
}

v4 DirectBar::GetPartsSize() const {
    return v4(m_size.at(0), CellHeight(), m_size.at(2), m_size.at(3));
}

int32_t DirectBar::SetString(const wstring& text, int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    // Checked before anything is cleared, so a wrong part number leaves the entries and the cell
    // count as they were.
    if (!o || !o->IsInherit(graph::TextObj::DrawObjType())) return -1;
    m_btnNum = 0;
    m_label.clear();
    size_t p = 0;
    // Each comma closes an entry, even an empty one, while text after the last comma counts only
    // if there is some: "A,,C" makes three cells with a blank middle one, and "A,B," makes two.
    for (size_t i; (i = text.find(u',', p)) != wstring::npos; p = i + 1) {
        m_label.append(text, p, i - p);
        m_label.push_back(u'\n');
        ++m_btnNum;
    }
    if (p < text.size()) {
        m_label.append(text, p, wstring::npos);
        ++m_btnNum;
    }
    // No entries still leave one empty cell, so that no cell height divides by zero.
    if (m_btnNum == 0) m_btnNum = 1;
    const int32_t rc = static_cast<graph::TextObj*>(o)->SetString(m_label);
    UpdateSize();
    return rc;
}

int32_t DirectBar::GetString(wstring& text, int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o || !o->IsInherit(graph::TextObj::DrawObjType())) return -1;
    return static_cast<graph::TextObj*>(o)->GetString(text);
}

int32_t DirectBar::SetTexture(const graph::SurfacePtr& surf) {
    if (graph::DrawObj* bg = GetDrawObj(OBJ_BG)) {
        bg->SetTexture(surf, 0);
        return 0;
    }
    return SetTexture(surf, 0, 0);
}

int32_t DirectBar::SetObjColor(const v4& color, int32_t obj) {
    if (graph::DrawObj* o = GetDrawObj(obj)) o->SetColor(color);
    return 0;
}

// A missing part leaves `color` untouched and still returns 0, which is why OnDraw presets it with
// the widget's colour.
int32_t DirectBar::GetObjColor(v4& color, int32_t obj) {
    if (graph::DrawObj* o = GetDrawObj(obj)) color = o->GetColor();
    return 0;
}

void DirectBar::UpdateSize() {
    const v4 s = m_size;
    const float h = CellHeight();
    if (graph::DrawObj* bg = GetDrawObj(OBJ_BG)) bg->SetSize(s.xyz());
    if (graph::DrawObj* balloon = GetDrawObj(OBJ_BALLOON))
        balloon->SetSize(v3(s.at(0), h, s.at(2)));
    graph::DrawObj* o = GetDrawObj(OBJ_LABEL);
    if (!o || !o->IsInherit(graph::TextObj::DrawObjType())) return;
    auto* label = static_cast<graph::TextObj*>(o);
    label->SetPos(v3(0, (kLineHeight - h) * 0.5f, 0));
    label->SetLayoutAttribute(graph::TextLayoutAttribute_Size, math::v2(s.at(0), s.at(1)));
    label->SetLayoutAttribute(graph::TextLayoutAttribute_VisibleSize, math::v2(s.at(0), s.at(1)));
    label->SetLayoutAttribute(graph::TextLayoutAttribute_LineSpace, h - kLineHeight);
}

int32_t DirectBar::GetHitNumber(const HitInfo& hit) const {
    const float h = CellHeight();
    // The negated test also stops a NaN height, not just zero or negative ones, before the
    // division.
    if (!(h > 0)) return 0;
    // Measures down from the top edge in cells, the local origin being the bar's centre. With a
    // height of 176 and four cells, y = 30 gives (88 - 30) / 44 = 1.32, which is cell 1; y = -100
    // gives 4.27 and is clamped to cell 3.
    const float n = (m_size.at(1) * 0.5f - hit.m_pos_local.at(1)) / h;
    // Points above the top or below the bottom edge belong to the end cells.
    const float last = static_cast<float>(m_btnNum - 1);
    return static_cast<int32_t>(n < 0 ? 0.0f : (n > last ? last : n));
}

// Restarts the balloon on cell `num`: running animations are dropped, the box jumps to the cell's
// centre, then fades in and widens at the same time. In a bar 176 high with four cells, cell 1 is
// centred at 88 - 44 - 22 = 22.
void DirectBar::SetHitNumAnim(int32_t num) {
    if (graph::DrawObj* balloon = GetDrawObj(OBJ_BALLOON)) {
        KillObjAnim(OBJ_BALLOON, ANIM_OBJ_COLOR);
        const v4 c = balloon->GetColor();
        balloon->SetColor(v4(0, 0, 0, 0));
        SetObjAnim(OBJ_BALLOON, ANIM_OBJ_COLOR, c.insert_w(1.0f), BalloonTimer(kBalloonFadeMsec),
                   TIMER_QUEUE_CLEAR);
        KillObjAnim(OBJ_BALLOON, ANIM_OBJ_SIZE);
        const v3 b = balloon->GetSize(), p = balloon->GetPos();
        balloon->SetPos(
            v3(p.extract_x(),
               m_size.at(1) * 0.5f - static_cast<float>(num) * CellHeight() - b.extract_y() * 0.5f,
               p.extract_z()));
        // Only the width starts from zero; height and depth are kept, so the balloon opens
        // sideways within its cell.
        balloon->SetSize(v3(0, b.extract_y(), b.extract_z()));
        SetObjAnim(OBJ_BALLOON, ANIM_OBJ_SIZE, v4(m_size.at(0), b.extract_y(), b.extract_z(), 0),
                   BalloonTimer(kBalloonOpenMsec), TIMER_QUEUE_CLEAR);
    }
    m_hitNum = num;
}

void DirectBar::HideBalloon() {
    if (graph::DrawObj* balloon = GetDrawObj(OBJ_BALLOON)) {
        // The fade has to be stopped first, or one still running would raise the alpha again after
        // it is cleared.
        KillObjAnim(OBJ_BALLOON, ANIM_OBJ_COLOR);
        balloon->SetColor(balloon->GetColor().insert_w(0.0f));
    }
}

int32_t DirectBar::SendEvent(int32_t type, int32_t d0, int32_t d1, int32_t d2, int32_t d3) {
    Event event(EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, d0, d1, d2, d3);
    return DoEvent(type, &event);
}

void DirectBar::OrientNormalState(Event* e, const HitInfo& hit) {
    if (e->GetType() != EV_TOUCH_PRESS) return;
    SetState(ST_DBAR_DRAG);
    m_pressBeginPos = hit.m_pos_local;
    // The first cell is shown without a CB_DIRECT_BAR_PRESS, which is sent only when a later move
    // reaches a different cell.
    SetHitNumAnim(GetHitNumber(hit));
    e->Consume();
}

void DirectBar::OrientDragState(Event* e, const HitInfo& hit, uint32_t finger) {
    switch (e->GetType()) {
        case EV_TOUCH_RELEASE: {
            SetState(ST_DBAR_NORMAL);
            // Taken from the release point rather than m_hitNum, so the decision names the cell
            // under the finger as it lifts. State and balloon are settled before the event goes
            // out, so a handler finds the bar idle.
            const int32_t n = GetHitNumber(hit);
            HideBalloon();
            SendEvent(CB_DIRECT_BAR_DECIDE, n, 0, 0, 0);
            e->Consume();
            break;
        }
        case EV_TOUCH_MOVE: {
            const int32_t n = GetHitNumber(hit);
            // Moves inside the same cell neither restart the animation nor repeat the event.
            if (n != m_hitNum) {
                SetHitNumAnim(n);
                SendEvent(CB_DIRECT_BAR_PRESS, n, 0, 0, 0);
            }
            Drag(static_cast<int32_t>(finger));
            e->Consume();
            break;
        }
        case EV_TOUCH_OUT:
            SetState(ST_DBAR_DRAG_OUT);
            HideBalloon();
            // GetHitNumber never returns -1, so the first move after the finger comes back shows
            // the balloon and reports its cell, even if it is the same one as before.
            m_hitNum = -1;
            SendEvent(CB_DIRECT_BAR_DRAG_OUT, 0, 0, 0, 0);
            e->Consume();
            break;
        default:
            break;
    }
}

// A release out here ends the touch without a decide event. Coming back over the bar only resumes
// the drag; the balloon waits for the next move.
void DirectBar::OrientDragOutState(Event* e) {
    if (e->GetType() == EV_TOUCH_RELEASE) {
        SetState(ST_DBAR_NORMAL);
        e->Consume();
    } else if (e->GetType() == EV_TOUCH_OVER) {
        SetState(ST_DBAR_DRAG);
        e->Consume();
    }
}

int32_t DirectBar::HandleTouchEvent(Event* e) {
    // The finger is the touch slot, bits 0-3 (bits 20-23 name the panel).
    const uint32_t finger = e->GetDetail() & 0xF;
    const HitInfo* hit = m_env ? m_env->GetHitInfo(static_cast<int>(finger)) : nullptr;
    if (hit) {
        switch (m_state) {
            case ST_DBAR_NORMAL:
                OrientNormalState(e, *hit);
                break;
            case ST_DBAR_DRAG:
                OrientDragState(e, *hit, finger);
                break;
            case ST_DBAR_DRAG_OUT:
                OrientDragOutState(e);
                break;
            default:
                break;
        }
    }
    // The base handler runs in every case, also for events consumed above and when there is no hit
    // record.
    return Widget::HandleTouchEvent(e);
}

void DirectBar::UpdateGrab(bool) {
    if (!IsGrabbed() && m_state != ST_DBAR_NORMAL) m_state = ST_DBAR_NORMAL;
}

uint32_t DirectBar::CheckState() {
    // Qualified because the plain name is the touch state here. Life states other than the three
    // tested below are returned unchanged; those three are worked out anew from the draw objects,
    // so a ready bar can go back to preparing.
    const uint32_t life = Widget::m_state;
    if (life != STATE_READY && life != STATE_INIT && life != STATE_PREPARE) return life;
    return IsPrepareObjs() ? STATE_PREPARE : STATE_READY;
}

void DirectBar::OnDraw(graph::DrawInfo& info) {
    // One alpha serves all parts: a colour alpha of 1 with both sums at 0.5 gives 0.25.
    const float a = m_color.at(3) * m_meta_a_sum * m_show_a_sum;
    for (size_t i = 0; i < m_draw_parts.size(); ++i) {
        graph::DrawObj* o = m_draw_parts[i].draw_obj.get();
        if (!o) continue;
        v4 c = m_color;
        // The balloon is passed the widget's colour, as its own is what SetHitNumAnim animates.
        if (i != OBJ_BALLOON) GetObjColor(c, static_cast<int32_t>(i));
        o->OnDraw(m_world_matrix, c.insert_w(a), info);
    }
}

Widget* FactoryDirectBar(Widget* parent) {
    return new (std::nothrow) DirectBar(parent, nullptr);
}

}  // namespace quv::ui

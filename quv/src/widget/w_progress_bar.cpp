// The progress bar: its parts, value setting and clamping, bar placement, label text and
// position, and the take-over of values set from other threads.
#include "widget/w_progress_bar.h"

#include <cmath>
#include <new>

#include "widget/w_plane.h"
#include "widget/w_progress_bar_parts.h"

namespace quv::ui {

using math::v2;
using math::v4;
using progressbar::Bar;
using progressbar::ProgressSignal;

// Turns a value within a range into the width of left-aligned bars, with a signal, glow, shadows
// and an optional label kept in step. Setters clamp and store the value, then either lay the bar
// out at once or leave a dirty flag for an animated layout. Update takes over pending asynchronous
// values in Sync, works off the flags in CheckDirtyFlag and then runs the base update. The
// asynchronous slots are shared under m_mutex; the plain setters change the range and values
// without it. Parts live in m_partsList by PARTS_ index, and a slot may be null.
const char* const ProgressBar::m_widget_type = "progressbar";

// Indexed by LabelPosMode, so the rows must keep that order. Each row holds the position in half
// widget sizes, the direction of the margin, and the label's alignment on both axes.
const ProgressBar::LabelPosInfo ProgressBar::c_labelPosTable[9] = {
    {v2(0, 0), v2(0, 0), ALIGN_CENTER, ALIGN_CENTER},
    {v2(-1, 0), v2(-1, 0), ALIGN_RIGHT, ALIGN_CENTER},
    {v2(1, 0), v2(1, 0), ALIGN_LEFT, ALIGN_CENTER},
    {v2(0, 1), v2(0, 1), ALIGN_CENTER, ALIGN_BOTTOM},
    {v2(0, -1), v2(0, -1), ALIGN_CENTER, ALIGN_TOP},
    {v2(-1, 1), v2(0, 1), ALIGN_LEFT, ALIGN_BOTTOM},
    {v2(-1, -1), v2(0, -1), ALIGN_LEFT, ALIGN_TOP},
    {v2(1, 1), v2(0, 1), ALIGN_RIGHT, ALIGN_BOTTOM},
    {v2(1, -1), v2(0, -1), ALIGN_RIGHT, ALIGN_TOP},
};

namespace {

// Lower bound for shadow sizes, which negative margins could push below zero.
const v4 kZero(0, 0, 0, 0);

float Clamp01(float v) {
    return v < 0 ? 0.0f : (v > 1 ? 1.0f : v);
}

// Null is accepted, so callers can pass parts that could not be allocated.
void ShowNow(Widget* w, bool show) {
    if (!w) return;
    if (show)
        w->Show(nullptr, true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL, 0.0f);
    else
        w->Hide(nullptr, true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL, 0.0f);
}

// The glow's width for the fades; a missing glow counts as 1.
float GlowWidth(Widget* glow) {
    // At least 1, because UpdateBar divides by the result.
    return glow ? std::fmax(glow->GetSize(Widget::GET_CURRENT).at(0), 1.0f) : 1.0f;
}

}  // namespace

ProgressBar::ProgressBar(Widget* parent, CreateParam* param) : PartsWidget(parent, param) {
    EnableEvent(EV_STATE);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    CreateParam parts{};
    parts.m_create_drawobj = 1;
    parts.m_parent_protected = 1;
    Widget* base_shadow = new (std::nothrow) Plane(this, &parts);
    Widget* bar_shadow = new (std::nothrow) Bar(this, &parts);
    Widget* bar_back = new (std::nothrow) Bar(this, &parts);
    Widget* bar_fore = new (std::nothrow) Bar(this, &parts);
    Widget* base = new (std::nothrow) Plane(this, &parts);
    ShowNow(base_shadow, false);
    for (Widget* w : {bar_shadow, bar_back, bar_fore}) {
        if (!w) continue;
        // With left alignment a bar's position is its left edge, so a change of width moves just
        // the right end.
        w->SetAlign(ALIGN_LEFT, w->m_align_y, w->m_align_z);
        if (w != bar_fore) ShowNow(w, false);
    }
    Widget *signal = nullptr, *glow = nullptr;
    // Signal and glow are children of the fore bar, so without that bar neither is created.
    if (bar_fore) {
        signal = new (std::nothrow) ProgressSignal(bar_fore, &parts);
        glow = new (std::nothrow) Plane(bar_fore, &parts);
        if (glow) {
            glow->SetAdjust(ADJUST_CONTENT, ADJUST_CONTENT, ADJUST_CONTENT);
            // The right anchor ties the glow to the moving end of the fore bar, so UpdateBar sets
            // its alpha but no position.
            glow->SetAnchor(ANCHOR_RIGHT, glow->m_anchor_y, glow->m_anchor_z);
            ShowNow(glow, false);
        }
    }
    // The order must match the PARTS_ indices, not the creation order above. Failed parts stay as
    // null to keep the later slots in place; the literal null is the label's slot, filled by
    // AttachLabelWidget.
    m_partsList = {base, bar_fore, bar_back, signal, glow, nullptr, base_shadow, bar_shadow};
}

Widget* ProgressBar::GetPartsWidget(int32_t obj, int32_t* pChildObj) {
    // Draw object numbers skip the label, which has no number here, so they differ from the part
    // indices from the shadows on.
    static const int32_t kParts[OBJ_PROGRESSBAR_END] = {
        PARTS_BASE, PARTS_BAR_FORE,    PARTS_BAR_BACK,  PARTS_SIGNAL,
        PARTS_GLOW, PARTS_BASE_SHADOW, PARTS_BAR_SHADOW};
    if (obj < 0 || obj >= OBJ_PROGRESSBAR_END) return nullptr;
    // Each part is addressed by its own object 0. An out-of-range number returns earlier and
    // leaves the output untouched.
    if (pChildObj) *pChildObj = 0;
    return m_partsList[static_cast<size_t>(kParts[obj])];
}

int32_t ProgressBar::SetBarMode(BarMode mode) {
    if (mode != BAR_MODE_SINGLE && mode != BAR_MODE_DOUBLE) return kInvalidArg;
    {
        // The asynchronous setters read the mode under the lock.
        thread::ScopedLock<thread::Mutex> lock(m_mutex);
        m_barMode = mode;
    }
    if (Widget* back = m_partsList[PARTS_BAR_BACK]) {
        ShowNow(back, mode == BAR_MODE_DOUBLE);
        // Needs the mode stored above, since SetValue rejects the back bar in single mode. It can
        // also pull the fore bar down: fore 80 with back 50 becomes 50.
        if (mode == BAR_MODE_DOUBLE) SetValue(m_value[BAR_BACK], false, BAR_BACK);
    }
    return 0;
}

int32_t ProgressBar::SetMaxValue(float max) {
    // Written as a negation so that NaN is refused along with zero and negatives; m_max is a
    // divisor in the setters.
    if (!(max > 0)) return kInvalidArg;
    m_max = max;
    m_normMin = m_min / max;
    // Setting the stored values again clamps them to the new range and recomputes their fractions:
    // value 80 under a new maximum of 50 becomes 50, fraction 1. In single mode the back bar's
    // call is refused and its result ignored.
    SetValue(m_value[BAR_FORE], false, BAR_FORE);
    SetValue(m_value[BAR_BACK], false, BAR_BACK);
    return 0;
}

int32_t ProgressBar::SetMinValue(float min) {
    // Checked against the current maximum, so a range that moves up needs its maximum set first.
    if (!(min >= 0 && min <= m_max)) return kInvalidArg;
    m_min = min;
    m_normMin = min / m_max;
    SetValue(m_value[BAR_FORE], false, BAR_FORE);
    SetValue(m_value[BAR_BACK], false, BAR_BACK);
    return 0;
}

int32_t ProgressBar::SetValue(float val, bool bWithAnim, BarId id) {
    if (id != BAR_FORE && id != BAR_BACK) return kInvalidArg;
    if (id == BAR_BACK && m_barMode == BAR_MODE_SINGLE) return kInvalidArg;
    float v = val;
    // In double mode the fore bar cannot pass the back bar. fmin skips a NaN, so here a NaN
    // becomes the back bar's value.
    if (id == BAR_FORE && m_barMode == BAR_MODE_DOUBLE) v = std::fmin(v, m_value[BAR_BACK]);
    // NaN fails both comparisons and is taken as the minimum.
    v = v > m_min ? v : m_min;
    // The maximum is applied last and wins if the range is inverted.
    v = v < m_max ? v : m_max;
    // The fraction is measured from 0, not from the minimum: 50 in a range of 20 to 100 gives 0.5.
    // UpdateBar subtracts m_normMin later.
    m_normValue[id] = v / m_max;
    m_value[id] = v;
    SetDirtyFlag(id == BAR_FORE ? DIRTY_FLAG_BAR_FORE : DIRTY_FLAG_BAR_BACK);
    SetDirtyFlag(DIRTY_FLAG_LABEL);
    // Without animation the bar is laid out now, which clears its flag; otherwise the flag waits
    // for CheckDirtyFlag, which animates. The label waits for Update in both cases.
    if (!bWithAnim) UpdateBar(id, false);
    // A back bar lowered below the fore bar takes it along. The nested call is for the fore bar
    // and cannot reach this branch again.
    if (id == BAR_BACK && m_value[BAR_FORE] > m_value[BAR_BACK])
        SetValue(m_value[BAR_BACK], bWithAnim, BAR_FORE);
    return 0;
}

float ProgressBar::GetValue(BarId id) const {
    // An unknown id gives the error code as an unsigned number turned into a float, not a bar
    // value.
    if (id != BAR_FORE && id != BAR_BACK)
        return static_cast<float>(static_cast<uint32_t>(kInvalidArg));
    return m_value[id];
}

int32_t ProgressBar::SetMaxValueAsync(float max) {
    if (!(max > 0)) return kInvalidArg;
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    // One slot per setting: a second call before the next Sync replaces the first.
    m_maxAsync = max;
    return 0;
}

int32_t ProgressBar::SetMinValueAsync(float min) {
    // The upper limit is not tested here, since a new maximum may be pending too; SetMinValue
    // tests it during Sync.
    if (!(min >= 0)) return kInvalidArg;
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    m_minAsync = min;
    return 0;
}

int32_t ProgressBar::SetValueAsync(float val, bool bWithAnim, BarId id) {
    if (id != BAR_FORE && id != BAR_BACK) return kInvalidArg;
    // The bar mode is read under the lock like the slots: another thread may be here too.
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (id == BAR_BACK && m_barMode == BAR_MODE_SINGLE) return kInvalidArg;
    // Sync reads a slot below 0 as empty, so a negative value changes nothing.
    m_valueAsync[id] = val;
    m_bWithAnimAsync[id] = bWithAnim;
    return 0;
}

int32_t ProgressBar::SetBarAnim(float animTime, int32_t animFunc) {
    if (!(animTime > 0)) return kInvalidArg;
    m_animTime = animTime;
    m_animFunc = animFunc;
    return 0;
}

int32_t ProgressBar::AttachLabelWidget(Widget* label) {
    if (!label) return kInvalidArg;
    m_partsList[PARTS_LABEL] = label;
    // Both flags are needed because a newly attached label has neither the bar's text nor its
    // position yet.
    SetDirtyFlag(DIRTY_FLAG_LABEL);
    SetDirtyFlag(DIRTY_FLAG_LABEL_POS);
    return 0;
}

int32_t ProgressBar::DetachLabelWidget() {
    // Just empties the slot; the label keeps its last text and position.
    m_partsList[PARTS_LABEL] = nullptr;
    return 0;
}

int32_t ProgressBar::SetLabelMode(LabelMode mode) {
    if (mode < LABEL_MODE_PERCENTAGE || mode > LABEL_MODE_MANUAL) return kInvalidArg;
    m_labelMode = mode;
    SetDirtyFlag(DIRTY_FLAG_LABEL);
    return 0;
}

int32_t ProgressBar::SetLabelPosMode(LabelPosMode mode) {
    // The range check also protects the table lookup in UpdateLabelPos, where the manual mode has
    // no row.
    if (mode < LABEL_POS_MODE_CENTER || mode > LABEL_POS_MODE_MANUAL) return kInvalidArg;
    m_labelPosMode = mode;
    SetDirtyFlag(DIRTY_FLAG_LABEL_POS);
    return 0;
}

int32_t ProgressBar::SetLabelMargin(float margin) {
    m_labelMargin = margin;
    SetDirtyFlag(DIRTY_FLAG_LABEL_POS);
    return 0;
}

void ProgressBar::SetGlowVisible(bool show) {
    m_bGlowVisible = show;
    // Visibility is separate from the fade: UpdateBar goes on setting the meta alpha of a hidden
    // glow.
    ShowNow(m_partsList[PARTS_GLOW], show);
}

void ProgressBar::SetSignalAnim(bool on) {
    // The cast relies on the constructor, which puts a ProgressSignal or null in this slot.
    auto* signal = static_cast<ProgressSignal*>(m_partsList[PARTS_SIGNAL]);
    if (!signal) return;
    if (on)
        signal->StartAnim(m_signalAnimTime);
    else
        signal->StopAnim();
}

bool ProgressBar::IsSignalAnim() const {
    auto* signal = static_cast<ProgressSignal*>(m_partsList[PARTS_SIGNAL]);
    return signal && signal->IsAnim();
}

void ProgressBar::SetSignalAnimTime(float t) {
    m_signalAnimTime = t;
    auto* signal = static_cast<ProgressSignal*>(m_partsList[PARTS_SIGNAL]);
    // A running animation restarts with the new time; a stopped one gets it at the next
    // SetSignalAnim.
    if (signal && signal->IsAnim()) signal->StartAnim(t);
}

void ProgressBar::SetShadowVisible(bool show) {
    m_bShadowVisible = show;
    Widget *base = m_partsList[PARTS_BASE_SHADOW], *bar = m_partsList[PARTS_BAR_SHADOW];
    // The two shadows change together; if one is missing, neither is touched.
    if (!base || !bar) return;
    ShowNow(base, show);
    ShowNow(bar, show);
}

void ProgressBar::SetShadowParam(const ShadowParam& p) {
    m_shadowParam = p;
    UpdateBaseShadow();
    // The fore bar is the one with a shadow. Laying it out without animation also ends a running
    // width change at its final size.
    UpdateBar(BAR_FORE, false);
}

void ProgressBar::UpdateBar(BarId id, bool bWithAnim) {
    // Cleared before the null check, so a missing bar does not keep its flag set.
    ClearDirtyFlag(id == BAR_FORE ? DIRTY_FLAG_BAR_FORE : DIRTY_FLAG_BAR_BACK);
    // Needs the back bar's part index to follow the fore bar's in the same order as BarId.
    Widget* bar = m_partsList[static_cast<size_t>(PARTS_BAR_FORE + static_cast<int>(id))];
    if (!bar) return;
    Widget* signal = id == BAR_FORE ? m_partsList[PARTS_SIGNAL] : nullptr;
    Widget* glow = id == BAR_FORE ? m_partsList[PARTS_GLOW] : nullptr;
    Widget* shadow = id == BAR_FORE ? m_partsList[PARTS_BAR_SHADOW] : nullptr;
    // Running animations are stopped first, so they do not go on toward the old width.
    bar->KillAnim(ANIM_SIZE);
    if (signal) {
        signal->KillAnim(ANIM_SIZE);
        signal->KillAnim(ANIM_META_ALPHA);
    }
    if (glow) glow->KillAnim(ANIM_META_ALPHA);
    const v4 s = m_size, o = m_origin_offs;
    const float n = m_normValue[id], m = m_normMin;
    // The bar starts at the minimum's fraction, measured from the widget's centre. With width 200,
    // range 20 to 100 and value 50, it starts at 200 * (0.2 - 0.5) = -60 and is 200 * (0.5 - 0.2)
    // = 60 wide.
    const v4 pos = o + v4(s.at(0) * (m - 0.5f), 0, 0, 0);
    // A maximum set below the minimum would make the width negative.
    const v4 size(std::fmax(s.at(0) * (n - m), 0.0f), s.at(1), s.at(2), s.at(3));
    const uint32_t opt = bWithAnim ? TIMER_QUEUE_CLEARALL : TIMER_QUEUE_PUSH;
    // Makes a new timer on each call, so no two animations below share one.
    auto timer = [&] { return bWithAnim ? NewAnimTimer() : nullptr; };
    bar->SetPos(pos, nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH, 0.0f);
    bar->SetSize(size, timer(), ANIM_SIZE, opt, 0.0f);
    const ShadowParam& sp = m_shadowParam;
    if (shadow) {
        shadow->SetPos(pos + v4(sp.offsetX, sp.offsetY, 0, 0), nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH,
                       0.0f);
        // A short bar with a negative margin would give a negative size: width 3 with margin -8 is
        // raised from -5 to 0.
        const v4 shadow_size = (size + v4(sp.marginX, sp.marginY, 0, 0)).max(kZero);
        shadow->SetSize(shadow_size, timer(), ANIM_SIZE, opt, 0.0f);
    }
    const float glow_w = GlowWidth(glow);
    if (signal) {
        signal->SetSize(size, timer(), ANIM_SIZE, opt, 0.0f);
        // Fades the signal in while the bar is narrower than the glow: width 10 against a glow of
        // 40 gives 0.25.
        signal->SetMetaAlpha(Clamp01(size.at(0) / glow_w), timer(), ANIM_META_ALPHA, opt, 0.0f);
    }
    if (glow) {
        // The glow vanishes on a full bar. The exact comparison works because a value clamped to
        // m_max and divided by m_max gives exactly 1.
        const float alpha = n == 1.0f ? 0.0f : Clamp01(size.at(0) / glow_w);
        glow->SetMetaAlpha(alpha, timer(), ANIM_META_ALPHA, opt, 0.0f);
    }
}

void ProgressBar::UpdateBaseShadow() {
    Widget* shadow = m_partsList[PARTS_BASE_SHADOW];
    if (!shadow) return;
    const ShadowParam& sp = m_shadowParam;
    shadow->SetPos(v4(sp.offsetX, sp.offsetY, 0, 0), nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH, 0.0f);
    shadow->SetSize((m_size + v4(sp.marginX, sp.marginY, 0, 0)).max(kZero), nullptr, ANIM_SIZE,
                    TIMER_QUEUE_PUSH, 0.0f);
}

void ProgressBar::UpdateSize() {
    if (Widget* base = m_partsList[PARTS_BASE])
        base->SetSize(m_size, nullptr, ANIM_SIZE, TIMER_QUEUE_PUSH, 0.0f);
    UpdateBaseShadow();
    // A resize lays the bars out without animation, even when a value change was still being
    // animated.
    UpdateBar(BAR_FORE, false);
    UpdateBar(BAR_BACK, false);
    SetDirtyFlag(DIRTY_FLAG_LABEL_POS);
}

void ProgressBar::Update() {
    if (IsDestroy()) return;
    // Sync runs before the flags are checked, so an animated value from another thread starts
    // moving in this same update.
    Sync();
    CheckDirtyFlag();
    Widget::Update();
}

void ProgressBar::Sync() {
    float max, min, value[2];
    bool anim[2];
    {
        thread::ScopedLock<thread::Mutex> lock(m_mutex);
        max = m_maxAsync, min = m_minAsync;
        value[0] = m_valueAsync[0], value[1] = m_valueAsync[1];
        anim[0] = m_bWithAnimAsync[0], anim[1] = m_bWithAnimAsync[1];
        // Marks the slots as empty, so each request is applied once. The setters run after the
        // lock is released, and other threads wait just for the copy.
        m_maxAsync = m_minAsync = m_valueAsync[0] = m_valueAsync[1] = -1.0f;
    }
    // The range goes before the values, and the maximum before the minimum that is checked against
    // it. With an old maximum of 100, pending maximum 200 and value 150, setting the value first
    // would cut it to 100.
    if (max >= 0) SetMaxValue(max);
    if (min >= 0) SetMinValue(min);
    for (BarId id : {BAR_FORE, BAR_BACK})
        if (value[id] >= 0) SetValue(value[id], anim[id], id);
}

void ProgressBar::CheckDirtyFlag() {
    if (m_dirty == 0) return;
    // Flags still set here come from animated changes, since a layout without animation clears its
    // own.
    if (IsDirty(DIRTY_FLAG_BAR_FORE)) UpdateBar(BAR_FORE, true);
    if (IsDirty(DIRTY_FLAG_BAR_BACK)) UpdateBar(BAR_BACK, true);
    if (IsDirty(DIRTY_FLAG_LABEL)) UpdateLabel();
    if (IsDirty(DIRTY_FLAG_LABEL_POS)) UpdateLabelPos();
}

void ProgressBar::UpdateLabel() {
    // Cleared before the event below is raised, so a handler that marks the label dirty again gets
    // another pass.
    ClearDirtyFlag(DIRTY_FLAG_LABEL);
    Widget* label = m_partsList[PARTS_LABEL];
    if (!label) return;
    switch (m_labelMode) {
        case LABEL_MODE_PERCENTAGE:
            // Truncated, not rounded: 199 of 200 shows "99%". The percentage counts from 0, so a
            // bar at minimum 20 of 100 shows "20%".
            label->SetString(NumberText(SaturatedInt(m_normValue[BAR_FORE] * 100.0f)) + u'%');
            break;
        case LABEL_MODE_VALUE:
            label->SetString(NumberText(SaturatedInt(m_value[BAR_FORE])) + u'/' +
                             NumberText(SaturatedInt(m_max)));
            break;
        default:
            // In manual mode the text is left to the event's handler; without an attached label
            // the event is not raised.
            Raise(CB_PROGRESSBAR_IMMEDIATE_UPDATE_LABEL, 0);
            break;
    }
}

void ProgressBar::UpdateLabelPos() {
    ClearDirtyFlag(DIRTY_FLAG_LABEL_POS);
    Widget* label = m_partsList[PARTS_LABEL];
    // Manual mode leaves the label where its owner put it.
    if (!label || m_labelPosMode == LABEL_POS_MODE_MANUAL) return;
    const LabelPosInfo& r = c_labelPosTable[m_labelPosMode];
    const v4 s = m_size;
    // For the row (-1, 1), (0, 1), a 200 by 20 widget with margin 4 puts the label at x = -100 and
    // y = 10 + 4 = 14 from the origin offset.
    const v4 pos =
        m_origin_offs +
        v4(s.at(0) * r.m_posCoeff.extract_x(), s.at(1) * r.m_posCoeff.extract_y(), 0, 0) * 0.5f +
        v4(r.m_marginCoeff.extract_x(), r.m_marginCoeff.extract_y(), 0, 0) * m_labelMargin;
    label->SetPos(pos, nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH, 0.0f);
    label->SetAlign(r.m_alignX, r.m_alignY, ALIGN_CENTER, nullptr);
}

Widget* FactoryProgressBar(Widget* parent) {
    // Null means the bar itself could not be allocated; a bar with some parts missing is still
    // returned.
    return new (std::nothrow) ProgressBar(parent, nullptr);
}

}  // namespace quv::ui

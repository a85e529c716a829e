// The cover carousel's binding, layout, input and events.
#include "Frontend/CarouselBaseGadget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "Frontend/FrontendManager.h"
#include "UiSystem/source/Renderer.h"

using namespace UiSystem;

namespace {

// Larger slot counts are no carousel of this reader; they leave it inert instead of asking the
// pool for an arbitrary amount.
constexpr int kMaxSlots = 64;

void TriggerExpand(IGadgetRenderer* renderer) {
    renderer->TriggerAnimation(const_cast<char*>("expand"), nullptr, nullptr);
}
void CancelExpand(IGadgetRenderer* renderer) {
    renderer->CancelAnimation(const_cast<char*>("expand"));
}

DataPlug<int>* IntPlug(const GadgetBase& gadget, const char* socket) {
    DataPlugHelper* helper = gadget.FindDataPlug(HashedString(socket));
    return helper ? helper->GetPlug<int>() : nullptr;
}

}  // namespace

CarouselBaseGadget::~CarouselBaseGadget() {
    PoolFree(UiPoolFinder::GetPool(), m_slots);
}

bool CarouselBaseGadget::Parse(UiAttributeParser* parser) {
    if (parser->FindAttribute("items")) m_slotCount = parser->GetAttributeValueS32(m_slotCount);
    if (parser->FindAttribute("coverspacing")) {
        const float v = parser->GetAttributeValueFloat(-1.0f);
        if (v >= 0.0f) m_coverSpacing = v;
    }
    if (parser->FindAttribute("coverfocusscaling")) {
        const float v = parser->GetAttributeValueFloat(-1.0f);
        if (v >= 0.0f) m_focusScaling = v;
    }
    if (parser->FindAttribute("focusitem")) {
        const float v = parser->GetAttributeValueFloat(-1.0f);
        if (v >= 0.0f) m_focusSlot = static_cast<int>(v);
    }
    if (parser->FindAttribute("xaxis")) m_axis = parser->GetAttributeValueFloat(m_axis);
    if (parser->FindAttribute("xaxisscaling")) {
        const int mode = parser->GetAttributeValueS32(0);
        // Modes 1 and 2 shift each cover by half its height from the axis in UpdateRenderers; any
        // other number counts as 0, which leaves it on the axis.
        m_axisMode = mode == 1 || mode == 2 ? mode : 0;
    }
    return GadgetBase::Parse(parser);
}

bool CarouselBaseGadget::PostParse() {
    // A count outside 1 to 64, or a failed allocation, leaves m_slots null; IsUsable then stays
    // false, and motion and input do nothing of their own. The block is raw memory, hence the
    // placement new.
    if (m_slotCount > 0 && m_slotCount <= kMaxSlots) {
        void* block = PoolAllocate(UiPoolFinder::GetPool(), sizeof(Slot) * m_slotCount);
        if (block) {
            m_slots = static_cast<Slot*>(block);
            for (int i = 0; i < m_slotCount; ++i) new (&m_slots[i]) Slot;
        }
    }
    m_selectorPlug = IntPlug(*this, "selectorindex");
    m_targetSelectorPlug = IntPlug(*this, "targetselectorindex");
    m_lastActivePlug = IntPlug(*this, "bglastactivecomic");
    if (m_selectorPlug) m_lastFocusIndex = m_selectorPlug->GetValue();

    for (unsigned i = 0; i < Renderers().Size(); ++i) {
        IGadgetRenderer* renderer = Renderers()[i];
        auto* base = dynamic_cast<GadgetRendererBase*>(renderer);
        if (!base) continue;
        // Renderers are told apart by an id that contains "Carousel" or a type name that starts
        // with "comiccover"; one matching neither is left alone.
        if (std::strstr(base->GetId(), "Carousel")) {
            if (auto* view = dynamic_cast<ICarouselPlacement*>(renderer)) {
                m_view = view;
                // The view's numbers come in as fractions of the viewport and are written back in
                // viewport units. The fractions are kept, as UpdateRenderers scales the covers
                // with them.
                m_viewX = view->GetX();
                m_viewY = view->GetY();
                m_viewW = view->GetWidth();
                m_viewH = view->GetHeight();
                const float x = m_viewX * kViewportWidth, y = m_viewY * kViewportHeight;
                const float w = m_viewW * kViewportWidth, h = m_viewH * kViewportHeight;
                view->SetPosition(x, y);
                view->SetWidth(w);
                view->SetHeight(h);
                if (RendererBounds* bounds = base->GetBounds())
                    bounds->Reconfigure(x + w / 2, y + h / 2, 0, w, h, 0);
            }
        } else if (std::strncmp(base->GetTypeName(), "comiccover", 10) == 0 && m_slots &&
                   m_filledSlots < m_slotCount) {
            if (auto* cover = dynamic_cast<ICarouselCover*>(renderer)) {
                // Covers take slots in renderer order, which becomes their order from left to
                // right; covers beyond the slot count are not used.
                Slot& slot = m_slots[m_filledSlots++];
                slot.cover = cover;
                slot.renderer = renderer;
                slot.width = cover->GetWidth();
                slot.height = cover->GetHeight();
            }
        }
    }
    if (!IsUsable())
        FwBasePrintf("[CarouselBaseGadget] incomplete carousel: %d of %d covers, focus %d\n",
                     m_filledSlots, m_slotCount, m_focusSlot);
    return true;
}

// Two covers are the least, since UpdateRenderers measures the pitch from slots 0 and 1. Each slot
// must have a cover, as the layout loops read them all without a null test.
bool CarouselBaseGadget::IsUsable() const {
    return m_slots && m_slotCount >= 2 && m_focusSlot < m_slotCount &&
           m_filledSlots == m_slotCount && m_view && m_selectorPlug;
}

int CarouselBaseGadget::GetSelection() const {
    return m_selectorPlug ? m_selectorPlug->GetValue() : -1;
}

int CarouselBaseGadget::GetRowCount() const {
    return m_dataSource ? m_dataSource->GetNumRows() : 0;
}

void CarouselBaseGadget::SetPlug(DataPlug<int>* plug, int value) {
    if (plug) plug->SetValue(value);
}

void CarouselBaseGadget::Reset() {
    CancelRequestFilter();
    SetPlug(m_selectorPlug, -1);
    SetPlug(m_lastActivePlug, -1);
    const int rows = GetRowCount();
    StartAt(rows >= 1 ? 0 : -1, rows);
}

void CarouselBaseGadget::StartAt(int selection, int rows) {
    SetPlug(m_selectorPlug, selection);
    SetPlug(m_lastActivePlug, selection);
    // The scroll value is the selected row less the focus slot, so any row can reach that slot.
    // With focus slot 2 and 10 rows the range runs from -2 to 7, and row 0 rests at -2.
    m_scroll.Configure(static_cast<float>(-m_focusSlot), static_cast<float>(rows - m_focusSlot - 1),
                       static_cast<float>(selection - m_focusSlot));
    m_idleTimer = 0.0f;
    m_targetTag = 0;
}

// Lets a waiting request through once its delay has run out. While the media manager is not ready
// it looks again after a further second. Element -4 pushes the recently added list, and Reset
// afterwards puts the selection on that list's first row, or on -1 when it is empty.
void CarouselBaseGadget::UpdateRequestFilter(float seconds) {
    if (m_requestedElement == kNoElement) return;
    if (m_requestDelay > 0.0f) m_requestDelay -= seconds;
    if (m_requestDelay > 0.0f) return;
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    if (!set || !set->IsMediaManagerReady()) {
        m_requestDelay = 1.0f;
    } else if (m_requestedElement == -4) {
        BeforeRecentlyAddedFilter();
        set->PushFilter(MetadataInfo::kElementRecentlyAdded, MediaLoadedSet::kRecentlyAddedListName,
                        false);
        Reset();
    }
}

// A cover's position is its centre and its edges count as hits: at x 300 with width 200 it answers
// from 200 to 400. Where covers overlap the lowest slot wins, and -1 means none was hit.
int CarouselBaseGadget::GetRendererFromPoint(float x, float y) const {
    if (!m_slots) return -1;
    for (int i = 0; i < m_filledSlots; ++i) {
        const ICarouselCover* c = m_slots[i].cover;
        if (std::fabs(x - c->GetX()) <= c->GetWidth() / 2 &&
            std::fabs(y - c->GetY()) <= c->GetHeight() / 2)
            return i;
    }
    return -1;
}

void CarouselBaseGadget::OnFocusChange(int row) {
    FwBasePrintf("Carousel focus changed from '%d' to '%d'\n", GetSelection(), row);
    if (m_selectorPlug) {
        m_selectorPlug->SetValue(row);
        m_selectorPlug->Commit();
    }
    m_lastFocusIndex = row;
}

float CarouselBaseGadget::SlotTarget(int slot) const {
    // With selection 5 and focus slot 2, slot 3 shows row 6, and the value that brings it into
    // focus is 4.
    const int row = GetSelection() + slot - m_focusSlot;
    // The lowest position shows row 0 in the focus slot; a tap there must not move on.
    return std::max(static_cast<float>(row - m_focusSlot), m_scroll.GetRangeMin());
}

void CarouselBaseGadget::ForEachRenderer(void (*call)(IGadgetRenderer*)) {
    for (unsigned i = 0; i < Renderers().Size(); ++i) call(Renderers()[i]);
}

void CarouselBaseGadget::UpdateRenderers() {
    if (!IsUsable()) return;
    const float scale = std::min(m_viewW, m_viewH), hScale = m_viewH;
    const float delta = static_cast<float>(GetSelection()) - m_scroll.GetValue();
    // The focus cover's growth fades as it gives way to the next one. With focus slot 1, selection
    // 5 and value 4.25, f is 0.75; a focus scaling of 0.2 then makes the focus cover 1.15 times
    // its size and the next one 1.05.
    const float f = std::clamp(delta, -1.0f, 1.0f);
    const float axisY = m_axis * kViewportHeight * hScale;
    const float gap = m_coverSpacing * kViewportWidth * scale;
    if (m_focusSlot < 0) return;
    float x[kMaxSlots];
    auto size = [&](int i, float grow) {
        Slot& s = m_slots[i];
        s.cover->SetIndexOffset(i - m_focusSlot);
        s.width = s.cover->GetNaturalWidth() * scale;
        s.height = s.cover->GetNaturalHeight() * hScale;
        s.cover->SetWidth(m_coverScale * grow * s.width);
        s.cover->SetHeight(m_coverScale * grow * s.height);
    };
    // The focus cover is placed first and the others are laid outwards from it. Each is sized
    // before it is placed, because its own half width and its neighbour's enter the sum: a focus
    // cover 200 wide at 500, a gap of 20 and a left cover 100 wide put the latter at 330.
    size(m_focusSlot, m_focusScaling * f + 1.0f);
    x[m_focusSlot] = m_view->GetX() + m_pitch * delta;
    for (int i = m_focusSlot - 1; i >= 0; --i) {
        size(i, 1.0f);
        x[i] = x[i + 1] - m_slots[i + 1].cover->GetWidth() / 2 - gap -
               m_slots[i].cover->GetWidth() / 2;
    }
    for (int i = m_focusSlot + 1; i < m_slotCount; ++i) {
        size(i, i == m_focusSlot + 1 ? m_focusScaling * (1.0f - f) + 1.0f : 1.0f);
        x[i] = x[i - 1] + m_slots[i - 1].cover->GetWidth() / 2 + gap +
               m_slots[i].cover->GetWidth() / 2;
    }
    for (int i = 0; i < m_slotCount; ++i) {
        ICarouselCover* c = m_slots[i].cover;
        float y = m_view->GetY() + axisY;
        if (m_axisMode == 1) y += c->GetHeight() / 2;
        if (m_axisMode == 2) y -= c->GetHeight() / 2;
        c->SetPosition(x[i], y);
        m_slots[i].renderer->Update();
    }
    // Distance between the first two covers, kept for the next frame's offset of the focus cover.
    m_pitch = std::fabs(x[1] - x[0]);
}

bool CarouselBaseGadget::Update() {
    const float dt = FrontendManager::FrameSeconds();
    UpdateRequestFilter(dt);
    UpdateCarousel(dt);
    return true;
}

void CarouselBaseGadget::UpdateCarousel(float dt) {
    if (IsVisible() && IsUsable()) {
        // After the trigger the timer is set to exactly kIdleExpand, where neither test holds, so
        // the covers expand once until something sets it back to zero.
        if (m_idleTimer < kIdleExpand) m_idleTimer += dt;
        if (m_idleTimer > kIdleExpand) {
            ForEachRenderer(TriggerExpand);
            m_idleTimer = kIdleExpand;
        }
        // A selection written elsewhere since the last frame (the details screen's previous
        // and next comic) puts its cover in the focus slot, as the carousel's own direct
        // selections do; the carousel's own motion since then goes first.
        const int selection = GetSelection();
        // The floored value plus the focus slot is the row on show: value 3 with focus slot 2
        // shows row 5. Selection 5 then changes nothing, while 6 forces the value to 4. The test
        // for an unmoved value leaves the carousel's own motion alone.
        if (m_seenFrame && selection >= 0 && selection != m_seenSelection &&
            m_scroll.GetValue() == m_seenValue &&
            static_cast<int>(std::floor(m_scroll.GetValue())) + m_focusSlot != selection)
            m_scroll.ForceCurrentFocusValue(static_cast<float>(selection - m_focusSlot));
        const int row = m_scroll.MaintainFocusIndex(dt) + m_focusSlot;
        if (row != m_lastFocusIndex) OnFocusChange(row);
        UpdateRenderers();
        m_seenFrame = true;
        m_seenSelection = GetSelection();
        m_seenValue = m_scroll.GetValue();
    }
    m_fastPulse = false;
    m_fastScroll = false;
}

UiManager* CarouselBaseGadget::Ui() const {
    if (m_uiManager) return m_uiManager;
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    return manager ? manager->GetUiManager() : nullptr;
}

void CarouselBaseGadget::GlideToCoverUnder(float px, float py) {
    const int slot = GetRendererFromPoint(px, py);
    if (slot < 0) return;
    const float target = SlotTarget(slot);
    if (target != std::floor(m_scroll.GetValue())) GlideTo(target);
}

// `consume` takes the action off the list, `handled` restarts the idle and settle timers, and
// `slid` is remembered for the next batch. With one row or none, only action 7, going back, is
// dealt with here.
CarouselBaseGadget::ActionOutcome CarouselBaseGadget::HandleAction(const InputAction& action,
                                                                   int rows, float px, float py) {
    ActionOutcome out;
    if (rows > 1) {
        switch (action.action) {
            case 0: {
                out.consume = true;
                const int slot = GetRendererFromPoint(px, py);
                if (slot < 0) break;
                const float target = SlotTarget(slot);
                // More than half a row away means the tapped cover has yet to be brought into
                // focus; nearer, the tap chooses it. At value 3.8 the cover after the focused one
                // has target 4 and is chosen, while the focused one, at 3, makes the carousel
                // glide back.
                if (std::fabs(target - m_scroll.GetValue()) > 0.5f) {
                    GlideTo(target);
                    break;
                }
                // Within half a row, a target above the value is the next row, so the selection
                // moves on by one and the value is set straight to it before the primary action is
                // raised.
                if (target > m_scroll.GetValue()) {
                    const int selection = GetSelection() + 1;
                    SetPlug(m_selectorPlug, selection);
                    m_scroll.ForceCurrentFocusValue(static_cast<float>(selection - m_focusSlot));
                }
                if (IsFocused()) HandoffEvent(this, kActionPrimary);
                // Lets the next kPostFocus run its setup again.
                m_hasFocus = false;
                FrontendManager::PlaySound("Accept");
                out.handled = true;
                break;
            }
            case kActionCodeNavigateLeft:
            case kActionCodeNavigateRight: {
                const bool left = action.action == kActionCodeNavigateLeft;
                const bool repeat = action.value == kRepeatPulseValue;
                m_fastPulse = m_fastScroll = repeat;
                const float step = left ? -1.0f : 1.0f;
                // A held button's pulses push on from where the value is, several rows each; a
                // press moves one row on from the row the carousel glides to, however soon it
                // follows the last.
                if (repeat)
                    m_scroll.SetVelocity(
                        m_scroll.GetVelocityToFocusIndex(m_scroll.GetValue() + step) * 4.0f);
                else
                    m_scroll.GlideToRow(m_scroll.GetHeadingRow() + step, 0.95f);
                // At the ends the direction is a wrap, 7 from the first row and 5 from the last;
                // elsewhere it is 2 for left and 1 for right.
                if (left)
                    m_direction = GetSelection() == 0 ? 7 : 2;
                else
                    m_direction = GetSelection() == rows - 1 ? 5 : 1;
                out.handled = true;
                break;
            }
            case 20:
                FwBasePrintf("[CarouselBaseGadget] Slide Horz %f\n", action.value);
                m_fastScroll = false;
                m_scroll.SetVelocity(-action.value);
                out.slid = out.handled = out.consume = true;
                break;
            // A stop that follows a batch with a slide is ignored, so the slide's speed carries
            // the covers on.
            case 21:
                if (!m_slidLastBatch) {
                    m_scroll.SetVelocity(0.0f);
                    FwBasePrintf("[CarouselBaseGadget] STOP! I want to get off!\n");
                } else {
                    FwBasePrintf("[CarouselBaseGadget] Not stopping...\n");
                }
                break;
            default:
                break;
        }
    }
    // Stands outside the row test, so that going back works with an empty list as well.
    if (action.action == 7) {
        FrontendManager::PlaySound("Back");
        GlideToCoverUnder(px, py);
        UiManager* ui = Ui();
        GadgetBase* tapBack = ui ? ui->FindGadget("tapback_storecarousel") : nullptr;
        if (IsFocused() || (tapBack && tapBack->IsFocused())) HandoffEvent(this, kActionCancel);
        m_hasFocus = false;
        out.handled = out.consume = true;
    }
    return out;
}

void CarouselBaseGadget::HandleInput(InputActions& actions) {
    if (!IsUsable()) {
        GadgetBase::HandleInput(actions);
        return;
    }
    // Buttons act on the highlighted cover, the one in the focus slot; only a touch acts where
    // the pointer is, which stays where the last touch left it.
    const ICarouselCover* focused = m_slots[m_focusSlot].cover;
    float px = focused->GetX(), py = focused->GetY(), pz = 0.0f;
    UiManager* ui = Ui();
    if (ui && ui->GetControlModel() == kControlModelPointer)
        ui->GetPointer().GetPosition(px, py, pz);
    const int rows = GetRowCount();
    bool handled = false, slid = false;
    for (unsigned i = 0; i < actions.Size();) {
        const ActionOutcome out = HandleAction(*actions[i], rows, px, py);
        handled = handled || out.handled;
        slid = slid || out.slid;
        if (out.consume)
            actions.Erase(i);
        else
            ++i;
    }
    if (handled) {
        m_scroll.RestartSettleTimer();
        FrontendManager::PlaySound("CarouselScroll");
        ForEachRenderer(CancelExpand);
        m_idleTimer = 0.0f;
    }
    // Stored after the loop, so action 21 sees the batch before its own.
    m_slidLastBatch = slid;
    GadgetBase::HandleInput(actions);
}

bool CarouselBaseGadget::HandoffEvent(IGadget* source, EventType event) {
    // m_hasFocus makes this run once per gain of focus, however often the event repeats.
    if (event == kPostFocus && !m_hasFocus) {
        m_hasFocus = true;
        m_fastPulse = m_fastScroll = false;
        if (MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton) set->RefreshIfWasCancelled();
        m_idleTimer = 0.0f;
        m_targetTag = 0;
    } else if (event == kBlur) {
        m_hasFocus = false;
    }
    return GadgetBase::HandoffEvent(source, event);
}

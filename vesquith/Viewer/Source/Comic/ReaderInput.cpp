// ReaderInput: the four built-in control schemes, the pad tests and the action list.
#include "Comic/ReaderInput.h"

#include <cmath>

#include "Comic/ReaderHelper.h"

namespace {

// Turns pad state into queued actions in two stages. ParseInput picks the scheme the helper wants,
// tests each slot's input mask against the pad and appends an action for each hit; GetNextAction
// then pops them from the end. Input ids travel as bits of a mask, which ProcessInputList takes
// apart one id at a time. The queue is not emptied by ParseInput, so ClearActionList has to be
// called for a fresh start.
constexpr uint32_t Id(int id) {
    return 1u << id;
}
// Id n is bit n, so kUp is 0x4 and kLeftStick 0x80000. A slot may combine inputs: kCircle | kDown
// is 0x210, and either one triggers it.
constexpr uint32_t kUp = Id(2), kRight = Id(3), kDown = Id(4), kLeft = Id(5);
constexpr uint32_t kLeftShoulder = Id(6), kRightShoulder = Id(7), kTriangle = Id(8);
constexpr uint32_t kCircle = Id(9), kCross = Id(10), kSquare = Id(11), kLeftStick = Id(19);

// Per scheme, the inputs of next page, previous page, next panel, previous panel, zoom in,
// zoom out, pan, reset view, soundtrack trigger and the touch-only slot.
constexpr uint32_t kControlSchemeInfo[4][ReaderInput::kSlots] = {
    {kUp, kDown, kRight, kLeft, kRightShoulder, kLeftShoulder, kLeftStick, kTriangle, kCross, 0},
    {kRight, kLeft, kRightShoulder, kLeftShoulder, kTriangle, kCross, kLeftStick, kUp, kDown, 0},
    {kLeft, kRight, kCircle, 0, kTriangle, kCross, kLeftStick, kSquare, 0, 0},
    {0, 0, kCircle | kDown, kUp, 0, 0, 0, 0, 0, 0},
};

// Dead zone of the sticks; the comparisons are strict, so a deflection of exactly 0.05 still
// counts as rest.
constexpr float kAxisThreshold = 0.05f;

// The first input id of the mask for which the test holds.
template <class Test>
bool AnyInput(unsigned mask, Test test) {
    // The mask is a by-value copy that loses its lowest bit on each pass, so the caller's mask
    // survives. Bit 22 must not be used, as its id would read as the end mark.
    for (unsigned id; (id = ReaderInput::ProcessInputList(mask)) != ReaderInput::kNoInput;)
        if (test(int32_t(id))) return true;
    return false;
}

}  // namespace

ReaderInput::ReaderInput(ReaderHelper* helper) : m_helper(helper) {
    // Registering in table order makes a scheme's list index equal to its row, which is the number
    // the helper answers with.
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned slot = 0; slot < kSlots; ++slot)
            m_builtIn[i].inputs[slot] = kControlSchemeInfo[i][slot];
        RegisterControlScheme(&m_builtIn[i]);
    }
}

// Appends the scheme and returns its index, or -1 for null. The scheme is linked in place, not
// copied: it must outlive this object and must not be listed already, since its links are
// overwritten.
int ReaderInput::RegisterControlScheme(ControlScheme* scheme) {
    if (!scheme) return -1;
    scheme->next = nullptr;
    scheme->prev = m_tail;
    scheme->list = this;
    (m_tail ? m_tail->next : m_head) = scheme;
    m_tail = scheme;
    // The first scheme registered becomes current, so there is a usable one before any
    // UpdateControlScheme.
    if (!m_current) {
        m_current = scheme;
        m_currentIndex = 0;
    }
    return int(m_schemeCount++);
}

// The range check keeps the walk along the links from running past the tail.
ReaderInput::ControlScheme* ReaderInput::GetControlScheme(int index) const {
    if (index < 0 || unsigned(index) >= m_schemeCount) return nullptr;
    ControlScheme* scheme = m_head;
    while (index-- > 0) scheme = scheme->next;
    return scheme;
}

// Returns what the helper asked for, even when it was not applied: an answer of 7 with four
// schemes returns 7 and leaves the current scheme in place.
unsigned ReaderInput::UpdateControlScheme() {
    unsigned wanted = m_helper ? m_helper->GetControlScheme() : 0;
    if (int(wanted) != m_currentIndex && int(wanted) >= 0 && wanted < m_schemeCount) {
        m_current = GetControlScheme(int(wanted));
        m_currentIndex = int(wanted);
    }
    return wanted;
}

unsigned ReaderInput::AddAction(ControlActionFlag flag, float x, float y) {
    // A full list drops the new action and keeps the older ones.
    if (m_actionCount >= kMaxActions) return kMaxActions;
    m_actions[m_actionCount++] = {flag, x, y};
    m_actionFlags |= flag;
    return m_actionCount;
}

uint32_t ReaderInput::GetControlInput(ControlActionFlag flag) const {
    // An empty flag names no slot.
    if (!m_current || (flag & ((1u << kSlots) - 1)) == 0) return 0;
    // A copy, because ProcessInputList clears the bit it reports. The lowest bit picks the slot:
    // kPan is 0x40, bit 6, so slot 6.
    unsigned mask = flag;
    return m_current->inputs[ProcessInputList(mask)];
}

// Removes and returns the lowest set bit: 0x210 gives 4, then 9, then kNoInput. The zero test
// comes first because __builtin_ctz is undefined for 0.
unsigned ReaderInput::ProcessInputList(unsigned& mask) {
    if (mask == 0) return kNoInput;
    unsigned bit = unsigned(__builtin_ctz(mask));
    mask &= mask - 1;
    return bit;
}

bool ReaderInput::HasPulsed(Input& input, unsigned mask) {
    return AnyInput(mask, [&](int32_t id) { return input.HasPulsed(id, nullptr); });
}

bool ReaderInput::IsPressed(Input& input, unsigned mask) {
    return AnyInput(mask, [&](int32_t id) { return input.IsPressed(id); });
}

bool ReaderInput::IsHeld(Input& input, unsigned mask) {
    return AnyInput(mask, [&](int32_t id) { return input.IsHeld(id); });
}

bool ReaderInput::GetAxisChange(Input& input, unsigned mask, float& x, float& y) {
    return AnyInput(mask, [&](int32_t id) {
        x = 0.0f;
        y = 0.0f;
        float ax = input.GetAxisX(id), ay = input.GetAxisY(id);
        if (std::fabs(ax) > kAxisThreshold) x = ax;
        if (std::fabs(ay) > kAxisThreshold) y = ay;
        return std::fabs(ax) > kAxisThreshold || std::fabs(ay) > kAxisThreshold;
    });
}

bool ReaderInput::ParseInput(Input& input) {
    UpdateControlScheme();
    if (ControlScheme const* scheme = m_current) {
        // An unassigned slot holds 0 and tests false. In the paired slots the first wins when both
        // are active, so one call adds at most six actions.
        uint32_t const* slot = scheme->inputs;
        if (HasPulsed(input, slot[0]))
            AddAction(kNextPage, 0, 0);
        else if (HasPulsed(input, slot[1]))
            AddAction(kPrevPage, 0, 0);
        if (HasPulsed(input, slot[2]))
            AddAction(kNextAnim, 0, 0);
        else if (HasPulsed(input, slot[3]))
            AddAction(kPrevAnim, 0, 0);
        if (IsHeld(input, slot[4]))
            AddAction(kZoomIn, 0, 0);
        else if (IsHeld(input, slot[5]))
            AddAction(kZoomOut, 0, 0);
        float x = 0, y = 0;
        if (GetAxisChange(input, slot[6], x, y)) AddAction(kPan, x, y);
        if (IsPressed(input, slot[7])) AddAction(kResetView, 0, 0);
        if (HasPulsed(input, slot[8])) AddAction(kSoundtrackTrigger, 0, 0);
    }
    return m_actionCount != 0;
}

// Pops from the end and hands out each flag once, so of two kPan entries only the newer arrives;
// entries whose flag Filter removed are skipped too. The pointer leads into m_actions and its
// contents last until a later AddAction reuses the place.
ReaderInput::ReaderAction const* ReaderInput::GetNextAction() {
    while (m_actionCount > 0) {
        ReaderAction const& action = m_actions[--m_actionCount];
        bool pending = (m_actionFlags & action.flag) != 0;
        m_actionFlags &= ~action.flag;
        if (pending) return &action;
    }
    return nullptr;
}

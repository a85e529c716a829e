// ReaderInput: one frame's pad state into at most ten reader actions through the control
// scheme the helper names, handed out newest first.
#pragma once

#include <cstdint>

#include "Input/Input.h"

// Queues a frame's reader actions and keeps the control schemes that map pad inputs to them.
// Schemes form a linked list in registration order, and the action flags double as slot numbers:
// bit i of a flag belongs to inputs[i].
class ReaderHelper;

class ReaderInput {
public:
    enum ControlActionFlag : uint32_t {
        kNextPage = 0x1,
        kPrevPage = 0x2,
        kNextAnim = 0x4,
        kPrevAnim = 0x8,
        kZoomIn = 0x10,
        kZoomOut = 0x20,
        kPan = 0x40,
        kResetView = 0x80,
        kSoundtrackTrigger = 0x100,
        // Bit 9, the slot that is 0 in the built-in schemes; ParseInput does not add it.
        kPinchZoom = 0x200,
    };
    static constexpr unsigned kSlots = 10;
    static constexpr unsigned kMaxActions = 10;
    static constexpr unsigned kNoInput = 22;  // end mark of ProcessInputList

    struct ReaderAction {
        uint32_t flag;
        float x;
        float y;
    };

    // Carries its own list links, so one scheme can be registered with only one ReaderInput at a
    // time.
    struct ControlScheme {
        uint32_t inputs[kSlots];  // slot i: the inputs of action bit i, bit n for input id n
        ControlScheme* next = nullptr;
        ControlScheme* prev = nullptr;
        ReaderInput* list = nullptr;
    };

    explicit ReaderInput(ReaderHelper* helper);
    ~ReaderInput() {}
    // Not copyable, because the list pointers lead into m_builtIn of this very object.
    ReaderInput(ReaderInput const&) = delete;
    ReaderInput& operator=(ReaderInput const&) = delete;

    int RegisterControlScheme(ControlScheme* scheme);
    ControlScheme* GetControlScheme(int index) const;
    unsigned UpdateControlScheme();
    int GetCurrentSchemeIndex() const { return m_currentIndex; }

    unsigned AddAction(ControlActionFlag flag, float x, float y);
    uint32_t GetControlInput(ControlActionFlag flag) const;
    static unsigned ProcessInputList(unsigned& mask);
    static bool HasPulsed(Input& input, unsigned mask);
    static bool IsPressed(Input& input, unsigned mask);
    static bool IsHeld(Input& input, unsigned mask);
    static bool GetAxisChange(Input& input, unsigned mask, float& x, float& y);

    bool ParseInput(Input& input);
    // Only clears flags; the entries stay queued until GetNextAction skips them, so GetActionCount
    // may exceed what is still handed out.
    void Filter(unsigned mask) { m_actionFlags &= mask; }
    ReaderAction const* GetNextAction();
    void ClearActionList() {
        m_actionCount = 0;
        m_actionFlags = 0;
    }
    unsigned GetActionCount() const { return m_actionCount; }

private:
    // May be null; scheme 0 is then the wanted one.
    ReaderHelper* m_helper;
    ControlScheme* m_head = nullptr;
    ControlScheme* m_tail = nullptr;
    unsigned m_schemeCount = 0;
    int m_currentIndex = 0;
    ControlScheme* m_current = nullptr;
    ReaderAction m_actions[kMaxActions] = {};
    unsigned m_actionCount = 0;
    // Flags still to be handed out; an entry without its bit here is dead.
    uint32_t m_actionFlags = 0;
    ControlScheme m_builtIn[4];
};

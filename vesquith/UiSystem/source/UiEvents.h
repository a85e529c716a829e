// The event catalogue, name lookup and the input action record.
#pragma once

#include <cstdint>

namespace UiSystem {

enum EventType : int32_t {
    kShow,
    kPreShow,
    kPostShow,
    kInternalShow,
    kHide,
    kPreHide,
    kPostHide,
    kInternalHide,
    kActivate,
    kPreActivate,
    kPostActivate,
    kDeactivate,
    kPreDeactivate,
    kPostDeactivate,
    kFocus,
    kPreFocus,
    kPostFocus,
    kBlur,
    kPreBlur,
    kPostBlur,
    kSelect,
    kPreSelect,
    kPostSelect,
    kDeselect,
    kPreDeselect,
    kPostDeselect,
    kActionPrimary,
    kActionSecondary,
    kActionTertiary,
    kActionQuaternary,
    kActionQuinary,
    kActionSpecial,
    kActionTimeout,
    kActionCancel,
    kActionBack,
    kActionAxisX,
    kActionAxisY,
    kActionAxisZ,
    kActionNavigateUp,
    kActionNavigateDown,
    kActionNavigateLeft,
    kActionNavigateRight,
    kActionSecondaryUp,
    kActionSecondaryDown,
    kActionSecondaryLeft,
    kActionSecondaryRight,
};

constexpr int kEventNameCount = 46;
constexpr int kFirstActionEvent = 26;
constexpr EventType kUnknownEvent = static_cast<EventType>(47);

extern const char* const kSzEventNames[kEventNameCount];

// Index of the name in kSzEventNames; 47 when the name is not there.
EventType GetEventTypeFromName(const char* name);

// Action codes: code c stands for the event c + 26.
using Action = int32_t;
enum : Action {
    kActionCodeNone = -1,
    kActionCodeAxisX = 9,
    kActionCodeAxisY = 10,
    kActionCodeNavigateUp = 12,
    kActionCodeNavigateDown = 13,
    kActionCodeNavigateLeft = 14,
    kActionCodeNavigateRight = 15,
};

struct InputAction {
    Action action = kActionCodeNone;
    float value = 0.0f;
    InputAction() = default;
    InputAction(Action a, float v) : action(a), value(v) {}
    EventType GetEvent() const { return static_cast<EventType>(action + kFirstActionEvent); }
};

}  // namespace UiSystem

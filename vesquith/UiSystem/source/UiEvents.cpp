// Event names as the UI description writes them.
#include "UiSystem/source/UiEvents.h"

#include <cstring>

namespace UiSystem {

const char* const kSzEventNames[kEventNameCount] = {
    "kShow",
    "kPreShow",
    "kPostShow",
    "kInternalShow",
    "kHide",
    "kPreHide",
    "kPostHide",
    "kInternalHide",
    "kActivate",
    "kPreActivate",
    "kPostActivate",
    "kDeactivate",
    "kPreDeactivate",
    "kPostDeactivate",
    "kFocus",
    "kPreFocus",
    "kPostFocus",
    "kBlur",
    "kPreBlur",
    "kPostBlur",
    "kSelect",
    "kPreSelect",
    "kPostSelect",
    "kDeselect",
    "kPreDeselect",
    "kPostDeselect",
    "kActionPrimary",
    "kActionSecondary",
    "kActionTertiary",
    "kActionQuaternary",
    "kActionQuinary",
    "kActionSpecial",
    "kActionTimeout",
    "kActionCancel",
    "kActionBack",
    "kActionAxisX",
    "kActionAxisY",
    "kActionAxisZ",
    "kActionNavigateUp",
    "kActionNavigateDown",
    "kActionNavigateLeft",
    "kActionNavigateRight",
    "kActionSecondaryUp",
    "kActionSecondaryDown",
    "kActionSecondaryLeft",
    "kActionSecondaryRight",
};

EventType GetEventTypeFromName(const char* name) {
    if (!name) return kUnknownEvent;
    for (int i = 0; i < kEventNameCount; ++i)
        if (std::strcmp(kSzEventNames[i], name) == 0) return static_cast<EventType>(i);
    return kUnknownEvent;
}

}  // namespace UiSystem

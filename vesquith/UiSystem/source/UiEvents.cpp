// Event names as the UI description writes them.
#include "UiSystem/source/UiEvents.h"

#include <cstring>

#include "UiSystem/source/HashedString.h"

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

namespace {

// The names' keys in an open-addressed table (name index + 1, 0 for a free slot), so that a
// lookup reads one key for the text and compares the text with a name only on a matching key.
class EventNameTable {
public:
    EventNameTable() {
        for (int i = 0; i < kEventNameCount; ++i) {
            const uint32_t key = HashedString::KeyOf(kSzEventNames[i]);
            unsigned s = key & kMask;
            while (m_slots[s].index) s = (s + 1) & kMask;
            m_slots[s] = Slot{key, static_cast<uint8_t>(i + 1)};
        }
    }
    EventType Find(const char* name) const {
        const uint32_t key = HashedString::KeyOf(name);
        for (unsigned s = key & kMask; m_slots[s].index; s = (s + 1) & kMask) {
            const int i = m_slots[s].index - 1;
            if (m_slots[s].key == key && std::strcmp(kSzEventNames[i], name) == 0)
                return static_cast<EventType>(i);
        }
        return kUnknownEvent;
    }

private:
    static constexpr unsigned kSlots = 128;  // at most half full
    static constexpr unsigned kMask = kSlots - 1;
    static_assert(kEventNameCount * 2 <= int(kSlots));
    struct Slot {
        uint32_t key = 0;
        uint8_t index = 0;
    };
    Slot m_slots[kSlots];
};

}  // namespace

EventType GetEventTypeFromName(const char* name) {
    if (!name) return kUnknownEvent;
    static const EventNameTable table;
    return table.Find(name);
}

}  // namespace UiSystem

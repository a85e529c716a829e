// ParentalControlMgr: whether content of a rating level may be shown, and lifting the
// restriction with the access code from the run's settings.
#pragma once

#include "Fp/FwSingleton.h"

class ParentalControlMgr : public FwSingleton<ParentalControlMgr> {
public:
    // The highest level that can ever be allowed.
    static constexpr unsigned kHighestLevel = 11;

    bool IsContentLocked(unsigned level);
    bool IsContentAllowed(unsigned level);
    // True when the control is off after the call; false when the entry did not match or no
    // access code is configured.
    bool UnlockApplication(const char* entry);

private:
    // A negative (not yet set) level turns into 0, which means no level limit.
    int AllowedLevel();

    bool m_enabled = true;
    int m_allowedLevel = -1;
};

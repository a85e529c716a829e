// The help screen shown when a comic is entered: primary closes it, secondary also turns it off.
#pragma once

#include "Frontend/CancelContextListener.h"

class EntryHelpListener : public CancelContextListener {
public:
    void Init(UiSystem::UiManager* manager, UiSystem::UiContext* context);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
};

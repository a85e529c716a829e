// Turns taps on the touch gadgets into a cancel key on their screen or a tab change.
#pragma once

#include "UiSystem/source/GadgetEventListener.h"
#include "UiSystem/source/UiManager.h"

class TapRedirectionListener : public UiSystem::GadgetEventListener {
public:
    struct Redirection {
        bool tab;
        char source[24];
        char target[24];
        int action;
    };
    static const Redirection kTable[11];

    void Init(UiSystem::UiManager& manager);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;

private:
    UiSystem::UiManager* m_uiManager = nullptr;
};

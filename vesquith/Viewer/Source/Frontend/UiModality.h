// Runs one modal dialog in a UI context of its own and records the answer as one of three bits.
#pragma once

#include "UiSystem/source/GadgetEventListener.h"
#include "UiSystem/source/UiManager.h"

class UiModality : public UiSystem::GadgetEventListener {
public:
    enum Answer : unsigned { kNone = 0, kPrimary = 1, kSecondary = 2, kCancel = 4 };

    UiModality();
    ~UiModality() override = default;
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void Activate(UiSystem::UiManager* manager, UiSystem::UiContext* context, unsigned answerMask);
    void Cancel();
    static void ShowActivityIcon();
    static void HideActivityIcon();

    UiSystem::UiManager* manager = nullptr;
    UiSystem::UiContext* context = nullptr;
    bool active = false;
    unsigned answerMask = 0;
    unsigned answer = kNone;

private:
    UiSystem::GadgetBase* m_subject = nullptr;
};

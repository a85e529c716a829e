// Modal dialog runner: context switch, answer bits, subscription to the dialog.
#include "Frontend/UiModality.h"

#include "Frontend/FrontendManager.h"

using namespace UiSystem;

UiModality::UiModality() {
    for (EventType event : {kActionPrimary, kActionSecondary, kActionCancel}) {
        auto* rule = PoolNew<EventListenerRule>(UiPoolFinder::GetPool());
        if (!rule) continue;
        rule->eventType = event;
        rule->action = kShow;
        AddRule(rule);
    }
}

bool UiModality::OnEvent(IGadget*, EventType event) {
    const unsigned bit = event == kActionPrimary     ? kPrimary
                         : event == kActionSecondary ? kSecondary
                         : event == kActionCancel    ? kCancel
                                                     : kNone;
    if (bit != kNone && (answerMask & bit)) answer = bit;
    return false;
}

void UiModality::Activate(UiManager* ui, UiContext* dialogContext, unsigned mask) {
    manager = ui;
    context = dialogContext;
    answerMask = mask;
    active = true;
    answer = kNone;
    FrontendManager::PlaySound("Popup");
    if (manager) manager->SwitchContext(context);
    GadgetBase* focus = context ? context->GetPrimaryFocusGadget() : nullptr;
    if (!focus && context) focus = context->GetDefaultFocus();
    if (focus && focus != m_subject) {
        if (m_subject) {
            m_subject->RemoveListener(this);
            RemoveSubject(m_subject);
        }
        AddSubject(focus);
        focus->AddListener(this);
        m_subject = focus;
    }
}

void UiModality::Cancel() {
    if (manager) manager->CancelContext(context);
    FrontendManager::PlaySound("PopupCancel");
    if (m_subject) {
        m_subject->RemoveListener(this);
        RemoveSubject(m_subject);
        m_subject = nullptr;
    }
    active = false;
}

void UiModality::ShowActivityIcon() {
    if (FrontendManager* m = FrontendManager::ms_pSingleton) m->ShowActivityIcon();
}

void UiModality::HideActivityIcon() {
    if (FrontendManager* m = FrontendManager::ms_pSingleton) m->HideActivityIcon();
}

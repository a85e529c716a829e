// Closes a modal UI context when one gadget raises one event.
#pragma once

#include "UiSystem/source/GadgetEventListener.h"
#include "UiSystem/source/UiManager.h"

class CancelContextListener : public UiSystem::GadgetEventListener {
public:
    ~CancelContextListener() override;
    void Init(UiSystem::IGadget* gadget, UiSystem::UiManager* manager, UiSystem::UiContext* context,
              UiSystem::EventType event = UiSystem::kActionPrimary);
    // Looks the gadget up first; an id that names no gadget leaves the listener unbound.
    void Init(const char* id, UiSystem::UiManager* manager, UiSystem::UiContext* context,
              UiSystem::EventType event = UiSystem::kActionPrimary);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    // Forgets gadget, manager and context without unsubscribing; the event stays.
    void Reset();

    UiSystem::IGadget* GetGadget() const { return m_gadget; }
    UiSystem::UiContext* GetContext() const { return m_context; }
    UiSystem::EventType GetEvent() const { return m_event; }

protected:
    void CancelOwnContext();
    // A further rule for an event this listener answers (any source, not consuming).
    void AddEventRule(UiSystem::EventType event);
    bool IsOwnContextStacked() const { return m_manager && m_manager->IsStacked(m_context); }

private:
    UiSystem::IGadget* m_gadget = nullptr;
    UiSystem::UiManager* m_manager = nullptr;
    UiSystem::UiContext* m_context = nullptr;
    UiSystem::EventType m_event = UiSystem::kActionPrimary;
};

// The context-closing listener's binding and its one event.
#include "Frontend/CancelContextListener.h"

#include "Fp/FwBaseAssert.h"

using namespace UiSystem;

// Cancels one UI context when the bound gadget raises the chosen event, by way of a rule that Init
// registers and OnEvent answers. AddListener ties the gadget to this object, so the destructor and
// a second Init both unsubscribe first.
CancelContextListener::~CancelContextListener() {
    if (m_gadget) m_gadget->RemoveListener(this);
}

void CancelContextListener::Init(IGadget* gadget, UiManager* manager, UiContext* context,
                                 EventType event) {
    if (m_gadget) m_gadget->RemoveListener(this);
    m_gadget = gadget;
    m_manager = manager;
    m_context = context;
    m_event = event;
    // A null gadget leaves the listener unbound, with the rest of the arguments stored.
    if (!gadget) return;
    AddSubject(gadget);
    gadget->AddListener(this);
    AddEventRule(event);
}

void CancelContextListener::AddEventRule(EventType event) {
    if (auto* rule = PoolNew<EventListenerRule>(UiPoolFinder::GetPool())) {
        rule->eventType = event;
        AddRule(rule);
    }
}

void CancelContextListener::Init(const char* id, UiManager* manager, UiContext* context,
                                 EventType event) {
    GadgetBase* gadget = manager ? manager->FindGadget(id) : nullptr;
    if (!gadget) {
        FwBasePrintf("[CancelContextListener] no gadget '%s'\n", id ? id : "");
        return;
    }
    Init(gadget, manager, context, event);
}

void CancelContextListener::CancelOwnContext() {
    if (m_manager) m_manager->CancelContext(m_context);
}

bool CancelContextListener::OnEvent(IGadget*, EventType event) {
    if (event == m_event) CancelOwnContext();
    return false;
}

void CancelContextListener::Reset() {
    // With the gadget forgotten, the destructor and the next Init skip RemoveListener, which suits
    // a gadget that has already gone.
    m_gadget = nullptr;
    m_manager = nullptr;
    m_context = nullptr;
}

// Subscriptions that end with the listener.
#include "Frontend/SubscribedListener.h"

#include "Fp/FwBaseAssert.h"

using namespace UiSystem;

SubscribedListener::~SubscribedListener() {
    for (unsigned i = 0; i < m_heard.Size(); ++i) m_heard[i]->RemoveListener(this);
    m_heard.Free();
}

GadgetBase* SubscribedListener::Subscribe(UiManager& manager, const char* id) {
    GadgetBase* gadget = manager.FindGadget(id);
    if (!gadget) {
        FwBasePrintf("[listener] no gadget '%s'\n", id);
        return nullptr;
    }
    AddSubject(gadget);
    gadget->AddListener(this);
    m_heard.PushBack(gadget);
    return gadget;
}

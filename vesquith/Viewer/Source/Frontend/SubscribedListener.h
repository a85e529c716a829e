// A rule listener that subscribes to gadgets by id and leaves them again when it is destroyed,
// so that no gadget keeps a listener that is gone. It must go before the UI it listens to.
#pragma once

#include "UiSystem/source/GadgetEventListener.h"
#include "UiSystem/source/UiManager.h"

class SubscribedListener : public UiSystem::GadgetEventListener {
public:
    ~SubscribedListener() override;

protected:
    // Adds the gadget as a subject and this as its listener; null (and logged) when the
    // description has no gadget of that id.
    UiSystem::GadgetBase* Subscribe(UiSystem::UiManager& manager, const char* id);

private:
    UiSystem::Vector<UiSystem::GadgetBase*> m_heard;
};

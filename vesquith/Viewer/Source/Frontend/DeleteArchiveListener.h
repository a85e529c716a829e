// Answers the archive delete question: confirmation deletes the focused comic or series and
// closes the dialog, cancel only closes it.
#pragma once

#include "Frontend/CancelContextListener.h"

class MediaItemCarouselGadget;

class DeleteArchiveListener : public CancelContextListener {
public:
    void Init(UiSystem::UiManager* manager, UiSystem::UiContext* context);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void SetOwner(MediaItemCarouselGadget* owner) { m_owner = owner; }

private:
    MediaItemCarouselGadget* m_owner = nullptr;
};

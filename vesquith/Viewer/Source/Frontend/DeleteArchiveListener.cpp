// The delete question's answers.
#include "Frontend/DeleteArchiveListener.h"

#include "Frontend/MediaItemCarouselGadget.h"

using namespace UiSystem;

void DeleteArchiveListener::Init(UiManager* manager, UiContext* context) {
    CancelContextListener::Init("dialogArchiveDelete", manager, context, kActionCancel);
    if (!GetGadget()) return;
    // The confirmation is a rule of its own next to the cancelling one.
    AddEventRule(kActionPrimary);
}

bool DeleteArchiveListener::OnEvent(IGadget* source, EventType event) {
    if (event != kActionPrimary) return CancelContextListener::OnEvent(source, event);
    if (m_owner) m_owner->HandleMediaDeletion();
    CancelOwnContext();
    return true;
}

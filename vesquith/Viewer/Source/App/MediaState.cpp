// Memory-card state: ordered listeners, each told at registration and on every change.
#include "App/MediaState.h"

#include <algorithm>

// Keeps the card state and passes changes on in registration order. TavrinCb stores the new state
// before Notify runs, so a listener that registers from inside a callback is told the new state at
// once.
void MediaState::RegisterMediaStateAwareness(IMediaStateAwareness* listener) {
    if (!listener ||
        std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return;
    if (m_listeners.empty()) m_listeners.reserve(4);
    m_listeners.push_back(listener);
    listener->OnMediaStateChange(m_inserted ? IMediaStateAwareness::kInserted
                                            : IMediaStateAwareness::kEjected);
}

void MediaState::UnregisterMediaStateAwareness(IMediaStateAwareness* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end()) m_listeners.erase(it);
}

void MediaState::Notify(IMediaStateAwareness::State state) {
    // A listener may unregister itself while it is told: walk a copy.
    const std::vector<IMediaStateAwareness*> listeners = m_listeners;
    // A listener that another one unregisters during this walk still hears this change, because
    // the copy was taken earlier.
    for (IMediaStateAwareness* listener : listeners) listener->OnMediaStateChange(state);
}

void MediaState::TavrinCb(uint32_t flags, uint32_t, MediaState* state) {
    if (!state) return;
    if (flags & kFlagEjected) {
        state->m_inserted = false;
        state->Notify(IMediaStateAwareness::kEjected);
    }
    // Flags of 3 therefore send two notifications, ejected then inserted, and end with the card
    // present.
    if (flags & kFlagInserted) {
        state->m_inserted = true;
        state->Notify(IMediaStateAwareness::kInserted);
    }
}

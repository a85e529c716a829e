// Whether the memory card that holds the comics is present, and who hears when that changes.
#pragma once

#include <cstdint>
#include <vector>

class IMediaStateAwareness {
public:
    enum State : int32_t { kEjected = 0, kInserted = 1 };
    virtual ~IMediaStateAwareness() = default;
    virtual void OnMediaStateChange(State state) = 0;
};

class MediaState {
public:
    // Bits of the card notification.
    static constexpr uint32_t kFlagInserted = 1;
    static constexpr uint32_t kFlagEjected = 2;

    MediaState() = default;
    MediaState(const MediaState&) = delete;
    MediaState& operator=(const MediaState&) = delete;

    // The program starts from the assumption that the card is there.
    void Initialise() { m_inserted = true; }
    bool CheckKxInserted() const { return m_inserted; }
    // A new listener hears the current state at once; one already registered is ignored.
    void RegisterMediaStateAwareness(IMediaStateAwareness* listener);
    void UnregisterMediaStateAwareness(IMediaStateAwareness* listener);
    void Notify(IMediaStateAwareness::State state);
    // The card notification entry: ejection is handled before insertion when both bits are set.
    // Nothing registers it with a system service, so the card stays present.
    static void TavrinCb(uint32_t flags, uint32_t user, MediaState* state);

private:
    std::vector<IMediaStateAwareness*> m_listeners;
    bool m_inserted = false;
};

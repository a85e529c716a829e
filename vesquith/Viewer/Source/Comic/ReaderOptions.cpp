// The reader helper's option registry.
#include "Comic/ReaderOptions.h"

#include <cstring>

// Stores option values in a fixed array and passes each value to the listeners whose notifyOn
// matches the event, a change or a save.
void Option::SetValue(unsigned value) {
    m_value = value;
    Notify(IOptionsAwareness::kOnChange);
}

void Option::NotifySaved() {
    Notify(IOptionsAwareness::kOnSave);
}

void Option::Notify(int32_t notifyOn) {
    for (IOptionsAwareness* awareness : m_awareness)
        if (awareness && awareness->notifyOn == notifyOn)
            awareness->OnOptionIndexChange(m_value, awareness->userData);
}

// Takes the first empty slot and returns false when all eight are in use. A listener registered
// twice is called twice.
bool Option::RegisterAwareness(IOptionsAwareness* awareness) {
    for (IOptionsAwareness*& slot : m_awareness)
        if (!slot) {
            slot = awareness;
            return true;
        }
    return false;
}

// Empties one matching slot only, so each registration needs its own call.
bool Option::UnregisterAwareness(IOptionsAwareness* awareness) {
    for (IOptionsAwareness*& slot : m_awareness)
        if (slot == awareness) {
            slot = nullptr;
            return true;
        }
    return false;
}

// Returned pointers stay valid because the array does not move. Duplicates are not refused;
// FindOption returns the earliest.
Option* OptionsManager::AddOption(unsigned set, char const* key, unsigned value) {
    if (m_count >= kMaxOptions) return nullptr;
    m_options[m_count] = Option(set, key, value);
    return &m_options[m_count++];
}

Option* OptionsManager::FindOption(unsigned set, char const* key) {
    for (unsigned i = 0; i < m_count; ++i)
        if (m_options[i].GetSet() == set && std::strcmp(m_options[i].GetKey(), key) == 0)
            return &m_options[i];
    return nullptr;
}

void OptionsManager::Save() {
    for (unsigned i = 0; i < m_count; ++i) m_options[i].NotifySaved();
}

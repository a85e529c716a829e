// The option values the reader helper follows, by option set and key, with listeners told
// at once or when the options are saved.
#pragma once

#include <cstdint>

class IOptionsAwareness {
public:
    enum NotifyOn : int32_t { kOnChange = 0, kOnSave = 1 };

    virtual ~IOptionsAwareness() {}
    virtual void OnOptionIndexChange(unsigned value, void* userData) = 0;

    int32_t notifyOn = kOnChange;
    void* userData = nullptr;
};

class Option {
public:
    static constexpr unsigned kMaxAwareness = 8;

    Option() = default;
    Option(unsigned set, char const* key, unsigned value)
        : m_set(set), m_key(key), m_value(value) {}
    unsigned GetSet() const { return m_set; }
    char const* GetKey() const { return m_key; }
    unsigned GetValue() const { return m_value; }
    // Tells the listeners that follow every change.
    void SetValue(unsigned value);
    // Tells the listeners that follow saves.
    void NotifySaved();
    bool RegisterAwareness(IOptionsAwareness* awareness);
    bool UnregisterAwareness(IOptionsAwareness* awareness);

private:
    void Notify(int32_t notifyOn);

    unsigned m_set = 0;
    char const* m_key = nullptr;
    unsigned m_value = 0;
    IOptionsAwareness* m_awareness[kMaxAwareness] = {};
};

class OptionsManager {
public:
    static constexpr unsigned kMaxOptions = 32;

    // Null when the registry is full; the key must outlive the registry.
    Option* AddOption(unsigned set, char const* key, unsigned value);
    Option* FindOption(unsigned set, char const* key);
    void Save();

private:
    Option m_options[kMaxOptions];
    unsigned m_count = 0;
};

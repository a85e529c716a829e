// One option of an options screen, its value side for the renderers, and the listener interface
// told when a value changes or is saved.
#pragma once

#include <cstdint>
#include <vector>

#include "Fp/String.h"
#include "Frontend/OptionsSource.h"

class OptionsRegistry;

class IOptionsAwareness {
public:
    enum NotifyOn : int32_t { kNotifyOnChange = 0, kNotifyOnSave = 1 };
    virtual ~IOptionsAwareness() = default;
    virtual void OnOptionIndexChange(int index, void* user) = 0;
    // The two words of the option's listener chain; cleared when a listener links an option.
    void ClearLinks() { m_links[0] = m_links[1] = nullptr; }

    int32_t notifyOn = kNotifyOnChange;
    void* userData = nullptr;

protected:
    void* m_links[2] = {nullptr, nullptr};
};

class OptionGadgetData {
public:
    enum Kind : int32_t { kSlider = 1, kCombo = 2 };
    OptionGadgetData(OptionsRegistry* registry, Kind kind, uint32_t key)
        : registry(registry), kind(kind), key(key) {}
    virtual ~OptionGadgetData() = default;
    virtual bool CanIncrement() const = 0;
    virtual bool CanDecrement() const = 0;
    int GetCurrentIdx() const;
    void SetCurrentIdx(int value);

    OptionsRegistry* registry;
    Kind kind;
    uint32_t key;
};

class OptionGadgetSliderData : public OptionGadgetData {
public:
    OptionGadgetSliderData(OptionsRegistry* registry, uint32_t key, int32_t min, int32_t max)
        : OptionGadgetData(registry, kSlider, key), min(min), max(max) {}
    bool CanIncrement() const override { return GetCurrentIdx() < max; }
    bool CanDecrement() const override { return GetCurrentIdx() > min; }

    int32_t min;
    int32_t max;
};

class OptionGadgetComboData : public OptionGadgetData {
public:
    OptionGadgetComboData(OptionsRegistry* registry, uint32_t key, int32_t count)
        : OptionGadgetData(registry, kCombo, key), count(count) {}
    bool CanIncrement() const override;
    bool CanDecrement() const override { return GetCurrentIdx() > 0; }
    // The localised text of the current choice in the current language.
    bool GetCurrentLocalised(String& out) const;

    int32_t count;                        // the "opts" attribute
    std::vector<const char*> optionKeys;  // choice texts inside the description text
};

// The options screens see an option through FrontendOption.
class Option : public FrontendOption {
public:
    Option(const char* tag, uint32_t key, int32_t forward, int32_t back, OptionGadgetData* data)
        : tag(tag), key(key), forward(forward), back(back), gadgetData(data) {}
    ~Option() override { delete gadgetData; }
    Option(const Option&) = delete;
    Option& operator=(const Option&) = delete;

    const char* GetTag() const override { return tag; }
    int GetForward() const override { return forward; }
    int GetBack() const override { return back; }
    Kind GetKind() const override { return gadgetData ? Kind(gadgetData->kind) : kNoValue; }
    // False for an option without a value.
    bool GetValue(int& value) const override;
    // Tells the listeners that hear every change, with the value read back.
    bool SetValue(int value) override;
    bool CanIncrement() const override { return gadgetData && gadgetData->CanIncrement(); }
    bool CanDecrement() const override { return gadgetData && gadgetData->CanDecrement(); }
    bool GetRange(int& minimum, int& maximum) const override;
    bool GetCurrentText(char* out, unsigned size) const override;
    void RegisterAwareness(IOptionsAwareness* listener);
    void UnregisterAwareness(IOptionsAwareness* listener);
    // Mode 0 or 1: the listeners waiting for that; mode 2: every listener.
    void SignalListeners(int mode);

    const char* tag;
    uint32_t key;
    int32_t forward;
    int32_t back;
    OptionGadgetData* gadgetData;
    std::vector<IOptionsAwareness*> listeners;
};

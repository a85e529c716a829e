// Options: values through the registry, listeners told on change, on save or on load.
#include "App/Option.h"

#include <algorithm>

#include "App/LocaleManager.h"
#include "App/OptionsRegistry.h"
#include "Fp/FwCrc.h"

// Connects the options of a screen to their values and listeners. The value itself lives in the
// registry under the option's key, with no copy here, so a change made there, such as a load,
// shows at the next read; a key without an entry reads as 0. Option::SetValue writes first and
// then tells the on-change listeners, while SignalListeners serves saves and loads.
int OptionGadgetData::GetCurrentIdx() const {
    const OptionsRegistry::Entry* entry = registry->FindEntry(key);
    return entry ? entry->value : 0;
}

// Nothing is clamped here or in Option::SetValue, so the caller keeps the value within the
// slider's range or the combo's choices.
void OptionGadgetData::SetCurrentIdx(int value) {
    registry->UpdateEntry(key, value);
}

// With three texts, index 1 gives 2 < 3 and may go up, index 2 gives 3 < 3 and may not.
bool OptionGadgetComboData::CanIncrement() const {
    // Compared unsigned, as a combo without choice texts can never increment.
    return static_cast<unsigned>(GetCurrentIdx()) + 1u < optionKeys.size();
}

bool OptionGadgetComboData::GetCurrentLocalised(String& out) const {
    const int index = GetCurrentIdx();
    if (index < 0 || static_cast<unsigned>(index) >= optionKeys.size()) return false;
    LocaleManager* locales = LocaleManager::ms_pSingleton;
    return locales &&
           locales->Lookup(FwHashedString(optionKeys[index]), out, nullptr, kLanguageNone);
}

bool Option::GetRange(int& minimum, int& maximum) const {
    if (!gadgetData || gadgetData->kind != OptionGadgetData::kSlider) return false;
    const auto* slider = static_cast<const OptionGadgetSliderData*>(gadgetData);
    minimum = slider->min;
    maximum = slider->max;
    return true;
}

bool Option::GetCurrentText(char* out, unsigned size) const {
    if (!out || size == 0 || !gadgetData || gadgetData->kind != OptionGadgetData::kCombo)
        return false;
    String text(out, size);
    return static_cast<const OptionGadgetComboData*>(gadgetData)->GetCurrentLocalised(text);
}

bool Option::GetValue(int& value) const {
    if (!gadgetData) return false;
    value = gadgetData->GetCurrentIdx();
    return true;
}

bool Option::SetValue(int value) {
    if (!gadgetData) return false;
    gadgetData->SetCurrentIdx(value);
    // Works on a copy, so a callback may register or unregister listeners without upsetting the
    // loop. One removed meanwhile is still called, so it must stay alive until the loop ends.
    const std::vector<IOptionsAwareness*> told = listeners;
    for (IOptionsAwareness* listener : told)
        if (listener->notifyOn == IOptionsAwareness::kNotifyOnChange)
            listener->OnOptionIndexChange(gadgetData->GetCurrentIdx(), listener->userData);
    return true;
}

void Option::RegisterAwareness(IOptionsAwareness* listener) {
    // A listener registered twice would be told twice of one change.
    if (!listener || std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
        return;
    if (listeners.empty()) listeners.reserve(4);
    listeners.push_back(listener);
}

void Option::UnregisterAwareness(IOptionsAwareness* listener) {
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) listeners.erase(it);
}

void Option::SignalListeners(int mode) {
    if (!gadgetData) return;
    const std::vector<IOptionsAwareness*> told = listeners;
    for (IOptionsAwareness* listener : told)
        if (mode == 2 || listener->notifyOn == mode)
            listener->OnOptionIndexChange(gadgetData->GetCurrentIdx(), listener->userData);
}

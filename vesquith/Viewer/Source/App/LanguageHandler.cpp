// Language handler: the language table, option link and change callbacks.
#include "App/LanguageHandler.h"

#include "SaveData/SaveDataMgr.h"

// Carries a language choice from the option to the rest of the program: the new index is cast
// straight to a LanguageId, and SetLanguage stores it in the save data before calling the
// registered functions in order of registration. The rows must keep the enum's order, with the
// default language first.
const LanguageHandler::LanguageMapEntry LanguageHandler::ms_LanguageMap[kNumLanguages] = {
    {kLanguageEnglish, "en-XX"}, {kLanguageFrench, "fr-FR"},  {kLanguageItalian, "it-IT"},
    {kLanguageGerman, "de-DE"},  {kLanguageSpanish, "es-ES"}, {kLanguagePortuguese, "pt-PT"},
    {kLanguageRussian, "ru-RU"},
};

void LanguageHandler::LinkOption(Option* option) {
    if (!option) return;
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    const int system = saveData ? int(saveData->GetSystemLanguage()) : int(kLanguageEnglish);
    ClearLinks();
    // Registering comes first so that setting the value below already reaches this handler.
    option->RegisterAwareness(this);
    option->SetValue(system);
}

void LanguageHandler::SetLanguage(LanguageId language) {
    if (SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton) saveData->SetLanguage(language);
    for (const Callback& callback : m_callbacks)
        if (callback.function) callback.function(language, callback.user);
}

void LanguageHandler::OnOptionIndexChange(int index, void*) {
    SetLanguage(static_cast<LanguageId>(index));
}

void LanguageHandler::RegisterOnChange(ChangeFunction function, void* user) {
    if (m_callbacks.empty()) m_callbacks.reserve(4);
    m_callbacks.push_back({function, user});
}

// What the renderers use of the reader application: the front-end manager (UI archive, locale
// manager) and the locale lookup. The application defines the lookup; tests answer it from
// tables.
#pragma once

#include "Fp/FwCrc.h"
#include "Fp/FwSingleton.h"
#include "Fp/String.h"

class Locale;

using LanguageId = int;
constexpr LanguageId kCurrentLanguage = 8;

class LocaleManager {
public:
    // True with `out` set to the text of the key (preferred table first, then all); `out`
    // unchanged otherwise.
    bool Lookup(FwHashedString const& key, String& out, Locale* preferred,
                LanguageId language) const;
};

class FrontendManager : public FwSingleton<FrontendManager> {
public:
    LocaleManager* GetLocaleManager() const { return m_localeManager; }
    void SetLocaleManager(LocaleManager* manager) { m_localeManager = manager; }
    // The id of the registered UI archive; -1 until registered.
    int GetUiArchiveId() const { return m_uiArchiveId; }
    void SetUiArchiveId(int id) { m_uiArchiveId = id; }

private:
    LocaleManager* m_localeManager = nullptr;
    int m_uiArchiveId = -1;
};

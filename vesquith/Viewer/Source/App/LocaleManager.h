// The program's string tables: static locales searched first, then transient ones, under
// "LocaleMgrLock" so that any thread may look texts up.
#pragma once

#include <kiv/types.h>

#include <vector>

#include "App/Locale.h"
#include "Fp/FpXml/FpXmlParser.h"
#include "Fp/FwSingleton.h"

class LocaleManager : public ILocaleAwareness, public FwSingleton<LocaleManager> {
public:
    enum LocaleType : int32_t { kStatic = 0, kTransient = 1 };

    LocaleManager();
    // Does not destroy the locales still registered: their owners remove them first.
    ~LocaleManager() override;

    void Signal() override {}
    // Parses a locale from the caller's buffer (which the parser may change); null on failure.
    Locale* Add(LocaleType type, char* text, int size, Memory::MemoryPool* pool);
    Locale* Add(LocaleType type, FpXmlParser& parser, Memory::MemoryPool* pool);
    void Add(LocaleType type, Locale* locale);
    // Unregisters and destroys a registered locale; false for null or an unknown one.
    bool Remove(Locale* locale);
    // Preferred locale first, then static, then transient; language 8 is the current one.
    bool Lookup(FwHashedString const& key, String& out, Locale* preferred,
                LanguageId language) const;
    static Locale* Create(LocaleType type, Memory::MemoryPool* pool);
    static void Destroy(Locale* locale);

    void SetCurrentLanguage(LanguageId language);
    LanguageId GetCurrentLanguage() const { return m_currentLanguage; }

private:
    Locale* ParseLocked(LocaleType type, FpXmlParser& parser, Memory::MemoryPool* pool);

    KivUID m_lock = -1;
    FpXmlParser m_parser;
    LanguageId m_currentLanguage = kLanguageEnglish;
    std::vector<Locale*> m_static;
    std::vector<Locale*> m_transient;
};

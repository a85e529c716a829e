// The program's string tables: static locales searched first, then transient ones. Locales are
// added and removed by the thread that made the manager (the main thread); any thread may look
// texts up.
#pragma once

#include <kiv/types.h>

#include <atomic>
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
    // Parses a locale from the caller's buffer (which the parser may change); null on failure,
    // and from any thread but the manager's own.
    Locale* Add(LocaleType type, char* text, int size, Memory::MemoryPool* pool);
    Locale* Add(LocaleType type, FpXmlParser& parser, Memory::MemoryPool* pool);
    // Registers the locale; false (the caller keeps it) from another thread than the owner's.
    bool Add(LocaleType type, Locale* locale);
    // A locale parsed from the document's localisation for its caller alone, from any thread:
    // never registered, the caller destroys it (Destroy). Null when there is none.
    static Locale* ParseUnregistered(LocaleType type, FpXmlParser& parser, Memory::MemoryPool* pool);
    // Unregisters and destroys a registered locale; false for null or an unknown one.
    bool Remove(Locale* locale);
    // Preferred locale first, then static, then transient; language 8 is the current one.
    bool Lookup(FwHashedString const& key, String& out, Locale* preferred,
                LanguageId language) const;
    static Locale* Create(LocaleType type, Memory::MemoryPool* pool);
    static void Destroy(Locale* locale);

    void SetCurrentLanguage(LanguageId language) { m_currentLanguage = language; }
    LanguageId GetCurrentLanguage() const { return m_currentLanguage; }

private:
    // Lookups are many and short, changes few. Changes come only from the owner thread, so the
    // owner's own lookups need no lock; another thread's lookup holds this for its search, as
    // a change does for its edit of the groups. "LocaleMgrLock" serialises the parser.
    class GroupLock {
    public:
        void Lock() const;
        void Unlock() const { m_held.store(false, std::memory_order_release); }

    private:
        mutable std::atomic<bool> m_held{false};
    };
    class GroupScope;

    // The lookup itself, with the groups held (or owned); another thread's holds them first.
    bool LookupHeld(uint32_t hash, String& out, Locale* preferred, LanguageId language) const;
    bool LookupForeign(uint32_t hash, String& out, Locale* preferred, LanguageId language) const;
    // "NOT FOUND" into `out` when any locale was asked; false.
    bool NotFound(String& out, const Locale* preferred) const;
    Locale* ParseLocked(LocaleType type, FpXmlParser& parser, Memory::MemoryPool* pool);

    // A mark per thread: its address tells the threads apart without a call (the program's
    // own static TLS block, not a per-module lookup).
    static const char* ThreadMark() {
        [[gnu::tls_model("initial-exec")]] static thread_local const char mark = 0;
        return &mark;
    }
    bool IsOwner() const { return ThreadMark() == m_owner; }

    KivUID m_lock = -1;
    GroupLock m_groupLock;
    const char* m_owner;
    FpXmlParser m_parser;
    std::atomic<LanguageId> m_currentLanguage{kLanguageEnglish};
    std::vector<Locale*> m_static;
    std::vector<Locale*> m_transient;
};

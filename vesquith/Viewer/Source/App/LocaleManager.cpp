// Locale manager: adding, removing and looking texts up across the two groups.
#include "App/LocaleManager.h"

#include <algorithm>
#include <new>

#include "Fp/FwMem.h"
#include "Os/Mutex.h"
#include "memory/memory_pool.h"

namespace {

class ScopedLock {
public:
    explicit ScopedLock(KivUID lock) : m_lock(lock) { Mutex::Lock(m_lock); }
    ~ScopedLock() { Mutex::Unlock(m_lock); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    KivUID m_lock;
};

}  // namespace

LocaleManager::LocaleManager() {
    m_lock = Mutex::Create("LocaleMgrLock", 6);
}

LocaleManager::~LocaleManager() {
    if (Mutex::IsValidHandle(m_lock)) Mutex::Delete(m_lock);
}

void LocaleManager::SetCurrentLanguage(LanguageId language) {
    ScopedLock lock(m_lock);
    m_currentLanguage = language;
}

Locale* LocaleManager::Create(LocaleType type, Memory::MemoryPool* pool) {
    void* block = pool ? pool->MemoryAllocate(sizeof(StaticLocale))
                       : FwMem::CallAllocCallback(sizeof(StaticLocale), 16, __FILE__, __LINE__);
    if (!block) return nullptr;
    if (type == kTransient) return new (block) TransientLocale(pool);
    return new (block) StaticLocale(pool);
}

void LocaleManager::Destroy(Locale* locale) {
    if (!locale) return;
    Memory::MemoryPool* pool = locale->GetPool();
    locale->~Locale();
    if (pool)
        pool->MemoryDeallocate(locale);
    else
        FwMem::CallFreeCallback(locale);
}

Locale* LocaleManager::ParseLocked(LocaleType type, FpXmlParser& parser, Memory::MemoryPool* pool) {
    if (!parser.FindElement("metadata") || !parser.FindChildElement("localisation") ||
        !parser.IntoElement())
        return nullptr;
    Locale* locale = Create(type, pool);
    if (!locale) return nullptr;
    if (!locale->Parse(parser)) {
        Destroy(locale);
        return nullptr;
    }
    Add(type, locale);
    return locale;
}

Locale* LocaleManager::Add(LocaleType type, char* text, int size, Memory::MemoryPool* pool) {
    ScopedLock lock(m_lock);
    if (!text || size <= 0) return nullptr;
    m_parser.Reset();
    if (!m_parser.SetXmlData(text, unsigned(size), false)) return nullptr;
    Locale* locale = ParseLocked(type, m_parser, pool);
    m_parser.Reset();  // the buffer belongs to the caller
    return locale;
}

Locale* LocaleManager::Add(LocaleType type, FpXmlParser& parser, Memory::MemoryPool* pool) {
    ScopedLock lock(m_lock);
    if (!parser.ResetPos()) return nullptr;
    return ParseLocked(type, parser, pool);
}

void LocaleManager::Add(LocaleType type, Locale* locale) {
    if (!locale) return;
    ScopedLock lock(m_lock);
    (type == kTransient ? m_transient : m_static).push_back(locale);
}

bool LocaleManager::Remove(Locale* locale) {
    if (!locale) return false;
    ScopedLock lock(m_lock);
    for (std::vector<Locale*>* group : {&m_transient, &m_static}) {
        auto it = std::find(group->begin(), group->end(), locale);
        if (it == group->end()) continue;
        group->erase(it);
        Destroy(locale);
        return true;
    }
    return false;
}

bool LocaleManager::Lookup(FwHashedString const& key, String& out, Locale* preferred,
                           LanguageId language) const {
    ScopedLock lock(m_lock);
    if (language == kLanguageNone) language = m_currentLanguage;
    if (preferred && preferred->Lookup(language, key, out)) return true;
    for (const Locale* locale : m_static)
        if (locale->Lookup(language, key, out)) return true;
    for (const Locale* locale : m_transient)
        if (locale != preferred && locale->Lookup(language, key, out)) return true;
    return false;
}

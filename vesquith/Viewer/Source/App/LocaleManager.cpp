// Locale manager: adding, removing and looking texts up across the two groups.
#include "App/LocaleManager.h"

#include <algorithm>
#include <new>
#include <thread>

#include "Fp/FwMem.h"
#include "Os/Mutex.h"
#include "memory/memory_pool.h"

namespace {

// Keeps the registered locales in two groups and searches them for texts. Changes are refused off
// the owner thread; they take the mutex first and then the group lock, and that order must stay
// the same everywhere. Lookups from other threads take the group lock alone, and the owner's take
// none, since no other thread edits the groups. A registered locale belongs to the manager until
// Remove takes it out and destroys it.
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

void LocaleManager::GroupLock::Lock() const {
    // Waiting threads spin on a plain load and retry the exchange once the flag looks free. The
    // acquire pairs with the release in Unlock. The lock does not nest: a thread taking it twice
    // would wait for itself.
    while (m_held.exchange(true, std::memory_order_acquire))
        while (m_held.load(std::memory_order_relaxed)) std::this_thread::yield();
}

class LocaleManager::GroupScope {
public:
    explicit GroupScope(const GroupLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~GroupScope() { m_lock.Unlock(); }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

private:
    const GroupLock& m_lock;
};

LocaleManager::LocaleManager() : m_owner(ThreadMark()) {
    m_lock = Mutex::Create("LocaleMgrLock", 6);
}

LocaleManager::~LocaleManager() {
    if (Mutex::IsValidHandle(m_lock)) Mutex::Delete(m_lock);
}

Locale* LocaleManager::Create(LocaleType type, Memory::MemoryPool* pool) {
    // One size serves both types because neither class adds a member to Locale; a member added to
    // one of them would break that.
    void* block = pool ? pool->MemoryAllocate(sizeof(StaticLocale))
                       : FwMem::CallAllocCallback(sizeof(StaticLocale), 16, __FILE__, __LINE__);
    if (!block) return nullptr;
    if (type == kTransient) return new (block) TransientLocale(pool);
    return new (block) StaticLocale(pool);
}

void LocaleManager::Destroy(Locale* locale) {
    if (!locale) return;
    // Read before the destructor runs, because the pool pointer is a member of the object being
    // destroyed.
    Memory::MemoryPool* pool = locale->GetPool();
    locale->~Locale();
    if (pool)
        pool->MemoryDeallocate(locale);
    else
        FwMem::CallFreeCallback(locale);
}

Locale* LocaleManager::ParseUnregistered(LocaleType type, FpXmlParser& parser,
                                         Memory::MemoryPool* pool) {
    // Moves the parser into "localisation" and leaves it there, so its position has to be reset
    // before another search from the top.
    if (!parser.ResetPos() || !parser.FindElement("metadata") ||
        !parser.FindChildElement("localisation") || !parser.IntoElement())
        return nullptr;
    Locale* locale = Create(type, pool);
    if (locale && !locale->Parse(parser)) {
        Destroy(locale);
        return nullptr;
    }
    return locale;
}

Locale* LocaleManager::ParseLocked(LocaleType type, FpXmlParser& parser, Memory::MemoryPool* pool) {
    Locale* locale = ParseUnregistered(type, parser, pool);
    // Add takes m_lock again while the caller already holds it, so the mutex must let one thread
    // lock it twice.
    if (locale) Add(type, locale);
    return locale;
}

Locale* LocaleManager::Add(LocaleType type, char* text, int size, Memory::MemoryPool* pool) {
    if (!text || size <= 0 || !IsOwner()) return nullptr;
    ScopedLock lock(m_lock);
    m_parser.Reset();
    if (!m_parser.SetXmlData(text, unsigned(size), false)) return nullptr;
    Locale* locale = ParseLocked(type, m_parser, pool);
    m_parser.Reset();  // the buffer belongs to the caller
    return locale;
}

Locale* LocaleManager::Add(LocaleType type, FpXmlParser& parser, Memory::MemoryPool* pool) {
    if (!IsOwner()) return nullptr;
    ScopedLock lock(m_lock);
    if (!parser.ResetPos()) return nullptr;
    return ParseLocked(type, parser, pool);
}

bool LocaleManager::Add(LocaleType type, Locale* locale) {
    if (!locale || !IsOwner()) return false;
    ScopedLock lock(m_lock);
    // push_back can move the array another thread's search is walking, hence the group lock. A
    // locale must be registered only once, since Remove erases one entry and then destroys the
    // object.
    GroupScope groups(m_groupLock);
    (type == kTransient ? m_transient : m_static).push_back(locale);
    return true;
}

bool LocaleManager::Remove(Locale* locale) {
    if (!locale || !IsOwner()) return false;
    ScopedLock lock(m_lock);
    bool found = false;
    {
        // This scope closes before Destroy, so other threads do not spin while the locale's texts
        // are freed.
        GroupScope groups(m_groupLock);
        for (std::vector<Locale*>* group : {&m_transient, &m_static}) {
            auto it = std::find(group->begin(), group->end(), locale);
            if (it == group->end()) continue;
            group->erase(it);
            found = true;
            break;
        }
    }
    // No lookup can reach it any more.
    if (found) Destroy(locale);
    return found;
}

bool LocaleManager::Lookup(FwHashedString const& key, String& out, Locale* preferred,
                           LanguageId language) const {
    // The owner's lookups are the many: their path makes no call but the copy of the text.
    if (!IsOwner()) return LookupForeign(key.GetHash(), out, preferred, language);
    return LookupHeld(key.GetHash(), out, preferred, language);
}

bool LocaleManager::LookupForeign(uint32_t hash, String& out, Locale* preferred,
                                  LanguageId language) const {
    // Held until the text has been copied, because Remove may free it once the lock is open.
    GroupScope groups(m_groupLock);
    return LookupHeld(hash, out, preferred, language);
}

bool LocaleManager::NotFound(String& out, const Locale* preferred) const {
    // As the last locale asked leaves it.
    if (preferred || !m_static.empty() || !m_transient.empty()) out.SetTo(Locale::kNotFound);
    return false;
}

bool LocaleManager::LookupHeld(uint32_t hash, String& out, Locale* preferred,
                               LanguageId language) const {
    if (language == kLanguageNone) language = m_currentLanguage;
    // The preferred locale is not checked against the groups, so the caller has to keep it alive
    // during the call.
    const Locale::Table::Slot* found = preferred ? preferred->Find(language, hash) : nullptr;
    // A locale without a table for the language answers from its first table. If the key is there,
    // that text wins over a later locale that has the right language.
    for (size_t i = 0; !found && i < m_static.size(); ++i)
        found = m_static[i]->Find(language, hash);
    for (size_t i = 0; !found && i < m_transient.size(); ++i)
        if (m_transient[i] != preferred) found = m_transient[i]->Find(language, hash);
    if (!found) return NotFound(out, preferred);
    Locale::CopyText(found->text, found->length, out);
    return true;
}

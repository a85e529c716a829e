// One string-table file: a table per supported language, each mapping a hashed key to its
// text, with escapes and button tokens replaced when the text is stored.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "App/LanguageHandler.h"
#include "Fp/FwCrc.h"
#include "Fp/String.h"

class FpXmlParser;
namespace Memory {
class MemoryPool;
}

class ILocaleAwareness {
public:
    virtual ~ILocaleAwareness() = default;
    virtual void Signal() = 0;
};

class Locale : public ILocaleAwareness {
public:
    static constexpr const char* kNotFound = "NOT FOUND";

    struct Table {
        char code[8] = {};
        LanguageId id = kLanguageNone;
        // Sorted by key; the texts are owned.
        std::vector<std::pair<uint32_t, char*>> entries;
        void Release(Memory::MemoryPool* pool);
        const char* Find(uint32_t key) const;
    };

    explicit Locale(Memory::MemoryPool* pool) : m_pool(pool) {}
    ~Locale() override;
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

    void Signal() override {}
    virtual bool Parse(FpXmlParser& parser);
    virtual bool Lookup(LanguageId language, FwHashedString const& key, String& out) const;

    int GetTableSlotFromLanguageId(LanguageId language) const;
    static LanguageId GetLanguageIdFromString(const char* code);
    bool AddTable(LanguageId language);
    bool AddEntry(LanguageId language, const char* key, const char* value);
    bool SetLanguage(unsigned count);
    static void ReplaceTokens(char* text);

    int GetCount() const { return m_count; }
    Memory::MemoryPool* GetPool() const { return m_pool; }

private:
    bool ParseLanguages(FpXmlParser& parser);
    bool ParseTable(FpXmlParser& parser);
    Table* TableFor(LanguageId language) const;

    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_keysPerTable = 0;
    Table* m_tables = nullptr;
    Memory::MemoryPool* m_pool;
};

// Kept for the whole run.
class StaticLocale : public Locale {
public:
    using Locale::Locale;
};

// Added for a while and removed again.
class TransientLocale : public Locale {
public:
    using Locale::Locale;
};

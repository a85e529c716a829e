// One string-table file: a table per supported language, each mapping a hashed key to its
// text, with escapes and button tokens replaced when the text is stored.
#pragma once

#include <cstdint>
#include <cstring>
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

    // The tokens a stored text has replaced, and what replaces each: entities (in texts with
    // "&") and the pad's buttons (in texts with ":"), which the fonts draw at 0x10-0x1B.
    static constexpr const char* kTokenLt = "&lt;";
    static constexpr const char* kTokenGt = "&gt;";
    static constexpr const char* kTokenAmp = "&amp;";
    static constexpr const char* kTokenQuot = "&quot;";
    static constexpr const char* kTokenNbsp = "&nbsp;";
    static constexpr const char* kTokenCodeLt = "<";
    static constexpr const char* kTokenCodeGt = ">";
    static constexpr const char* kTokenCodeAmp = "&";
    static constexpr const char* kTokenCodeQuot = "\"";
    static constexpr const char* kTokenCodeNbsp = "\xC2\xA0";
    static constexpr const char* kTokenUp = ":up:";
    static constexpr const char* kTokenDown = ":down:";
    static constexpr const char* kTokenLeft = ":left:";
    static constexpr const char* kTokenRight = ":right:";
    static constexpr const char* kTokenCircle = ":cl:";
    static constexpr const char* kTokenCross = ":cr:";
    static constexpr const char* kTokenSquare = ":sq:";
    static constexpr const char* kTokenTriangle = ":tr:";
    static constexpr const char* kTokenSelect = ":select:";
    static constexpr const char* kTokenStart = ":start:";
    static constexpr const char* kTokenTriggerL = ":l:";
    static constexpr const char* kTokenTriggerR = ":r:";
    static constexpr const char* kTokenCodeUp = "\x10";
    static constexpr const char* kTokenCodeDown = "\x11";
    static constexpr const char* kTokenCodeLeft = "\x12";
    static constexpr const char* kTokenCodeRight = "\x13";
    static constexpr const char* kTokenCodeCircle = "\x14";
    static constexpr const char* kTokenCodeCross = "\x15";
    static constexpr const char* kTokenCodeSquare = "\x16";
    static constexpr const char* kTokenCodeTriangle = "\x17";
    static constexpr const char* kTokenCodeSelect = "\x18";
    static constexpr const char* kTokenCodeStart = "\x19";
    static constexpr const char* kTokenCodeTriggerL = "\x1A";
    static constexpr const char* kTokenCodeTriggerR = "\x1B";

    // The map of one language: keys kept sorted, each with its owned text and the text's
    // length, and an open-addressed index over them so that a lookup is one or two probes.
    struct Table {
        struct Text {
            char* text;
            uint32_t length;
        };
        char code[8] = {};
        LanguageId id = kLanguageNone;
        std::vector<uint32_t> keys;
        std::vector<Text> texts;
        // Each slot holds its key beside the text, so a probe reads one record; an empty slot
        // has no text.
        struct Slot {
            uint32_t key;
            uint32_t length;
            const char* text;
        };
        std::vector<Slot> index;
        void Release(Memory::MemoryPool* pool);
        // Inline: a lookup is a handful of instructions, a call would be a good part of them.
        const Slot* Find(uint32_t key) const {
            if (index.empty()) return nullptr;
            const Slot* slots = index.data();
            const size_t mask = index.size() - 1;
            // The keys are CRCs: their own bits spread them over the slots.
            for (size_t at = (key ^ (key >> 16)) & mask;; at = (at + 1) & mask) {
                const Slot& slot = slots[at];
                if (!slot.text) return nullptr;
                if (slot.key == key) return &slot;
            }
        }
        // False (nothing stored) when the key is there already.
        bool Insert(uint32_t key, char* text);

    private:
        void Reindex();
    };

    explicit Locale(Memory::MemoryPool* pool) : m_pool(pool) {}
    ~Locale() override;
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

    void Signal() override {}
    virtual bool Parse(FpXmlParser& parser);
    virtual bool Lookup(LanguageId language, FwHashedString const& key, String& out) const;
    // The stored text of the key in the language's table; null when it has none.
    const Table::Slot* Find(LanguageId language, uint32_t key) const {
        const Table* table = TableFor(language);
        return table ? table->Find(key) : nullptr;
    }

    // The first table of the language, else the first table.
    int GetTableSlotFromLanguageId(LanguageId language) const {
        if (language == kLanguageNone) return 0;
        if (unsigned(language) < kMappedLanguages) return m_slotOf[language];
        for (int i = 0; i < m_count; ++i)
            if (m_tables[i].id == language) return i;
        return 0;
    }
    static LanguageId GetLanguageIdFromString(const char* code);
    bool AddTable(LanguageId language);
    bool AddEntry(LanguageId language, const char* key, const char* value);
    bool SetLanguage(unsigned count);
    static void ReplaceTokens(char* text);
    // Copies a text into `out` as far as it holds, cut at a character boundary.
    static void CopyText(const char* text, uint32_t length, String& out) {
        char* buffer = out.Begin();
        const unsigned capacity = out.GetCapacity();
        if (!buffer || capacity == 0) return;
        uint32_t count = length;
        if (count >= capacity) {
            count = capacity - 1;
            while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
        }
        // The end first, so that the copy is the last step and can end the caller's path.
        buffer[count] = '\0';
        std::memcpy(buffer, text, count);
    }

    int GetCount() const { return m_count; }
    Memory::MemoryPool* GetPool() const { return m_pool; }

private:
    bool ParseLanguages(FpXmlParser& parser);
    bool ParseTable(FpXmlParser& parser);
    Table* TableFor(LanguageId language) const {
        if (!m_tables || m_count == 0) return nullptr;
        return &m_tables[GetTableSlotFromLanguageId(language)];
    }

    // Every lookup names a language: the table of each id is found once, as it is added.
    static constexpr unsigned kMappedLanguages = kLanguageNone;
    int32_t m_slotOf[kMappedLanguages] = {};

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

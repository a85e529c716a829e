// Locale file reading: languages, tables, entries (first key wins) and token replacement.
#include "App/Locale.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Fp/FpXml/FpXmlParser.h"
#include "Fp/FwMem.h"
#include "memory/memory_pool.h"

namespace {

// Reads a string-table document into one sorted table per language and finds texts in it by hashed
// key. Parse first runs ParseLanguages, which creates the tables, then ParseTable, which passes
// entries through AddEntry to Table::Insert. Texts are copied into blocks the locale owns, and
// their tokens are replaced before they are stored. Blocks come from the locale's pool or, without
// one, from the framework's callbacks, so a block must be freed with the same pool it was
// allocated with.
void* PoolAlloc(Memory::MemoryPool* pool, unsigned size) {
    return pool ? pool->MemoryAllocate(size)
                : FwMem::CallAllocCallback(size, 16, __FILE__, __LINE__);
}
void PoolFree(Memory::MemoryPool* pool, void* block) {
    if (!block) return;
    if (pool)
        pool->MemoryDeallocate(block);
    else
        FwMem::CallFreeCallback(block);
}

struct Token {
    const char* text;
    const char* code;
};
// In the order they are applied: "&amp;" after "&lt;" and "&gt;", so an escaped entity is
// unescaped once.
const Token kEntityTokens[] = {
    {Locale::kTokenLt, Locale::kTokenCodeLt},     {Locale::kTokenGt, Locale::kTokenCodeGt},
    {Locale::kTokenAmp, Locale::kTokenCodeAmp},   {Locale::kTokenQuot, Locale::kTokenCodeQuot},
    {Locale::kTokenNbsp, Locale::kTokenCodeNbsp},
};
const Token kButtonTokens[] = {
    {Locale::kTokenUp, Locale::kTokenCodeUp},
    {Locale::kTokenDown, Locale::kTokenCodeDown},
    {Locale::kTokenLeft, Locale::kTokenCodeLeft},
    {Locale::kTokenRight, Locale::kTokenCodeRight},
    {Locale::kTokenCircle, Locale::kTokenCodeCircle},
    {Locale::kTokenCross, Locale::kTokenCodeCross},
    {Locale::kTokenSquare, Locale::kTokenCodeSquare},
    {Locale::kTokenTriangle, Locale::kTokenCodeTriangle},
    {Locale::kTokenSelect, Locale::kTokenCodeSelect},
    {Locale::kTokenStart, Locale::kTokenCodeStart},
    {Locale::kTokenTriggerL, Locale::kTokenCodeTriggerL},
    {Locale::kTokenTriggerR, Locale::kTokenCodeTriggerR},
};

// Replaces every occurrence of one token in place; the replacement is never longer.
void ReplaceAll(char* text, const Token& token) {
    const size_t tokenLength = std::strlen(token.text);
    const size_t codeLength = std::strlen(token.code);
    char* out = text;
    // The write position never passes the read position, so bytes still to be read are not
    // overwritten. "a&lt;b" becomes "a<b": at the token `in` moves on by four and `out` by one.
    for (const char* in = text; *in;) {
        if (std::strncmp(in, token.text, tokenLength) == 0) {
            std::memcpy(out, token.code, codeLength);
            out += codeLength;
            in += tokenLength;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

}  // namespace

void Locale::Table::Release(Memory::MemoryPool* pool) {
    for (Text& entry : texts) PoolFree(pool, entry.text);
    keys.clear();
    texts.clear();
    index.clear();
}

void Locale::Table::Reindex() {
    // The size stays a power of two so that a mask can pick the slot. At least half the slots stay
    // empty, so the probe loops here and in Find end at an empty one. Four keys fit in 8 slots; a
    // fifth asks for 10 and gets 16.
    size_t size = 8;
    while (size < keys.size() * 2) size *= 2;  // at most half full
    // Refilling the vector invalidates Slot pointers that Find returned earlier, so no entry may
    // be added while one is in use.
    index.assign(size, Slot{0, 0, nullptr});
    const size_t mask = size - 1;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The start slot and the step must match those in Find, or stored keys would be missed.
        size_t at = (keys[i] ^ (keys[i] >> 16)) & mask;
        while (index[at].text) at = (at + 1) & mask;
        index[at] = Slot{keys[i], texts[i].length, texts[i].text};
    }
}

// Keeps keys and texts parallel: with keys 10 and 30, key 20 goes to position 1 in both. On true
// the table owns the text; on false the caller still does.
bool Locale::Table::Insert(uint32_t key, char* text) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at != keys.end() && *at == key) return false;
    const size_t position = size_t(at - keys.begin());
    keys.insert(at, key);
    texts.insert(texts.begin() + ptrdiff_t(position), Text{text, uint32_t(std::strlen(text))});
    Reindex();
    return true;
}

Locale::~Locale() {
    if (!m_tables) return;
    // Runs to m_capacity, not m_count, because SetLanguage constructed that many tables. The array
    // is raw memory, so the destructors are called by hand before it is freed.
    for (int i = 0; i < m_capacity; ++i) {
        m_tables[i].Release(m_pool);
        m_tables[i].~Table();
    }
    PoolFree(m_pool, m_tables);
}

void Locale::ReplaceTokens(char* text) {
    if (std::strchr(text, '&'))
        for (const Token& token : kEntityTokens) ReplaceAll(text, token);
    if (std::strchr(text, ':'))
        for (const Token& token : kButtonTokens) ReplaceAll(text, token);
}

LanguageId Locale::GetLanguageIdFromString(const char* code) {
    if (!code) return kLanguageNone;
    for (const auto& entry : LanguageHandler::ms_LanguageMap)
        if (std::strcmp(entry.code, code) == 0) return entry.id;
    // A second pass on the first two letters lets "fr-XX" find an entry that begins with "fr". It
    // comes after the whole first pass so that an exact match further down the map wins.
    for (const auto& entry : LanguageHandler::ms_LanguageMap)
        if (std::strncmp(entry.code, code, 2) == 0 && std::strlen(code) >= 2) return entry.id;
    return kLanguageNone;
}

bool Locale::SetLanguage(unsigned count) {
    if (m_tables || count == 0) return false;
    auto* tables = static_cast<Table*>(PoolAlloc(m_pool, unsigned(sizeof(Table) * count)));
    if (!tables) return false;
    for (unsigned i = 0; i < count; ++i) new (&tables[i]) Table();
    m_tables = tables;
    m_capacity = int32_t(count);
    m_count = 0;
    return true;
}

bool Locale::AddTable(LanguageId language) {
    if (language == kLanguageNone) return true;
    if (!m_tables || m_count >= m_capacity) return false;
    Table& table = m_tables[m_count++];
    table.id = language;
    // Zero in m_slotOf means the first table, so that table needs no entry. With tables A, B, B
    // the map holds 1 for B: the third table finds it set and leaves it, so lookups use the first
    // table of a language.
    if (unsigned(language) < kMappedLanguages && m_slotOf[language] == 0 &&
        m_tables[0].id != language)
        m_slotOf[language] = m_count - 1;
    for (const auto& entry : LanguageHandler::ms_LanguageMap)
        if (entry.id == language) std::strncpy(table.code, entry.code, sizeof table.code - 1);
    return true;
}

bool Locale::AddEntry(LanguageId language, const char* key, const char* value) {
    const uint32_t hash = FwHashedString(key).GetHash();
    const size_t length = std::strlen(value);
    char* text = static_cast<char*>(PoolAlloc(m_pool, unsigned(length + 1)));
    if (!text) return false;
    std::memcpy(text, value, length + 1);
    // Must come before Insert, which measures the text: the stored length has to be that of the
    // replaced text.
    ReplaceTokens(text);
    // TableFor falls back to the first table for a language without its own, so null means there
    // are no tables at all. That does not count as a failure; a failed allocation does.
    Table* table = TableFor(language);
    if (!table) {
        PoolFree(m_pool, text);
        return true;
    }
    if (!table->Insert(hash, text)) PoolFree(m_pool, text);  // the first entry of a key wins
    return true;
}

bool Locale::ParseLanguages(FpXmlParser& parser) {
    if (!parser.FindAttribute("supported")) return false;
    char supported[80];
    std::strncpy(supported, parser.GetAttributeValue(), sizeof supported - 1);
    supported[sizeof supported - 1] = '\0';
    const int num = parser.FindAttribute("num") ? parser.GetAttributeValueS32(0) : 0;
    const unsigned keys = parser.FindAttribute("keys") ? parser.GetAttributeValueU32(0) : 0;
    if (num <= 0 || keys == 0) return false;

    // "num" sizes the table array: never more tables than codes the text names.
    int codes = supported[0] ? 1 : 0;
    for (const char* p = supported; *p; ++p) codes += *p == ';';
    const int capacity = std::min(num, codes);
    if (capacity <= 0 || !SetLanguage(unsigned(capacity))) return false;
    m_keysPerTable = int32_t(keys);

    char* cursor = supported;
    // With "en;fr;de" and num 2 the capacity is min(2, 3) = 2 and the loop stops before "de". An
    // unknown code takes no table but still uses up one of the num turns.
    for (int i = 0; i < num && *cursor; ++i) {
        char* end = std::strchr(cursor, ';');
        const bool last = end == nullptr;
        if (end) *end = '\0';
        const LanguageId id = GetLanguageIdFromString(cursor);
        if (id != kLanguageNone && m_count < m_capacity) AddTable(id);
        if (last) break;
        cursor = end + 1;
    }
    return true;
}

bool Locale::ParseTable(FpXmlParser& parser) {
    if (!parser.FindAttribute("lang")) return false;
    const LanguageId language = GetLanguageIdFromString(parser.GetAttributeValue());
    bool result = false;
    bool found = parser.FindChildElement("entry");
    // Entries lacking a key or a value count towards m_keysPerTable too. The result is true when
    // at least one entry was added and none failed.
    for (int i = 0; found && i < m_keysPerTable; ++i) {
        if (parser.FindChildAttribute("key")) {
            const char* key = parser.GetChildAttributeValue();
            if (parser.FindChildAttribute("value")) {
                result = AddEntry(language, key, parser.GetChildAttributeValue());
                if (!result) break;
            }
        }
        found = parser.FindNextChildElement("entry");
    }
    return result;
}

bool Locale::Parse(FpXmlParser& parser) {
    if (!parser.FindChildElement("languages")) return false;
    if (!parser.IntoElement()) return false;  // the current element is now "languages"
    int tables = 0;
    // A failure here does not return at once, because OutOfElement must still undo the IntoElement
    // above.
    if (ParseLanguages(parser)) {
        for (bool found = parser.FindNextElement("table"); found;
             found = parser.FindNextElement("table"))
            if (ParseTable(parser)) ++tables;
    }
    parser.OutOfElement();
    return tables > 0;
}

bool Locale::Lookup(LanguageId language, FwHashedString const& key, String& out) const {
    const Table::Slot* text = Find(language, key.GetHash());
    if (text)
        CopyText(text->text, text->length, out);
    else
        out.SetTo(kNotFound);
    return text != nullptr;
}

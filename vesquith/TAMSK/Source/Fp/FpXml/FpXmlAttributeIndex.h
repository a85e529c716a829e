// The attribute names of one entered tag with a key of each, gathered on the first search by
// name: a search then compares keys and reads the bytes of a name only where its key matches,
// instead of walking the list and comparing every name.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

class FpXmlAttributeIndex {
public:
    static constexpr int kCapacity = 16;

    // The attribute after `attribute` (a name) in a compact attribute list, or null at the
    // closing marker or the data end.
    static char* Next(char* attribute, char* dataEnd);

    // Forgets the list: the next Gather reads one again.
    void Clear() { m_state = kUnread; }
    // Gathers the list that starts at `first` the first time; false when it holds more names
    // than fit (the caller then walks the list itself).
    bool Gather(char* first, char* dataEnd) {
        return m_state == kUnread ? GatherList(first, dataEnd) : m_state == kGathered;
    }
    // The position of the first name equal to `name` in circular order from the one after
    // `current` (from the first when `current` is null), `current` itself compared last; -1
    // when none is.
    int Find(const char* name, const char* current);
    char* Name(int i) const { return m_first + m_offsets[i]; }
    char* Value(int i) const { return m_first + m_valueOffsets[i]; }

private:
    enum State : unsigned char { kUnread, kGathered, kTooLarge };

    // A name's key: its first eight bytes, zero-padded, so that names of up to seven bytes
    // (nearly all attribute names) compare in one step and the key costs no more than a read;
    // longer names compare the rest of their bytes after a matching key.
    static uint64_t KeyOf(const char* name) {
        if constexpr (std::endian::native == std::endian::little) {
            // Up to two overlapping loads of the name's own bytes instead of one step a byte.
            const size_t length = std::strlen(name);
            if (length >= 8) return Load<uint64_t>(name);
            if (length >= 4)
                return Load<uint32_t>(name) | uint64_t(Load<uint32_t>(name + length - 4))
                                                  << (8 * (length - 4));
            if (length >= 2)
                return Load<uint16_t>(name) | uint64_t(Load<uint16_t>(name + length - 2))
                                                  << (8 * (length - 2));
            return length ? static_cast<unsigned char>(name[0]) : 0;
        }
        uint64_t key = 0;
        for (int i = 0; i < 8 && name[i]; ++i)
            key |= uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
        return key;
    }
    template <class T>
    static T Load(const char* bytes) {
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // The key of a name of `length` bytes inside a list that ends at `dataEnd`.
    static uint64_t KeyOf(const char* name, size_t length, const char* dataEnd);

    bool GatherList(char* first, char* dataEnd);
    // The attribute after the one whose value starts at `value`, as Next answers.
    static char* NextAfterValue(char* value, char* dataEnd);

    State m_state = kUnread;
    int m_size = 0;
    int m_found = 0;  // the position Find answered last: where the next search usually starts
    char* m_first = nullptr;
    uint64_t m_keys[kCapacity];
    uint16_t m_offsets[kCapacity];
    uint16_t m_valueOffsets[kCapacity];
};

// The attribute names of one entered tag with a key of each, gathered on the first search by
// name: a search then compares keys and reads the bytes of a name only where its key matches,
// instead of walking the list and comparing every name.
#pragma once

#include <cstdint>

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
    bool Gather(char* first, char* dataEnd);
    // The first name equal to `name` in circular order from the one after `current` (from the
    // first when `current` is null), `current` itself compared last; null when none is.
    char* Find(const char* name, const char* current) const;

private:
    enum State : unsigned char { kUnread, kGathered, kTooLarge };

    // A name's key: its first eight bytes, zero-padded, so that names of up to seven bytes
    // (nearly all attribute names) compare in one step and the key costs no more than a read;
    // longer names compare the rest of their bytes after a matching key.
    static uint64_t KeyOf(const char* name);

    State m_state = kUnread;
    int m_size = 0;
    char* m_first = nullptr;
    uint64_t m_keys[kCapacity];
    uint16_t m_offsets[kCapacity];
};

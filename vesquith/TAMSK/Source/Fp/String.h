// UTF-8 text edited in place in a buffer that somebody else owns; it never allocates, never
// grows, and cuts every edit to the buffer. Positions and counts are characters, sizes bytes.
#pragma once

#include <climits>

class String {
public:
    String() : m_buffer(nullptr), m_capacity(0) {}
    String(char* buffer, unsigned capacity) : m_buffer(buffer), m_capacity(capacity) {}
    // A source over a constant text (the text's byte length as its capacity is enough).
    String(const char* text, unsigned capacity)
        : m_buffer(const_cast<char*>(text)), m_capacity(capacity) {}

    unsigned CountCharacters() const;
    unsigned CountBytes() const;

    String& SetTo(const char* text, int count = INT_MAX);
    String& SetTo(const String& other, int count = INT_MAX);
    String& SetTo(const unsigned short* utf16, int count = INT_MAX);
    String& Append(const char* text);
    String& Append(const String& other);
    String& Append(unsigned codePoint);
    String& AppendColour(int colour);
    String& Prepend(const char* text);
    String& Prepend(const String& other);
    String& Prepend(unsigned codePoint);
    String& Insert(const char* text, int pos);
    String& Insert(const String& other, int pos);
    String& Insert(unsigned codePoint, int pos);
    String& Insert(const char* text, int pos, int count);
    String& Insert(const String& other, int pos, int count);
    String& Insert(unsigned codePoint, int pos, int count);  // count copies of the character
    String& Remove(int pos, int count);
    String& Replace(const char* find, const char* repl, int start = 0,
                    unsigned maxCount = UINT_MAX);
    String& Replace(const String& find, const String& repl, int start = 0,
                    unsigned maxCount = UINT_MAX);
    String& Replace(unsigned find, unsigned repl, int start = 0, unsigned maxCount = UINT_MAX);
    String& Truncate(int count);

    int IndexOf(const char* text, int start = 0, int count = INT_MAX) const;
    int IndexOf(const String& other, int start = 0, int count = INT_MAX) const;
    int IndexOf(unsigned codePoint, int start = 0) const;
    int IndexOf(unsigned codePoint, int start, int count) const;  // 1 when found, else 0
    bool StartsWith(const char* text) const;
    bool StartsWith(const String& other) const { return StartsWith(other.m_buffer); }
    bool StartsWith(unsigned codePoint) const;
    bool EndsWith(const char* text) const;
    bool EndsWith(const String& other) const { return EndsWith(other.m_buffer); }
    bool EndsWith(unsigned codePoint) const;
    bool Equals(const char* text) const;
    bool Equals(const String& other) const { return Equals(other.m_buffer); }

    char* Begin() const { return m_buffer; }
    char* End() const;
    unsigned Advance(const void*& cursor) const;
    unsigned GetCapacity() const { return m_capacity; }

    static unsigned ReadAndInc(const unsigned char*& p);
    static unsigned ReadAndInc(const unsigned short*& p);
    static bool GetUtf8Character(const char* p, unsigned int& count);
    static bool IsValidUtf8(const char* p, unsigned int length);
    static void BuildUtf8ComparisonTable();
    static int GetCharacterValueFromUtf8ComparisonTable(const char* p);

    // {comparison value, the character's UTF-8 form (a one-byte character then 0)}.
    static unsigned char CharacterTable[124][3];

private:
    int ToPosition(int pos) const;
    // Byte offset of character `pos`, or -1 when the text ends first.
    int ByteOffsetOf(int pos) const;
    String& InsertPattern(int pos, const char* unit, unsigned unitLength, unsigned repeats);
    String& CopyCharacters(unsigned at, const char* text, int count);
    int IndexOfText(const char* text, int start, int count) const;

    char* m_buffer;
    unsigned m_capacity;
};

// Reads a run of decimal digits (by comparison value) before `end`; saturates at INT_MAX.
const char* ParseNumericValue(const char* p, const char* end, int& value);

// Case-, accent- and number-aware comparison: -1, 0 or 1; n = -1 compares whole strings.
int Utf8StrNCaseCmp(const char* a, const char* b, int n);

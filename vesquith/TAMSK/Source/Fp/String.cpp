// String: character-wise copies stop before a character that does not fit with its terminator;
// byte-wise edits (Prepend, Insert) cut at a byte.
#include "Fp/String.h"

#include <cstring>

#include "Fp/Utf8Tables.h"

// Edits, searches, validates and compares UTF-8 text, with the String methods working in m_buffer
// within m_capacity bytes. Callers give positions in characters; ToPosition and ByteOffsetOf turn
// them into byte offsets by walking the text with Decode. Copies and appends run through
// CopyDecoded and insertions through InsertPattern, which keep room for the terminator. Decode
// accepts loose input, while StrictCharacter follows a state table and serves the collating
// functions. BuildUtf8ComparisonTable has to run before accented letters can be collated, because
// their values come from CharacterTable.
unsigned char String::CharacterTable[124][3];

namespace {

using Bytes = const unsigned char*;

// The lenient decoder; `end` (or null) bounds it besides the terminator, which ends the text.
unsigned Decode(Bytes& p, Bytes end) {
    auto more = [&](Bytes q) { return !end || q < end; };
    if (!more(p)) return 0;
    const unsigned lead = *p;
    if (lead == 0) return 0;
    int length;
    unsigned cp;
    bool endsText = false;
    if (lead <= 0x7F) {
        ++p;
        return lead;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F;
    } else if (!(lead & 0x08)) {
        // Takes the leads 0xF0 to 0xF7, and also stray bytes from 0x80 to 0xBF whose bit 3 is
        // clear.
        length = 4, cp = lead & 0x07;
    } else {
        // The remaining leads use up three bytes and then report the end, so callers stop at them.
        length = 3, cp = 0, endsText = true;
    }
    for (int i = 1; i < length; ++i) {
        // Checked byte by byte, so a sequence cut off by the terminator or by end is not read
        // beyond it.
        if (!more(p + i) || p[i] == 0) {
            p += i;  // cut short: the text ends at the terminator
            return 0;
        }
        // The following bytes are masked but not checked to be continuation bytes; strict checking
        // is left to StrictCharacter and IsValidUtf8.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += length;
    return endsText ? 0 : cp;
}

// Writes one to four bytes without a terminator and returns their number. Example: 0x20AC is below
// 0x10000 and becomes E2 82 AC.
unsigned Encode(unsigned c, char* out) {
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

// The limits must stay equal to those in Encode: CopyDecoded checks the room with this length
// before Encode writes.
unsigned EncodedLength(unsigned c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// A code point as a text (code point 0 is the empty text).
struct Encoded {
    explicit Encoded(unsigned c) {
        unsigned n = c ? Encode(c, text) : 0;
        text[n] = '\0';
    }
    // Four bytes for the longest sequence and one for the terminator.
    char text[5];
};

unsigned CountTextCharacters(const char* text) {
    unsigned n = 0;
    Bytes p = reinterpret_cast<Bytes>(text);
    while (Decode(p, nullptr)) ++n;
    return n;
}

// Bytes taken by the first `count` characters of a text.
unsigned LeadingBytes(const char* text, int count) {
    Bytes p = reinterpret_cast<Bytes>(text);
    for (int i = 0; i < count; ++i) {
        Bytes before = p;
        if (!Decode(p, nullptr)) {
            // Decode may have moved p into a broken sequence; going back leaves those bytes out of
            // the count.
            p = before;
            break;
        }
    }
    return unsigned(p - reinterpret_cast<Bytes>(text));
}

// The strict machine over one character before `end`: its byte count, or 0 when malformed.
unsigned StrictCharacter(Bytes p, Bytes end) {
    unsigned state = Utf8Tables::kAccept, count = 0;
    do {
        if (end && p + count >= end) return 0;
        // The table has one row of 256 entries for each state, indexed by the next byte.
        state = Utf8Tables::kTransition[state * 256 + p[count]];
        ++count;
        if (state == Utf8Tables::kReject) return 0;
    } while (state != Utf8Tables::kAccept);
    return count;
}

}  // namespace

// ---- Counting and positions ----------------------------------------------------------------

unsigned String::CountBytes() const {
    if (!m_buffer) return 0;
    // The search is bounded by the capacity, so a buffer filled without a terminator counts as
    // m_capacity bytes.
    const void* zero = std::memchr(m_buffer, 0, m_capacity);
    return zero ? unsigned(static_cast<const char*>(zero) - m_buffer) : m_capacity;
}

// Counts up to the first 0 from Decode, so a broken sequence ends the count as the terminator
// does.
unsigned String::CountCharacters() const {
    if (!m_buffer) return 0;
    Bytes p = reinterpret_cast<Bytes>(m_buffer), end = p + m_capacity;
    unsigned n = 0;
    while (Decode(p, end)) ++n;
    return n;
}

// Negative positions count from the end: in "abc", -1 becomes 3 (behind the last character) and -2
// becomes 2. One too far back stays negative, which ByteOffsetOf rejects.
int String::ToPosition(int pos) const {
    return pos < 0 ? int(CountCharacters()) + pos + 1 : pos;
}

// The position equal to the character count is valid and gives the end of the text; one beyond it
// gives -1.
int String::ByteOffsetOf(int pos) const {
    if (!m_buffer || pos < 0) return -1;
    Bytes start = reinterpret_cast<Bytes>(m_buffer), p = start, end = start + m_capacity;
    for (int i = 0; i < pos; ++i)
        if (!Decode(p, end)) return -1;
    return int(p - start);
}

// Points at the terminator, or just behind the buffer when it holds none.
char* String::End() const {
    return m_buffer ? m_buffer + CountBytes() : nullptr;
}

unsigned String::Advance(const void*& cursor) const {
    Bytes p = static_cast<Bytes>(cursor), start = reinterpret_cast<Bytes>(m_buffer);
    // A cursor outside the buffer is moved to the end and reads as the end of the text.
    if (!m_buffer || p < start || p >= start + m_capacity) {
        cursor = End();
        return 0;
    }
    unsigned cp = Decode(p, start + m_capacity);
    cursor = p;
    return cp;
}

// ---- Character-wise copies -----------------------------------------------------------------

namespace {
// Copies characters from `next` (0 ends) to buffer + at while each fits with a terminator.
template <class Next>
void CopyDecoded(char* buffer, unsigned capacity, unsigned at, int count, Next next) {
    // With no byte left at this position not even a terminator can be written, so the buffer stays
    // untouched.
    if (capacity == 0 || at >= capacity) return;
    unsigned room = capacity - at;
    char* out = buffer + at;
    for (int copied = 0; copied < count; ++copied) {
        const unsigned cp = next();
        if (cp == 0) break;
        const unsigned length = EncodedLength(cp);
        // Equality also stops, because one byte is reserved for the terminator: with room 3 a
        // two-byte character fits, a three-byte one does not. Stopping here keeps characters
        // whole.
        if (length >= room) break;
        // Characters are encoded anew, so an overlong input form is stored in its shortest form.
        out += Encode(cp, out);
        room -= length;
    }
    *out = '\0';
}
}  // namespace

String& String::CopyCharacters(unsigned at, const char* text, int count) {
    Bytes p = reinterpret_cast<Bytes>(text ? text : "");
    CopyDecoded(m_buffer, m_capacity, at, count, [&p] { return Decode(p, nullptr); });
    return *this;
}

String& String::SetTo(const char* text, int count) {
    if (m_capacity == 0) return *this;
    // Cleared before the source is read, so text must not lie in this buffer.
    m_buffer[0] = '\0';
    return CopyCharacters(0, text, count);
}

String& String::SetTo(const String& other, int count) {
    return SetTo(other.m_buffer, count);
}

String& String::SetTo(const unsigned short* utf16, int count) {
    const unsigned short* p = utf16;
    // A null source reads as an immediate end and leaves an empty text.
    CopyDecoded(m_buffer, m_capacity, 0, count, [&p] { return p ? ReadAndInc(p) : 0u; });
    return *this;
}

String& String::Append(const char* text) {
    // Starts on the old terminator, which the first new character overwrites; the source must
    // therefore not be this same buffer.
    return CopyCharacters(CountBytes(), text, INT_MAX);
}
String& String::Append(const String& other) {
    return Append(other.m_buffer);
}
String& String::Append(unsigned codePoint) {
    // Code point 0 becomes the empty text and adds nothing.
    return Append(Encoded(codePoint).text);
}

String& String::AppendColour(int colour) {
    const unsigned length = CountBytes();
    // The first test keeps the unsigned subtraction from wrapping. The colour is written whole or
    // not at all, and needs seven free bytes.
    if (m_capacity <= length || m_capacity - length <= 6) return *this;
    char* out = m_buffer + length;
    out[0] = 0x01;
    // Lowest byte first: 0x04030201 is stored as 01 02 03 04 behind the marker byte.
    for (int i = 0; i < 4; ++i) out[1 + i] = char((unsigned(colour) >> (8 * i)) & 0xFF);
    out[5] = '\0';
    return *this;
}

// ---- Byte-wise edits -----------------------------------------------------------------------

String& String::Prepend(const char* text) {
    if (m_capacity == 0 || !text) return *this;
    // The last index is kept for the terminator, so this is the most text the buffer can hold.
    const unsigned limit = m_capacity - 1;
    unsigned length = CountBytes(), textLength = unsigned(std::strlen(text));
    if (length > limit) length = limit;
    // The new text fills the buffer alone, and nothing of the old text is kept.
    if (textLength >= limit) {
        std::memmove(m_buffer, text, limit);
        m_buffer[limit] = '\0';
        return *this;
    }
    // The end of the old text gives way: with capacity 8, "abc" before "world" has 3 + 5 >= 7, so
    // length becomes 4 and the result is "abcworl".
    if (textLength + length >= limit) length = limit - textLength;
    // The old text moves first, since the copy that follows overwrites its start; the ranges can
    // overlap, hence memmove.
    std::memmove(m_buffer + textLength, m_buffer, length);
    std::memcpy(m_buffer, text, textLength);
    m_buffer[textLength + length] = '\0';
    return *this;
}
String& String::Prepend(const String& other) {
    return Prepend(other.m_buffer);
}
String& String::Prepend(unsigned codePoint) {
    return Prepend(Encoded(codePoint).text);
}

// Inserts `repeats` copies of the unit before character `pos`, cut to the capacity.
String& String::InsertPattern(int pos, const char* unit, unsigned unitLength, unsigned repeats) {
    if (m_capacity == 0 || unitLength == 0 || repeats == 0) return *this;
    const int offset = ByteOffsetOf(ToPosition(pos));
    if (offset < 0) return *this;
    const unsigned limit = m_capacity - 1, at = unsigned(offset);
    if (at > limit) return *this;
    unsigned length = CountBytes();
    if (length > limit) length = limit;
    // More copies than the capacity holds cannot be kept anyway.
    if (repeats > m_capacity / unitLength + 1) repeats = m_capacity / unitLength + 1;
    const unsigned insertLength = unitLength * repeats;
    unsigned tail = length - at;
    unsigned copied;
    if (at + insertLength < limit) {
        // With capacity 10, "WXYZ" at 2 in "abcdef" gives 2 + 4 + 4 >= 9, so the tail shrinks to 3
        // and the result is "abWXYZcde".
        if (at + insertLength + tail >= limit) tail = limit - at - insertLength;
        std::memmove(m_buffer + at + insertLength, m_buffer + at, tail);
        copied = insertLength;
    } else {
        // The insertion reaches the limit by itself, so the old tail is dropped and the last copy
        // may be cut.
        tail = 0;
        copied = limit - at;
    }
    // The modulo starts the unit over for each repeat.
    for (unsigned i = 0; i < copied; ++i) m_buffer[at + i] = unit[i % unitLength];
    m_buffer[at + copied + tail] = '\0';
    return *this;
}

String& String::Insert(const char* text, int pos) {
    return text ? InsertPattern(pos, text, unsigned(std::strlen(text)), 1) : *this;
}
String& String::Insert(const String& other, int pos) {
    return Insert(other.m_buffer, pos);
}
String& String::Insert(unsigned codePoint, int pos) {
    return Insert(Encoded(codePoint).text, pos);
}
// Here count limits the characters taken from text.
String& String::Insert(const char* text, int pos, int count) {
    if (!text || count < 1) return *this;
    return InsertPattern(pos, text, LeadingBytes(text, count), 1);
}
String& String::Insert(const String& other, int pos, int count) {
    return Insert(other.m_buffer, pos, count);
}
// Here count is the number of copies of the code point.
String& String::Insert(unsigned codePoint, int pos, int count) {
    if (count < 1 || codePoint == 0) return *this;
    Encoded unit(codePoint);
    return InsertPattern(pos, unit.text, unsigned(std::strlen(unit.text)), unsigned(count));
}

String& String::Remove(int pos, int count) {
    const int offset = ByteOffsetOf(ToPosition(pos));
    if (offset < 0 || count < 1) return *this;
    Bytes start = reinterpret_cast<Bytes>(m_buffer), p = start + offset, end = start + m_capacity;
    for (int i = 0; i < count; ++i) {
        // Fewer than count characters remain, so everything from the position on is dropped.
        if (!Decode(p, end)) {
            m_buffer[offset] = '\0';
            return *this;
        }
    }
    const unsigned from = unsigned(p - start), length = CountBytes();
    // The rest closes the gap: removing 2 characters at 1 from "abcdef" has offset 1 and from 3,
    // moves 3 bytes and leaves "adef".
    std::memmove(m_buffer + offset, m_buffer + from, length - from);
    m_buffer[offset + (length - from)] = '\0';
    return *this;
}

String& String::Truncate(int count) {
    if (!m_buffer || m_capacity == 0) return *this;
    if (count < 1) {
        m_buffer[0] = '\0';
        return *this;
    }
    const int offset = ByteOffsetOf(count);
    // A count beyond the text gives offset -1 and changes nothing; the second test covers a full
    // buffer without a terminator, where the offset can equal the capacity.
    if (offset >= 0 && unsigned(offset) < m_capacity) m_buffer[offset] = '\0';
    return *this;
}

String& String::Replace(const char* find, const char* repl, int start, unsigned maxCount) {
    if (!find || !*find) return *this;
    // Remove and the next start position work in characters, so both lengths are counted that way
    // and not in bytes.
    const int findLength = int(CountTextCharacters(find));
    const int replLength = int(CountTextCharacters(repl ? repl : ""));
    for (unsigned done = 0; done < maxCount; ++done) {
        const int index = IndexOfText(find, start, INT_MAX);
        if (index < 0) break;
        Remove(index, findLength);
        // A null repl only removes the matches.
        if (repl) Insert(repl, index);
        // The search goes on behind the replacement, so replacing "a" by "aa" does not match its
        // own output and ends.
        start = index + replLength;
    }
    return *this;
}
String& String::Replace(const String& find, const String& repl, int start, unsigned maxCount) {
    return Replace(find.m_buffer, repl.m_buffer, start, maxCount);
}
// A find of 0 becomes the empty text and changes nothing; a repl of 0 deletes the matches.
String& String::Replace(unsigned find, unsigned repl, int start, unsigned maxCount) {
    return Replace(Encoded(find).text, Encoded(repl).text, start, maxCount);
}

// ---- Searches and comparisons --------------------------------------------------------------

int String::IndexOfText(const char* text, int start, int count) const {
    if (!m_buffer) return -1;
    // These cases hand start back as given, before a negative value is converted.
    if (!text || count == 0) return start;
    if (!*text) return -1;
    start = ToPosition(start);
    const int offset = ByteOffsetOf(start);
    if (offset < 0) return -1;
    Bytes end = reinterpret_cast<Bytes>(m_buffer) + m_capacity;
    Bytes p = reinterpret_cast<Bytes>(m_buffer) + offset;
    Bytes pattern = reinterpret_cast<Bytes>(text);
    const unsigned first = Decode(pattern, nullptr);
    for (int index = start, remaining = count; remaining > 0; ++index, --remaining) {
        const unsigned c = Decode(p, end);
        if (c == 0) return -1;
        if (c != first) continue;
        // The comparison runs on copies, so after a mismatch the outer loop goes on right behind
        // the first character.
        Bytes q = p, x = pattern;
        int used = 1;
        for (;;) {
            const unsigned want = Decode(x, nullptr);
            if (want == 0) return index;
            // used counts the matched characters including the first; exceeding remaining means
            // the match would leave the searched range.
            if (++used > remaining || Decode(q, end) != want) break;
        }
    }
    return -1;
}

int String::IndexOf(const char* text, int start, int count) const {
    return IndexOfText(text, start, count);
}
int String::IndexOf(const String& other, int start, int count) const {
    return IndexOfText(other.m_buffer, start, count);
}
int String::IndexOf(unsigned codePoint, int start) const {
    return IndexOfText(Encoded(codePoint).text, start, INT_MAX);
}
// Answers 1 for found and 0 for not found, unlike the other overloads, which return the position.
int String::IndexOf(unsigned codePoint, int start, int count) const {
    return IndexOfText(Encoded(codePoint).text, start, count) >= 0 ? 1 : 0;
}

bool String::StartsWith(const char* text) const {
    if (!text || !*text) return true;
    const size_t length = std::strlen(text);
    // The length test comes first so that memcmp stays inside the text.
    return m_buffer && CountBytes() >= length && std::memcmp(m_buffer, text, length) == 0;
}
bool String::StartsWith(unsigned codePoint) const {
    return StartsWith(Encoded(codePoint).text);
}

bool String::EndsWith(const char* text) const {
    if (!text || !*text) return true;
    const unsigned textCharacters = CountTextCharacters(text), characters = CountCharacters();
    // Keeps the unsigned difference below from wrapping.
    if (textCharacters > characters) return false;
    Bytes p = reinterpret_cast<Bytes>(m_buffer) + ByteOffsetOf(int(characters - textCharacters));
    Bytes end = reinterpret_cast<Bytes>(m_buffer) + m_capacity;
    Bytes x = reinterpret_cast<Bytes>(text);
    for (;;) {
        const unsigned want = Decode(x, nullptr);
        // Starting as many characters from the end as text has, reaching the end of text means the
        // whole suffix matched.
        if (want == 0) return true;
        if (Decode(p, end) != want) return false;
    }
}
bool String::EndsWith(unsigned codePoint) const {
    return EndsWith(Encoded(codePoint).text);
}

// Compares code point by code point; a null on either side counts as the empty text.
bool String::Equals(const char* text) const {
    Bytes p = reinterpret_cast<Bytes>(m_buffer ? m_buffer : "");
    Bytes end = m_buffer ? p + m_capacity : nullptr;
    Bytes x = reinterpret_cast<Bytes>(text ? text : "");
    for (;;) {
        const unsigned a = Decode(p, end), b = Decode(x, nullptr);
        if (a != b) return false;
        if (a == 0) return true;
    }
}

// ---- Decoding, validation, collation -------------------------------------------------------

unsigned String::ReadAndInc(const unsigned char*& p) {
    return Decode(p, nullptr);
}

unsigned String::ReadAndInc(const unsigned short*& p) {
    const unsigned unit = *p;
    // The cursor stays on the terminator, so repeated calls keep returning 0.
    if (unit == 0) return 0;
    ++p;
    // Looking at the next unit is possible because this one was not the terminator. An unpaired
    // surrogate is returned as it is.
    if ((unit & 0xFC00) == 0xD800 && (*p & 0xFC00) == 0xDC00) {
        const unsigned low = *p++;
        // Example: D83D DE00 gives 0x10000 + ((0x3D << 10) | 0x200) = 0x1F600.
        return 0x10000 + (((unit & 0x3FF) << 10) | (low & 0x3FF));
    }
    return unit;
}

// Adds the bytes to count without resetting it, so the caller sets its start value. On a false
// result count still includes the bytes accepted before the bad one.
bool String::GetUtf8Character(const char* p, unsigned int& count) {
    unsigned state = Utf8Tables::kAccept;
    Bytes b = reinterpret_cast<Bytes>(p);
    do {
        state = Utf8Tables::kTransition[state * 256 + *b++];
        if (state == Utf8Tables::kReject) return false;
        ++count;
    } while (state != Utf8Tables::kAccept);
    return true;
}

// The same language as the state machine, decided per sequence from its lead byte: the
// allowed range of the second byte excludes overlong forms, surrogates and code points past
// U+10FFFF.
bool String::IsValidUtf8(const char* text, unsigned int length) {
    Bytes p = reinterpret_cast<Bytes>(text), end = p + length;
    auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            while (end - p >= 8) {  // a run of ASCII passes eight bytes at a time
                uint64_t word;
                std::memcpy(&word, p, 8);
                // A high bit marks a byte outside ASCII; the outer loop then takes this block
                // sequence by sequence.
                if (word & 0x8080808080808080ull) break;
                p += 8;
            }
            continue;
        }
        // Covers continuation bytes in lead position and the leads C0 and C1, which could only
        // form overlong sequences.
        if (c < 0xC2) return false;
        if (c < 0xE0) {
            if (end - p < 2 || !continuation(p[1])) return false;
            p += 2;
            continue;
        }
        if (c < 0xF0) {
            if (end - p < 3) return false;
            uint16_t tail;  // both continuation bytes at once
            std::memcpy(&tail, p + 1, 2);
            // Both mask bytes are the same, so the test works in either byte order.
            if ((tail & 0xC0C0) != 0x8080 || (c == 0xE0 && p[1] < 0xA0) ||
                (c == 0xED && p[1] > 0x9F))
                return false;
            p += 3;
            continue;
        }
        if (c > 0xF4 || end - p < 4) return false;
        // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF, the two ends of the four-byte range.
        const unsigned char low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        if (p[1] < low || p[1] > high || !continuation(p[2]) || !continuation(p[3])) return false;
        p += 4;
    }
    return true;
}

void String::BuildUtf8ComparisonTable() {
    static const char* const characters =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static const char likeA[] = "ÀÁÂÃÄÅÆàáâãäåæ";
    static const char likeE[] = "ÈÉÊËèéêë";
    static const char likeI[] = "ÌÍÎÏìíîï";
    static const char likeO[] = "ÒÓÔÕÖØòóôõöø";
    static const char likeU[] = "ÙÚÛÜùúûü";
    static const char specials[] = "ÇçÐðÑñÞþÝýÿß";
    static const char specialValues[] = "CCDDNNTTYYYS";
    int entry = 0;
    for (int i = 0; i < 62; ++i, ++entry) {
        const char c = characters[i];
        // Column 0 holds the collation value, with lower case folded to upper; columns 1 and 2
        // hold the character's bytes.
        CharacterTable[entry][0] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        CharacterTable[entry][1] = static_cast<unsigned char>(c);
        CharacterTable[entry][2] = 0;
    }
    auto addTwoByte = [&entry](const char* list, size_t bytes, char value) {
        // Steps by two, so each listed character must be encoded in exactly two bytes.
        for (size_t i = 0; i + 1 < bytes; i += 2, ++entry) {
            CharacterTable[entry][0] = static_cast<unsigned char>(value);
            CharacterTable[entry][1] = static_cast<unsigned char>(list[i]);
            CharacterTable[entry][2] = static_cast<unsigned char>(list[i + 1]);
        }
    };
    addTwoByte(likeA, sizeof likeA - 1, 'A');
    addTwoByte(likeE, sizeof likeE - 1, 'E');
    addTwoByte(likeI, sizeof likeI - 1, 'I');
    addTwoByte(likeO, sizeof likeO - 1, 'O');
    addTwoByte(likeU, sizeof likeU - 1, 'U');
    // A size of 3 makes the loop run once, giving each letter its own value. With these the table
    // reaches 62 + 50 + 12 = 124 entries, its declared size.
    for (int i = 0; i < 12; ++i) addTwoByte(specials + 2 * i, 3, specialValues[i]);
}

int String::GetCharacterValueFromUtf8ComparisonTable(const char* p) {
    // As a signed value a byte from 0x80 up is negative and falls through both ASCII ranges.
    const signed char b = static_cast<signed char>(p[0]);
    if (b >= 'a' && b <= 'z') return b - 32;
    if (b >= 0x21 && b <= 0x7E) return b;
    if (b == static_cast<signed char>(0xC3)) {
        // The first 62 entries are the ASCII ones, already answered above.
        for (int i = 62; i < 124; ++i)
            if (CharacterTable[i][1] == static_cast<unsigned char>(p[0]) &&
                CharacterTable[i][2] == static_cast<unsigned char>(p[1]))
                return CharacterTable[i][0];
    }
    // Spaces, control characters and letters outside the table share the value 0 and so collate as
    // equal.
    return 0;
}

// Reads a run of digits and returns the position behind it; without a digit, value is 0 and p
// comes back unchanged.
const char* ParseNumericValue(const char* p, const char* end, int& value) {
    value = 0;
    while (p < end) {
        const unsigned length =
            StrictCharacter(reinterpret_cast<Bytes>(p), reinterpret_cast<Bytes>(end));
        if (length == 0) break;
        const int c = String::GetCharacterValueFromUtf8ComparisonTable(p);
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // Tested before multiplying to avoid overflow: 214748364 followed by 7 still fits as
        // INT_MAX, while a following 8 saturates, and further digits stay there.
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
        p += length;
    }
    return p;
}

// Orders by collation value, with digit runs compared as numbers: "img2" comes before "img10"
// because 2 < 10, and "007" equals "7". n is a length in bytes for both texts, -1 takes each up to
// its terminator, and other negative values count as 0.
int Utf8StrNCaseCmp(const char* a, const char* b, int n) {
    const size_t lengthA = n == -1 ? std::strlen(a) : size_t(n < 0 ? 0 : n);
    const size_t lengthB = n == -1 ? std::strlen(b) : size_t(n < 0 ? 0 : n);
    if (lengthA == 0 && lengthB != 0) return -1;
    if (lengthA != 0 && lengthB == 0) return 1;
    const char *endA = a + lengthA, *endB = b + lengthB;
    while (a < endA && b < endB) {
        const unsigned countA =
            StrictCharacter(reinterpret_cast<Bytes>(a), reinterpret_cast<Bytes>(endA));
        const unsigned countB =
            StrictCharacter(reinterpret_cast<Bytes>(b), reinterpret_cast<Bytes>(endB));
        // A malformed character ends the comparison as equal.
        if (countA == 0 || countB == 0) return 0;
        int va = String::GetCharacterValueFromUtf8ComparisonTable(a);
        int vb = String::GetCharacterValueFromUtf8ComparisonTable(b);
        if (va >= '0' && va <= '9' && vb >= '0' && vb <= '9') {
            // Both sides move past their whole digit runs, which may differ in length.
            a = ParseNumericValue(a, endA, va);
            b = ParseNumericValue(b, endB, vb);
        } else {
            a += countA;
            b += countB;
        }
        if (va != vb) return va < vb ? -1 : 1;
    }
    // Reached when either text runs out, so "ab" and "abc" compare as equal.
    return 0;
}

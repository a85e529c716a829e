// UTF-8 String: edits at capacity edges, searches, validation and collation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Fp/String.h"

namespace {

// A String over its own buffer of a given capacity, filled with guard bytes behind it.
struct Text {
    // The String is built over the buffer before the body fills it, so the start text is seen only
    // because the String reads the buffer on each use. Copying at most capacity - 1 characters
    // leaves the last byte within capacity as the terminator. The capacity must stay below 64 so
    // that a guard byte remains.
    Text(const char* start, unsigned capacity) : string(bytes, capacity) {
        std::memset(bytes, '#', sizeof bytes);
        std::memset(bytes, 0, capacity);
        if (capacity) std::strncpy(bytes, start, capacity - 1);
    }
    std::string str() const { return bytes; }
    // Looks at the first byte behind the capacity, the one that a terminator written one place too
    // far would overwrite.
    bool GuardIntact(unsigned capacity) const { return bytes[capacity] == '#'; }
    char bytes[64];
    String string;
};

// "a" plus a two-byte character needs 4 bytes with the terminator, so capacity 3 keeps only "a".
// In the same way "ab" in 6 bytes takes one of the two accented characters, since both would need
// 7. A count of 0 empties the text instead of leaving it as it was.
TEST(StringTest, CharacterCopiesNeverCutACharacter) {
    struct Row {
        const char* start;
        unsigned capacity;
        const char* source;
        bool append;
        int count;
        const char* result;
    } rows[] = {
        {"", 3, "abc", false, INT_MAX, "ab"},
        {"", 4, "abc", false, INT_MAX, "abc"},
        {"", 3, "a\xC3\xA9", false, INT_MAX, "a"},
        {"xyz", 8, "abc", false, 0, ""},
        {"xyz", 8, "abc", false, 2, "ab"},
        {"abc", 4, "d", true, INT_MAX, "abc"},
        {"ab", 6, "\xC3\xA9\xC3\xA9", true, INT_MAX, "ab\xC3\xA9"},
        {"ab", 8, "cd", true, INT_MAX, "abcd"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.start) + " <- " + row.source);
        Text t(row.start, row.capacity);
        if (row.append)
            t.string.Append(row.source);
        else
            t.string.SetTo(row.source, row.count);
        EXPECT_EQ(t.str(), row.result);
        EXPECT_TRUE(t.GuardIntact(row.capacity));
    }
    // The edits return the String, so they can be chained. A default String has no buffer to write
    // to, and each call must notice that by itself.
    String none;
    none.SetTo("abc").Append("d").Prepend("e").Insert("f", 0);  // capacity 0: untouched
    EXPECT_EQ(none.CountBytes(), 0u);
}

TEST(StringTest, Utf16AndCodePointOperands) {
    Text t("", 16);
    // The surrogate pair joins to the single code point 0x1F600, which takes four bytes in UTF-8.
    // Encoding each half alone would give two invalid three-byte sequences.
    const unsigned short pair[] = {0xD83D, 0xDE00, 'a', 0};
    t.string.SetTo(pair);
    // The literal is split because a hex escape takes all hex digits that follow: "\x80a" would be
    // read as one oversized escape.
    EXPECT_EQ(t.str(),
              "\xF0\x9F\x98\x80"
              "a");
    t.string.Append(0xE9u).Prepend(0x41u);
    EXPECT_EQ(t.str(),
              "A\xF0\x9F\x98\x80"
              "a\xC3\xA9");
    // Counts and indexes are in characters, not bytes. The text has 8 bytes but 4 characters, and
    // the last one has index 3 although it starts at byte 6.
    EXPECT_EQ(t.string.CountCharacters(), 4u);
    EXPECT_EQ(t.string.IndexOf(0xE9u), 3);
    EXPECT_EQ(t.string.IndexOf(0xE9u, 0, 3), 0);  // the three-argument form answers found or not
    EXPECT_EQ(t.string.IndexOf(0xE9u, 0, 4), 1);
}

// The escape is the byte 0x01 and the four colour bytes, lowest first, so 0x11223344 is stored as
// 44 33 22 11. With 9 characters in 16 bytes, 7 are free and it fits; with 10, only 6 are free and
// nothing at all is written. A partial escape would make later text look like colour bytes.
TEST(StringTest, ColourEscapeNeedsSevenBytesOfRoom) {
    Text fits("123456789", 16), full("1234567890", 16);
    fits.string.AppendColour(0x11223344);
    // Six bytes are compared: the five of the escape and the terminator behind them.
    EXPECT_EQ(std::memcmp(fits.bytes + 9, "\x01\x44\x33\x22\x11", 6), 0);
    full.string.AppendColour(0x11223344);
    EXPECT_EQ(full.str(), "1234567890");
}

TEST(StringTest, ByteEditsAtCapacityEdges) {
    enum Op { kPrepend, kInsert, kInsertCount, kRemove, kTruncate };
    // Positions and counts are in characters: removing one at 1 from "a\xC3\xA9z" takes both bytes
    // of the accented letter. Negative positions count back from the end of the text, where -1 is
    // the end itself, so inserting at -1 appends and removing at -2 takes the last character.
    // Inserting past the end changes nothing. When the buffer is full the tail is lost, not the
    // new text: "XY" at 1 in "abcdef" with capacity 8 gives "aXYbcde".
    struct Row {
        Op op;
        const char* start;
        unsigned capacity;
        const char* x;
        int pos, count;
        const char* result;
    } rows[] = {
        {kPrepend, "abcdef", 8, "xyz", 0, 0, "xyzabcd"},
        {kPrepend, "abc", 4, "wxyz", 0, 0, "wxy"},
        {kPrepend, "ab", 8, "x", 0, 0, "xab"},
        {kInsert, "abc", 8, "XY", 1, 0, "aXYbc"},
        {kInsert, "abc", 8, "XY", -1, 0, "abcXY"},
        {kInsert, "abc", 8, "XY", 5, 0, "abc"},
        {kInsert, "abc", 8, "XY", 3, 0, "abcXY"},
        {kInsert, "abcdef", 8, "XY", 1, 0, "aXYbcde"},
        {kInsert, "abc", 4, "XY", 1, 0, "aXY"},
        {kInsertCount, "abc", 8, "XYZ", 1, 2, "aXYbc"},
        {kInsertCount, "abc", 8, "XYZ", 1, 0, "abc"},
        {kRemove, "abcd", 8, "", 1, 10, "a"},
        {kRemove, "abcd", 8, "", -2, 1, "abc"},
        {kRemove, "abcd", 8, "", 4, 1, "abcd"},
        {kRemove, "a\xC3\xA9z", 8, "", 1, 1, "az"},
        {kTruncate,
         "a\xC3\xA9"
         "b",
         8, "", 0, 2, "a\xC3\xA9"},
        {kTruncate, "abc", 8, "", 0, 0, ""},
        {kTruncate, "abc", 8, "", 0, 5, "abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.start) + " op " + std::to_string(row.op) + " " + row.x);
        Text t(row.start, row.capacity);
        switch (row.op) {
            case kPrepend:
                t.string.Prepend(row.x);
                break;
            case kInsert:
                t.string.Insert(row.x, row.pos);
                break;
            case kInsertCount:
                // Here the count limits how much of the operand is inserted: 2 of "XYZ" gives
                // "XY", and 0 inserts nothing.
                t.string.Insert(row.x, row.pos, row.count);
                break;
            case kRemove:
                t.string.Remove(row.pos, row.count);
                break;
            case kTruncate:
                t.string.Truncate(row.count);
                break;
        }
        EXPECT_EQ(t.str(), row.result);
        EXPECT_TRUE(t.GuardIntact(row.capacity));
    }
}

// 1 << 30 copies of three bytes are about 3.2 billion bytes, more than an int can hold, so the
// number of copies has to be limited before the sizes are multiplied. Capacity 8 leaves 7 bytes of
// text: "a" and two copies, with the "b" pushed out.
TEST(StringTest, InsertOfManyCopiesIsCappedAtTheCapacity) {
    Text t("ab", 8);
    t.string.Insert(0x263Au, 1, 1 << 30);             // a three-byte character
    EXPECT_EQ(t.str(), "a\xE2\x98\xBA\xE2\x98\xBA");  // seven bytes, cut at a byte
    EXPECT_TRUE(t.GuardIntact(8));
    Text u("ab", 16);
    u.string.Insert('x', 1, 3);
    EXPECT_EQ(u.str(), "axxxb");
}

TEST(StringTest, SearchesAndReplacement) {
    // A match must lie wholly inside the window of count characters: "bc" is not found in the
    // first 2 of "abc". Indexes are counted from the start of the text, not of the window, so "ab"
    // searched from 1 in "abab" is found at 2. Empty search text is not found. The last row has
    // count 0 and gets its own start, 3, as the answer.
    struct Row {
        const char* text;
        const char* find;
        int start, count, index;
    } rows[] = {
        {"abac", "ac", 0, INT_MAX, 2}, {"axay", "ab", 0, INT_MAX, -1},
        {"abc", "", 0, INT_MAX, -1},   {"ab", "b", 0, 1, -1},
        {"ab", "b", 0, 2, 1},          {"abab", "ab", 1, INT_MAX, 2},
        {"ab", "b", 5, INT_MAX, -1},   {"abc", "bc", 0, 2, -1},
        {"ab", "a", 3, 0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.find);
        // The capacity is the text plus its terminator, with nothing to spare.
        String s(row.text, unsigned(std::strlen(row.text)) + 1);
        EXPECT_EQ(s.IndexOf(row.find, row.start, row.count), row.index);
    }
    Text t("%d%d", 16);
    t.string.Replace("%d", "5");
    EXPECT_EQ(t.str(), "55");
    // The search goes on behind the inserted text. If it looked at the replacement again, "a" to
    // "aa" would keep matching until the buffer was full.
    Text u("a", 16);
    u.string.Replace("a", "aa");
    EXPECT_EQ(u.str(), "aa");
    Text v("a-a-a", 16);
    // Starting at 1 with a limit of one, the "a" at 0 is skipped, the one at 2 is replaced and the
    // last one stays. A limit of 0, as in the next call, changes nothing.
    v.string.Replace("a", "bc", 1, 1);
    EXPECT_EQ(v.str(), "a-bc-a");
    v.string.Replace('-', '+', 0, 0);
    EXPECT_EQ(v.str(), "a-bc-a");
}

// Empty text is a prefix and a suffix of any row here but equals only empty text. In the "abab"
// row the suffix also occurs at the start, so EndsWith must not settle for the first match.
TEST(StringTest, PrefixSuffixAndEquality) {
    struct Row {
        const char* text;
        const char* x;
        bool starts, ends, equals;
    } rows[] = {
        {"xab", "ab", false, true, false}, {"abab", "ab", true, true, false},
        {"abx", "ab", true, false, false}, {"axb", "ab", false, false, false},
        {"", "", true, true, true},        {"", "a", false, false, false},
        {"ab", "", true, true, false},     {"\xC3\xA9", "\xC3\xA9", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.x);
        String s(row.text, unsigned(std::strlen(row.text)) + 1);
        EXPECT_EQ(s.StartsWith(row.x), row.starts);
        EXPECT_EQ(s.EndsWith(row.x), row.ends);
        EXPECT_EQ(s.Equals(row.x), row.equals);
    }
    // A String without a buffer behaves as empty text, so none of these calls may read through its
    // pointer.
    String none;
    EXPECT_TRUE(none.Equals(""));
    EXPECT_TRUE(none.EndsWith(""));
    EXPECT_FALSE(none.StartsWith("a"));
    EXPECT_EQ(none.IndexOf("a"), -1);
}

// The cursor moves by whole characters, here 1, 2 and 3 bytes, and each call answers the code
// point it passed. The answer 0 marks the end.
TEST(StringTest, AdvanceWalksTheTextAndStopsOutsideTheBuffer) {
    const char text[] = "a\xC3\xA9\xE2\x82\xAC";
    String s(text, sizeof text);
    const void* cursor = s.Begin();
    EXPECT_EQ(s.Advance(cursor), 'a');
    EXPECT_EQ(s.Advance(cursor), 0xE9u);
    EXPECT_EQ(s.Advance(cursor), 0x20ACu);
    EXPECT_EQ(s.Advance(cursor), 0u);
    // A cursor that does not point into the buffer is not read. It is set to End, so a loop that
    // runs until 0 or until End stops in either case.
    static const char elsewhere[4] = "xyz";
    const void* outside = elsewhere;
    EXPECT_EQ(s.Advance(outside), 0u);
    EXPECT_EQ(outside, s.End());
    const unsigned char cut[] = {0xE2, 0x82, 0};  // cut short by the terminator
    const unsigned char* p = cut;
    EXPECT_EQ(String::ReadAndInc(p), 0u);
    // The cursor stops on the terminator, not behind it, so the next read still sees the end of
    // the text.
    EXPECT_EQ(p, cut + 2);
}

// The rejected rows are an overlong zero, an encoded surrogate, a code point above 0x10FFFF, a
// sequence cut short, and a stray continuation byte. In "12345678\xFF" the bad byte comes right
// after eight plain ones, where a check that takes eight bytes at a time would hand over to the
// next step. The length is passed in, so a zero byte inside the text is valid; std::string holds
// the rows for that reason.
TEST(StringTest, ValidatorAcceptsExactlyWellFormedSequences) {
    struct Row {
        std::string bytes;
        bool valid;
    } rows[] = {
        {"", true},
        {"plain ascii text that is longer than eight bytes", true},
        {"\xC0\x80", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xF0\x9F\x98\x80", true},
        {"\xE2\x82", false},
        {std::string("a\0b", 3), true},
        {"\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", true},
        {"12345678\xFF", false},
        {"\x80", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(String::IsValidUtf8(row.bytes.data(), unsigned(row.bytes.size())), row.valid);
    }
    unsigned count = 0;
    EXPECT_TRUE(String::GetUtf8Character("\xE2\x82\xAC", count));
    EXPECT_EQ(count, 3u);
    // Empty text is accepted with a count of 4, so the count must not be used to step through a
    // text without checking for its end first.
    EXPECT_TRUE(String::GetUtf8Character("", count));
    EXPECT_EQ(count, 4u);
    EXPECT_FALSE(String::GetUtf8Character("\xC0\x80", count));
}

// Digit runs compare as numbers, so "file9" comes before "file10" although '9' is above '1' as a
// byte. Without a limit (-1) the comparison still ends with the shorter text, making "abc" equal
// to "abcd", but an empty text sorts before a filled one. Since equal here does not mean
// identical, the result 0 is no proof that two names match. The two long numbers differ only in
// the last digit and come out equal because both exceed an int.
TEST(StringTest, CollationFoldsCaseAndAccentsAndComparesNumbers) {
    String::BuildUtf8ComparisonTable();
    struct Row {
        const char* a;
        const char* b;
        int n, result;
    } rows[] = {
        {"file9", "file10", -1, -1},
        {"\xC3\x89mile", "emile", -1, 0},
        {"abc", "abcd", -1, 0},
        {"", "a", -1, -1},
        {"a", "", -1, 1},
        {"a b", "a-b", -1, -1},
        {"B", "a", -1, 1},
        {"\xC3\x9F", "s", -1, 0},
        {"x\xC3\x97", "x\xC3\xB7", -1, 0},
        {"abc\xFF", "abd", -1, -1},
        {"ab\xFF", "ab\xFE", -1, 0},
        {"abcX", "abcY", 3, 0},
        {"99999999999999999999", "99999999999999999998", -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ(Utf8StrNCaseCmp(row.a, row.b, row.n), row.result);
    }
    EXPECT_EQ(String::CharacterTable[62][0], 'A');
    EXPECT_EQ(String::CharacterTable[123][0], 'S');
    int value;
    const char digits[] = "12345678901234567890x";
    // The answer points behind the last digit, here at the "x" after 20 digits, even though the
    // value had reached INT_MAX long before. Stopping at the overflow would leave the remaining
    // digits to be compared as text.
    EXPECT_EQ(ParseNumericValue(digits, digits + sizeof digits - 1, value), digits + 20);
    EXPECT_EQ(value, INT_MAX);
}

}  // namespace

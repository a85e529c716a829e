// Messagers (filtering, routes, lock release), the # formatter and criteria matching.
#include <gtest/gtest.h>

#include <cstring>

#include "memory/memory_formatter.h"
#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;

// An object whose lock calls are counted, to see the messager release it around callbacks.
class CountingObject : public MemoryBaseVirtual {
public:
    bool Lock() override {
        ++locks;
        return true;
    }
    bool Unlock() override {
        ++unlocks;
        return true;
    }
    int locks = 0;
    int unlocks = 0;
};

using MemoryMessagesTest = MemoryLibraryTest;

TEST_F(MemoryMessagesTest, DispatchPassesSeveritiesByLevel) {
    struct Row {
        unsigned level;
        MemorySeverity severity;
        bool passes;
    };
    const Row rows[] = {
        {0x1000, 0, false}, {0x1000, 1, false}, {0x1000, 2, true}, {0x1000, 3, true},
        {0x2000, 0, false}, {0x2000, 1, true},  {0x2000, 2, true}, {0x4000, 0, true},
        {0x4000, 1, true},  {0x0, 2, false},    {0x0, 3, true},    {0x8000 | 0x1000, 1, false},
    };
    CountingObject owner;
    owner.SetMemoryErrorCallback(Recorder::Callback);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << row.level << " severity " << row.severity);
        Recorder::Reset();
        Recorder::DefaultAnswer() = 2;
        MemoryMessager messager;
        messager.m_level = row.level;
        messager.m_owner = &owner;
        const MemoryErrorResponse answer =
            messager.DispatchFormattedMessage(row.severity, "text %d", 5);
        EXPECT_EQ(Recorder::Messages().size(), row.passes ? 1u : 0u);
        EXPECT_EQ(answer, row.passes ? 2 : 0);
        if (row.passes) {
            EXPECT_EQ(Recorder::Messages()[0].text, "text 5");
        }
    }
}

TEST_F(MemoryMessagesTest, DeliveryRoutes) {
    // Route 1: the callback with an owner; route 2: the default object; route 3: the output.
    CountingObject reporter;
    reporter.SetMemoryErrorCallback(Recorder::Callback);
    ASSERT_EQ(g_pDefaultErrorReportingObject, &reporter);
    CountingObject other;

    MemoryMessagerLight own;
    own.m_callback = Recorder::Callback;
    own.m_owner = &other;
    own.MemoryError(2, 5, g_emptyMemoryInformation, 3, "own");

    MemoryMessagerLight viaDefault;
    viaDefault.m_owner = &other;
    viaDefault.MemoryError(2, 6, g_emptyMemoryInformation, 0, "via default");

    ASSERT_EQ(Recorder::Messages().size(), 2u);
    EXPECT_EQ(Recorder::Messages()[0].text, "own");
    EXPECT_EQ(Recorder::Messages()[0].attempt, 3);
    EXPECT_EQ(Recorder::Messages()[1].text, "via default");
    EXPECT_EQ(Recorder::Messages()[1].reason, 6u);

    // A callback without an owner is not called; the text goes to the output with a newline.
    MemoryMessagerLight ownerless;
    ownerless.m_callback = Recorder::Callback;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ownerless.MemoryError(2, 1, g_emptyMemoryInformation, 0, "printed"), 0);
    ownerless.MemoryError(2, 1, g_emptyMemoryInformation, 0, "");
    ownerless.MemoryError(2, 1, g_emptyMemoryInformation, 0, "line\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "printed\n\nline\n");
    EXPECT_EQ(Recorder::Messages().size(), 2u);

    // The default object does not report to itself: its own messages are printed.
    MemoryMessagerLight selfOwned;
    selfOwned.m_owner = &reporter;
    reporter.SetMemoryErrorCallback(nullptr);
    ::testing::internal::CaptureStdout();
    selfOwned.MemoryError(2, 1, g_emptyMemoryInformation, 0, "self");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "self\n");
}

TEST_F(MemoryMessagesTest, OwnerWithFlag0x10IsUnlockedAroundTheCallbackAndRelocked) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release);
        CountingObject owner;
        owner.SetMemoryErrorCallback(Recorder::Callback);
        owner.SetFlag(kMemoryPoolReleaseLockForCallback, release);
        owner.FormattedMessage(2, "x");
        EXPECT_EQ(owner.unlocks, release ? 1 : 0);
        EXPECT_EQ(owner.locks, release ? 1 : 0);
    }
}

TEST_F(MemoryMessagesTest, LightMessagerPassesTheFormatUnformatted) {
    CountingObject owner;
    owner.SetMemoryErrorCallback(Recorder::Callback);
    MemoryMessagerLight light;
    light.m_owner = &owner;
    light.DispatchFormatMemoryError(2, 10, g_emptyMemoryInformation, 0, "size %d", 12);
    ASSERT_EQ(Recorder::Messages().size(), 1u);
    EXPECT_EQ(Recorder::Messages()[0].text, "size %d");
}

TEST_F(MemoryMessagesTest, FormattedTextsAreCutTo255Characters) {
    CountingObject owner;
    owner.SetMemoryErrorCallback(Recorder::Callback);
    std::string longText(400, 'x');
    owner.FormattedMessage(2, "%s", longText.c_str());
    ASSERT_EQ(Recorder::Messages().size(), 1u);
    EXPECT_EQ(Recorder::Messages()[0].text.size(), 255u);
}

MemoryInformation Record(unsigned flags, uintptr_t address, unsigned size, const char* file,
                         unsigned line, unsigned annotationBits) {
    MemoryInformation info(flags, reinterpret_cast<void*>(address), size, 16, 9, 3);
    info.m_annotation = MemoryAnnotation(annotationBits, file, line, "nm", "dt", 44, 0,
                                         reinterpret_cast<void*>(uintptr_t(0x1234)), 0xFFFFFFFFu);
    return info;
}

TEST_F(MemoryMessagesTest, FormatterCodesArgumentsAndCuts) {
    MemoryFormatter formatter;
    struct Row {
        const char* format;
        unsigned flags;
        unsigned annotationBits;
        unsigned size;
        const char* expected;
    };
    const unsigned all = 0x1F80 | 0x1;
    const Row rows[] = {
        {g_memoryStringDefaultFormatSpecifier, 0x1181, 0x3, 200, "A 0x00001000(64) b.cpp(12)\n"},
        {g_memoryStringDefaultPagerFormatSpecifier, 0x198, 0, 200,
         "    RC 0x00001000(0x00000040)\n"},
        {"#a #s #g #i #o", all, 0, 200, "0x00001000 0x00000040 16 3 3"},
        {"#a #s #g #i #o", 0x1, 0, 200, "??? ??? ??? ??? ???"},
        {"#f|#p|#l|#n|#d|#t|#u", all, 0x3F, 200, "b.cpp|src/a/b.cpp|12|nm|dt|44|0x00001234"},
        {"#f|#l|#n", all & ~0x1000u, 0x3F, 200, "???|???|???"},
        {"#f|#l|#n", all, 0x0, 200, "???|???|???"},
        {"#'%5d'l", all, 0x3, 200, "   12"},
        {"#[%x]s", all, 0, 200, "40"},
        {"#'a\\'b''%d's", all, 0, 200, "64"},
        {"#''s", all, 0, 200, "0x00000040"},
        {"#x#X##", all, 0, 200, "xX#"},
        {"ab#", all, 0, 200, "ab"},
        {"#e", 0x7F, 0, 200, "ADRRCDU"},
        {"#e|", 0x80, 0, 200, "|"},
        {"#m#c", all, 0x40, 200, ""},
        {g_memoryStringDefaultFormatSpecifier, 0x1181, 0x3, 10, "A 0x000010"},
        {g_memoryStringDefaultFormatSpecifier, 0x1181, 0x3, 1, "A"},
        {g_memoryStringDefaultFormatSpecifier, 0x1181, 0x3, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        char out[256];
        std::memset(out, 0x7E, sizeof(out));
        MemoryInformation info =
            Record(row.flags, 0x1000, 64, "src/a/b.cpp", 12, row.annotationBits);
        EXPECT_EQ(formatter.FormatMemoryMessage(out, row.size, info, row.format), out);
        EXPECT_STREQ(out, row.expected);
        EXPECT_EQ(out[row.size + 1], 0x7E) << "wrote past size + 1";
    }
}

TEST_F(MemoryMessagesTest, FileCodeDropsDirectoriesDrivesAndBackslashes) {
    MemoryFormatter formatter;
    for (const char* file : {"c:\\dir\\sub/x.cpp", "x.cpp", "app0:x.cpp"}) {
        SCOPED_TRACE(file);
        char out[64];
        formatter.FormatMemoryMessage(out, 63, Record(0x1000, 0, 0, file, 1, 0x1), "#f");
        EXPECT_STREQ(out, "x.cpp");
    }
}

TEST_F(MemoryMessagesTest, SharedBufferGrowsAndIsFreedWithTheLastFormatter) {
    {
        MemoryFormatter formatter;
        char* small = MemoryFormatter::GetMemoryFormatterBuffer(nullptr, 16);
        ASSERT_NE(small, nullptr);
        char* text =
            formatter.FormatMemoryMessage(nullptr, 100, Record(0x181, 0x20, 8, "", 0, 0), "#a");
        EXPECT_STREQ(text, "0x00000020");
        EXPECT_GE(MemoryFormatter::m_memoryFormatterBufferSize, 100u);
    }
    EXPECT_EQ(MemoryFormatter::m_pMemoryFormatterBuffer, nullptr);
}

TEST_F(MemoryMessagesTest, StackTraceHooksDefaultToNothing) {
    MemoryAnnotation traced("f.cpp", 3, kMemoryAnnotationStackTrace);
    EXPECT_EQ(traced.m_valid, 0x43u);
    EXPECT_EQ(traced.m_stackTrace, 0xFFFFFFFFu);
    MemoryAnnotation plain("f.cpp", 3, "name", 0);
    EXPECT_EQ(plain.m_valid, 0x7u);
    EXPECT_EQ(plain.m_stackTrace, 0xFFFFFFFFu);
}

TEST_F(MemoryMessagesTest, CriteriaBitsInsideOutsideAndAtBounds) {
    void* const low = reinterpret_cast<void*>(uintptr_t(0x1000));
    void* const high = reinterpret_cast<void*>(uintptr_t(0x2000));
    struct Row {
        MemoryCriteria criteria;
        unsigned kind;
        uintptr_t address;
        unsigned size, ordinal, poolId;
        bool match;
    };
    const Row rows[] = {
        {MemoryCriteria(), 0, 0, 0, 0, 0, true},
        {MemoryCriteria(0x1, nullptr, 0, 0, 0), 1, 0, 0, 0, 0, true},
        {MemoryCriteria(0x1, nullptr, 0, 0, 0), 4, 0, 0, 0, 0, false},
        {MemoryCriteria(0x1, nullptr, 0, 0, 0), 0, 0, 0, 0, 0, false},
        {MemoryCriteria(low), 0, 0x1000, 0, 0, 0, true},
        {MemoryCriteria(low), 0, 0x1008, 0, 0, 0, false},
        {MemoryCriteria(0x100, low, high, 0, 0, 0, 0, 0), 0, 0x1800, 0, 0, 0, false},
        {MemoryCriteria(0x100, low, high, 0, 0, 0, 0, 0), 0, 0x1000, 0, 0, 0, false},
        {MemoryCriteria(0x100, low, high, 0, 0, 0, 0, 0), 0, 0x0FFF, 0, 0, 0, true},
        {MemoryCriteria(0x100, low, high, 0, 0, 0, 0, 0), 0, 0x2000, 0, 0, 0, true},
        {MemoryCriteria(0x200, nullptr, 64, 0, 0), 0, 0, 64, 0, 0, true},
        {MemoryCriteria(0x200, nullptr, 64, 0, 0), 0, 0, 63, 0, 0, false},
        {MemoryCriteria(0x400, nullptr, nullptr, 10, 20, 0, 0, 0), 0, 0, 9, 0, 0, true},
        {MemoryCriteria(0x400, nullptr, nullptr, 10, 20, 0, 0, 0), 0, 0, 10, 0, 0, false},
        {MemoryCriteria(0x400, nullptr, nullptr, 10, 20, 0, 0, 0), 0, 0, 20, 0, 0, true},
        {MemoryCriteria(0x800, nullptr, 0, 5, 0), 0, 0, 0, 5, 0, true},
        {MemoryCriteria(0x800, nullptr, 0, 5, 0), 0, 0, 0, 6, 0, false},
        {MemoryCriteria(0x1000, nullptr, nullptr, 0, 0, 5, 8, 0), 0, 0, 0, 4, 0, true},
        {MemoryCriteria(0x1000, nullptr, nullptr, 0, 0, 5, 8, 0), 0, 0, 0, 7, 0, false},
        {MemoryCriteria(0x2000, nullptr, 0, 0, 3), 0, 0, 0, 0, 3, true},
        {MemoryCriteria(0x2000, nullptr, 0, 0, 3), 0, 0, 0, 0, 4, false},
        {MemoryCriteria(0x4000, nullptr, 0, 0, 0x12), 0, 0, 0, 0, 1, true},
        {MemoryCriteria(0x4000, nullptr, 0, 0, 0x12), 0, 0, 0, 0, 4, true},
        {MemoryCriteria(0x4000, nullptr, 0, 0, 0x12), 0, 0, 0, 0, 0, false},
        {MemoryCriteria(0x4000, nullptr, 0, 0, 0x12), 0, 0, 0, 0, 40, false},
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.criteria.IsMatch(r.kind, reinterpret_cast<void*>(r.address), r.size, r.ordinal,
                                     r.poolId),
                  r.match);
    }
}

TEST_F(MemoryMessagesTest, CriteriaOnRecordsAndAnnotations) {
    MemoryCriteria kinds(0x1, nullptr, 0, 0, 0);
    EXPECT_TRUE(kinds.IsMatch(MemoryInformation(0x80, nullptr, 0, 0, 0, 0))) << "kind 0 passes";
    EXPECT_FALSE(kinds.IsMatch(MemoryInformation(0x84, nullptr, 0, 0, 0, 0)));

    char bytesA[] = "abcd", bytesB[] = "abcd", bytesC[] = "abce";
    MemoryCriteria byAnnotation(0x8000, nullptr, 0, 0, 0);
    byAnnotation.m_annotation =
        MemoryAnnotation(0x22, nullptr, 7, nullptr, nullptr, 0, 4, bytesA, 0);
    struct Row {
        MemoryAnnotation annotation;
        bool match;
    };
    const Row rows[] = {
        {MemoryAnnotation(0x1, "f", 7, nullptr, nullptr, 0, 0, nullptr, 0), false},
        {MemoryAnnotation(0x2, nullptr, 7, nullptr, nullptr, 0, 0, nullptr, 0), true},
        {MemoryAnnotation(0x2, nullptr, 8, nullptr, nullptr, 0, 0, nullptr, 0), false},
        {MemoryAnnotation(0x20, nullptr, 0, nullptr, nullptr, 0, 4, bytesB, 0), true},
        {MemoryAnnotation(0x20, nullptr, 0, nullptr, nullptr, 0, 4, bytesC, 0), false},
        {MemoryAnnotation(0x20, nullptr, 0, nullptr, nullptr, 0, 3, bytesB, 0), false},
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(byAnnotation.IsMatch(rows[i].annotation), rows[i].match);
    }
    MemoryCriteria names(0x8000, nullptr, 0, 0, 0);
    names.m_annotation = MemoryAnnotation(0x4, nullptr, 0, "pool", nullptr, 0, 0, nullptr, 0);
    std::string copy = "pool";
    EXPECT_TRUE(
        names.IsMatch(MemoryAnnotation(0x4, nullptr, 0, copy.c_str(), nullptr, 0, 0, nullptr, 0)))
        << "names compare as strings";
}

TEST_F(MemoryMessagesTest, AnnotationAndInformationEqualityUseValidBits) {
    MemoryAnnotation a(0x2, "x", 4, nullptr, nullptr, 0, 0, nullptr, 0);
    MemoryAnnotation b(0x2, "y", 4, nullptr, nullptr, 9, 0, nullptr, 0);
    EXPECT_TRUE(a == b);
    b.m_valid = 0x3;
    EXPECT_TRUE(a != b);
    MemoryInformation i1(0x180, reinterpret_cast<void*>(uintptr_t(8)), 4, 1, 2, 3);
    MemoryInformation i2(0x180, reinterpret_cast<void*>(uintptr_t(8)), 4, 9, 9, 9);
    EXPECT_TRUE(i1 == i2);
    i2.m_size = 5;
    EXPECT_TRUE(i1 != i2);
}

}  // namespace

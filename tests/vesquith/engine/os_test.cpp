// Engine OS wrappers: the thread table, sleeping and waking, locks, dates and small utilities.
#include <gtest/gtest.h>
#include <kiv/dbgfont.h>
#include <kiv/testing.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Os/DateTime.h"
#include "Os/Mutex.h"
#include "Os/Thread.h"
#include "Os/Utils.h"

namespace {

class ThreadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Thread::InitialiseEnvironment()); }
};

std::atomic<bool> g_release{false};
int WaitForRelease(void*) {
    while (!g_release) Thread::Delay(100);
    return 0;
}

TEST_F(ThreadTest, NineteenThreadsBesideTheMainOneThenTheTableIsFull) {
    g_release = false;
    std::vector<KivUID> threads;
    for (int i = 0; i < Thread::kMaxThreads - 1; ++i) {
        KivUID id = Thread::Spawn("Worker", WaitForRelease, 96, 16384, nullptr, 0);
        ASSERT_TRUE(Thread::IsValidHandle(id)) << i;
        threads.push_back(id);
    }
    EXPECT_EQ(Thread::Spawn("OneTooMany", WaitForRelease, 96, 16384, nullptr, 0), -1);
    g_release = true;
    for (KivUID& id : threads) {
        EXPECT_TRUE(Thread::WaitEnd(id, 0));
        EXPECT_FALSE(Thread::WakeUp(id));  // its record was freed at its end
        EXPECT_TRUE(Thread::Destroy(id));
        EXPECT_EQ(id, -1);
    }
    EXPECT_EQ(Thread::GetThreadCount(), 1);
}

std::atomic<int> g_ready{-1};
constexpr int kRounds = 10000;
int SleepRounds(void*) {
    for (int i = 0; i < kRounds; ++i) {
        g_ready = i;
        if (!Thread::Sleep()) return 1;
    }
    g_ready = kRounds;
    return 0;
}

TEST_F(ThreadTest, AWakeUpRacingSleepIsNeverLost) {
    g_ready = -1;
    KivUID worker = Thread::Spawn("Sleeper", SleepRounds, 96, 16384, nullptr, 0);
    ASSERT_TRUE(Thread::IsValidHandle(worker));
    for (int i = 0; i < kRounds; ++i) {
        while (g_ready.load() != i) Thread::Delay(0);
        EXPECT_TRUE(Thread::WakeUp(worker));  // often sent before the worker sleeps
    }
    EXPECT_TRUE(Thread::WaitEnd(worker, 0));
    EXPECT_EQ(g_ready.load(), kRounds);
    Thread::Destroy(worker);
}

int Quick(void*) {
    return 7;
}

TEST_F(ThreadTest, LongNamesAreCutInTheLockNamesAndDelayAndPrioritiesHold) {
    const std::string name(40, 'n');
    KivUID id = Thread::Spawn(name.c_str(), Quick, 96, 16384, nullptr, 2);
    ASSERT_TRUE(Thread::IsValidHandle(id));
    EXPECT_TRUE(Thread::WaitEnd(id, 0));
    Thread::Destroy(id);
    EXPECT_TRUE(Thread::Delay(100));
    EXPECT_EQ(Thread::GetUserHighestPriority(), 64);
    EXPECT_EQ(Thread::GetUserLowestPriority(), 191);
    EXPECT_TRUE(Thread::Terminate(123));
    EXPECT_FALSE(Thread::WakeUp(-1));
}

TEST(LockTest, AttributesSelectRecursionAndTimedLocksExpire) {
    struct Row {
        unsigned attributes;
        bool recursive;
    } rows[] = {{1, false}, {2, false}, {4, true}, {5, true}, {6, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attributes);
        KivUID m = Mutex::Create("TestLock", row.attributes);
        ASSERT_TRUE(Mutex::IsValidHandle(m));
        ASSERT_TRUE(Mutex::Lock(m, 0));
        EXPECT_EQ(Mutex::TryLock(m), row.recursive);
        if (row.recursive) Mutex::Unlock(m);
        std::atomic<bool> locked{true};
        std::thread other([&] { locked = Mutex::Lock(m, 100); });  // held elsewhere: expires
        other.join();
        EXPECT_FALSE(locked);
        EXPECT_TRUE(Mutex::Unlock(m));
        EXPECT_TRUE(Mutex::Delete(m));
        EXPECT_EQ(m, -1);
    }
    KivKernelLwMutexWork work;
    ASSERT_TRUE(LwMutex::Create("TestLw", work, 1));
    EXPECT_TRUE(LwMutex::Lock(work));
    EXPECT_TRUE(LwMutex::Unlock(work));
    EXPECT_TRUE(LwMutex::TryLock(work));
    EXPECT_TRUE(LwMutex::Unlock(work));
    EXPECT_TRUE(LwMutex::Delete(work));
    KivUID m = Mutex::Create("TestCondLock", 2);
    unsigned cv = CondVar::Create("TestCond", m);
    ASSERT_TRUE(CondVar::IsValidHandle(cv));
    Mutex::Lock(m);
    EXPECT_FALSE(CondVar::Wait(cv, 100));  // nobody signals: time-out
    Mutex::Unlock(m);
    EXPECT_TRUE(CondVar::SignalAll(cv));
    EXPECT_TRUE(CondVar::Delete(cv));
    EXPECT_EQ(cv, 0u);
    Mutex::Delete(m);
}

TEST(DateTimeTest, TextsDatesAndPosixSeconds) {
    struct Row {
        const char* text;
        bool changes;
    } rows[] = {{"2010-07-15T10:20:30Z", true},
                {"2010-07-15T10:20:3", false},
                {"2010-07-15T10:20Z  xx", false},
                {"", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        DateTime d;
        d.Set(row.text);
        EXPECT_EQ(d.m_year == 2010 && d.m_month == 7 && d.m_day == 15 && d.m_hour == 10 &&
                      d.m_minute == 20 && d.m_second == 30,
                  row.changes);
    }
    DateTime d;
    d.Set(int16_t(15), int16_t(7), int16_t(2010));
    EXPECT_EQ(d.m_year, 2010);
    EXPECT_EQ(d.m_day, 15);
    EXPECT_EQ(d.m_hour, 0);
    EXPECT_EQ(d.GetPosixTime(), 1279152000);
    DateTime back;
    back.Set(int64_t(1279152000));
    EXPECT_FALSE(back.IsPriorTo(d));
    EXPECT_FALSE(d.IsPriorTo(back));
    back.m_second = 1;
    EXPECT_TRUE(d.IsPriorTo(back));
    DateTime month13 = d;
    month13.m_month = 13;  // counts as 0
    DateTime month0 = d;
    month0.m_month = 0;
    EXPECT_EQ(month13.GetPosixTime(), month0.GetPosixTime());
    DateTime now;
    now.Set();
    EXPECT_GT(now.m_year, 2000);
}

TEST(UtilsTest, FormatsGroupsWithinEveryBufferSize) {
    for (unsigned size = 0; size <= 16; ++size) {
        SCOPED_TRACE(size);
        char buffer[24];
        std::memset(buffer, '#', sizeof buffer);
        const char* text = Utils::Format(buffer, size, 1234567);
        for (unsigned i = size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#');
        if (size == 0) continue;
        if (size >= 13)  // each group checks for four bytes in front of it
            EXPECT_STREQ(text, "1,234,567");
        else
            EXPECT_EQ(std::string(text), std::string("ERR").substr(0, size - 1));
    }
    char buffer[16];
    EXPECT_STREQ(Utils::Format(buffer, sizeof buffer, 0), "0");
    EXPECT_STREQ(Utils::Format(buffer, sizeof buffer, -1000), "-1,000");
    EXPECT_STREQ(Utils::Format(buffer, sizeof buffer, 999), "999");
    EXPECT_EQ(Utils::CalcTimeDiff(10, 5), 0xFFFFFFFAu);
    EXPECT_EQ(Utils::CalcTimeDiff(5, 10), 5u);
    EXPECT_EQ(Utils::Num0To9ToChar(7), '7');
    EXPECT_EQ(Utils::ConvertUtf16ToUtf8(buffer, nullptr, 3), 0);
}

TEST(UtilsTest, Utf16ConvertsWithSurrogatesAndNeverOverflows) {
    struct Row {
        std::u16string text;
        int size;
        const char* utf8;  // null: refused
    } rows[] = {
        {u"abc", 4, "abc"},
        {u"abc", 3, nullptr},  // no room for the terminator
        {u"\u00e9t\u00e9", 8, "\xC3\xA9t\xC3\xA9"},
        {u"\u20AC", 4, "\xE2\x82\xAC"},
        {u"\U0001F600!", 6, "\xF0\x9F\x98\x80!"},
        {u"\U0001F600", 4, nullptr},
        {std::u16string(1, char16_t(0xD83D)) + u"x", 16, nullptr},
        {std::u16string(1, char16_t(0xDE00)), 16, nullptr},
        {u"", 16, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        char out[16];
        std::memset(out, '#', sizeof out);
        const int n = Utils::ConvertUtf16ToUtf8(
            out, reinterpret_cast<const uint16_t*>(row.text.c_str()), row.size);
        if (row.utf8) {
            EXPECT_EQ(n, int(std::strlen(row.utf8)));
            EXPECT_STREQ(out, row.utf8);
        } else {
            EXPECT_EQ(n, 0);
        }
        for (int i = row.size; i < 16; ++i) ASSERT_EQ(out[i], '#');
    }
}

TEST(UtilsTest, ColoursPackAbgrAndClamp) {
    EXPECT_EQ(Utils::Colour::Abgr(1, 0, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(Utils::Colour::Abgr(-1, 0.5f, 2, 0), 0x007FFF00u);
    float a, b, g, r;
    Utils::Colour::ConvertFromAbgr(0xFF0000FFu, a, b, g, r);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(r, 1.0f);
}

TEST(UtilsTest, PrintAtQueuesDebugTextAtScreenFractions) {
    KivTestDbgFontPrint prints[KIV_DBGFONT_QUEUE_SIZE + 1];
    kivTestTakeDbgFontPrints(prints, KIV_DBGFONT_QUEUE_SIZE);  // start empty
    const std::string longText(200, 'x');
    Utils::PrintAt(0.5f, 0.25f, 0xFF00FF00u, "fps 60");
    Utils::PrintAt(0.999f, 0.999f, 1u, longText.c_str());  // truncated, not rounded
    Utils::PrintAt(0.0f, 1.0f, 2u, "");
    ASSERT_EQ(kivTestTakeDbgFontPrints(prints, KIV_DBGFONT_QUEUE_SIZE), 3u);
    EXPECT_EQ(prints[0].x, 240);
    EXPECT_EQ(prints[0].y, 68);
    EXPECT_EQ(prints[0].colour, 0xFF00FF00u);
    EXPECT_STREQ(prints[0].text, "fps 60");
    EXPECT_EQ(prints[1].x, 479);
    EXPECT_EQ(prints[1].y, 271);
    EXPECT_EQ(std::string(prints[1].text), longText.substr(0, KIV_DBGFONT_TEXT_SIZE - 1));
    EXPECT_EQ(prints[2].y, 272);
    EXPECT_EQ(kivTestTakeDbgFontPrints(prints, KIV_DBGFONT_QUEUE_SIZE), 0u);  // taken
    // A full queue refuses further prints instead of growing; a null text is refused.
    for (int i = 0; i < KIV_DBGFONT_QUEUE_SIZE; ++i) ASSERT_EQ(kivDbgFontPrint(i, 0, 0, "a"), 0);
    EXPECT_EQ(kivDbgFontPrint(0, 0, 0, "b"), KIV_DBGFONT_ERROR_QUEUE_FULL);
    EXPECT_EQ(kivDbgFontPrint(0, 0, 0, nullptr), KIV_DBGFONT_ERROR_INVALID_POINTER);
    EXPECT_EQ(kivTestTakeDbgFontPrints(prints, KIV_DBGFONT_QUEUE_SIZE + 1),
              unsigned(KIV_DBGFONT_QUEUE_SIZE));
    EXPECT_EQ(prints[KIV_DBGFONT_QUEUE_SIZE - 1].x, KIV_DBGFONT_QUEUE_SIZE - 1);
}

}  // namespace

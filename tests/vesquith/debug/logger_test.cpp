// Assert logger: filters, prefixes, product header, drivers, context stack and halt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/NukAssert.h"

namespace {

using namespace NUK::Assert;

// Sends messages through a MultiLogger and compares the exact text that reaches a driver.
// LoggerTest removes the console driver and attaches a Capture, whose Output appends each piece of
// text it is given, so a test clears text_ between messages or expects them joined. The context
// stack, the stack trace switches, g_pLogger and g_pHaltCallback live outside the fixture, so a
// test that sets one of them also resets it.
class Capture : public LogDriver {
public:
    explicit Capture(unsigned id = 0x74657374u) : LogDriver(id) {}
    // The length decides how much is taken, so the text does not need a terminator at that point.
    void Output(ProductInfo*, unsigned, unsigned, unsigned, char const* text,
                unsigned length) override {
        text_.append(text, length);
    }
    void RawOutput(ProductInfo*, unsigned, unsigned, unsigned, char const*, unsigned, char const*,
                   va_list) override {
        ++raw_;
    }
    std::string text_;
    int raw_ = 0;
};

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        logger_.RemoveLogDriver(0x636F6E73u);  // keep the console quiet
        logger_.AddLogDriver(&capture_);
    }
    MultiLogger logger_;
    // Members are destroyed in reverse order, so the driver goes first and the logger is still
    // alive if the driver detaches itself.
    Capture capture_;
};

TEST_F(LoggerTest, FiltersBySeverityAndGroupButNeverMessages) {
    // Severity 0x04 shares no bit with 0x03 and is dropped. 0x84 shares none either, but its 0x80
    // bit marks a message, and messages pass the severity filter.
    logger_.SetSeverityFilter(0x03);
    logger_.Log(nullptr, 0x04, 1, 0, "a.cpp", 1, "dropped");
    logger_.Log(nullptr, 0x84, 1, 0, "a.cpp", 1, "kept %d", 1);
    logger_.SetSeverityFilter(0xFF);
    // The group argument is tested against this mask: 0x1 & 0x2 is zero and is dropped, 0x2
    // passes.
    logger_.SetGroupFilter(0x2);
    logger_.Log(nullptr, 0x20, 0x1, 0, "a.cpp", 1, "dropped");
    logger_.Log(nullptr, 0x20, 0x2, 0, "a.cpp", 1, "+group");
    EXPECT_EQ(capture_.text_, "kept 1+group");
    ProductInfo product = {0x41424344, "Lib", "1.0", 0x04, 0xFF, 0};
    logger_.SetLibrarySeverityMask(0x20);
    logger_.Log(&product, 0x04, 1, 0, "a.cpp", 1, "dropped by the library mask");
    EXPECT_EQ(capture_.text_, "kept 1+group");
}

TEST_F(LoggerTest, PrefixesNameFileLineSeverityAndProduct) {
    // Flag 0x04 asks for the file, line and severity prefix, 0x01 adds the word assertion to
    // errors and warnings, and 0x80 ends the text with a newline. Severity 0x02 has no prefix even
    // with 0x04 set.
    struct Row {
        unsigned severity, flags;
        const char* text;
    } rows[] = {
        {0x20, 0x05, "a.cpp(12) : assertion error: x"},
        {0x40, 0x04, "a.cpp(12) : error: x"},
        {0x10, 0x05, "a.cpp(12) : assertion warning: x"},
        {0x08, 0x04, "a.cpp(12) : warning: x"},
        {0x04, 0x04, "a.cpp(12) : trace: x"},
        {0x80, 0x04, "a.cpp(12) : message: x"},
        {0x02, 0x04, "x"},
        {0x20, 0x84, "a.cpp(12) : error: x\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        capture_.text_.clear();
        logger_.Log(nullptr, row.severity, 1, row.flags, "a.cpp", 12, "%s", "x");
        EXPECT_EQ(capture_.text_, row.text);
    }
    ProductInfo product = {0x41424344, "Lib", "2", 0xFF, 0xFF, 0};
    capture_.text_.clear();
    logger_.Log(&product, 0x20, 1, 0x05, "a.cpp", 12, "x");
    EXPECT_EQ(capture_.text_,
              "ProductID(ABCD): Name(Lib) Version(2) SeverityFilter(0x000000ff) "
              "GroupFilter(0x000000ff) ProductFlags(0x00000000)\n"
              "a.cpp(12) : productID(ABCD) : assertion error: x");
    capture_.text_.clear();
    logger_.Log(&product, 0x20, 1, 0x05, "a.cpp", 12, "x");  // the header only once
    EXPECT_EQ(capture_.text_, "a.cpp(12) : productID(ABCD) : assertion error: x");
    char id[24];
    // An id is written as four characters when its bytes are printable, as ABCD above. The byte
    // 0x01 in this one is not, so the whole id falls back to hex.
    EXPECT_STREQ(GetProductIDString(0x41420144, id, sizeof id), "0x41420144");
}

TEST_F(LoggerTest, UnformattedTextAndLongMessagesAreCut) {
    static const char* volatile unformatted = "%d%%";  // handed out as it stands
    // Flag 0x20 skips formatting, so both percent signs survive; 0x80 supplies the newline.
    logger_.Log(nullptr, 0x80, 1, 0xA0, "a.cpp", 1, unformatted);
    EXPECT_EQ(capture_.text_, "%d%%\n");
    capture_.text_.clear();
    std::string longText(2000, 'q');
    logger_.Log(nullptr, 0x80, 1, 0x80, "a.cpp", 1, "%s", longText.c_str());
    // The cut leaves room for the newline: 1022 letters and the newline make 1023 characters, one
    // short of 1024 with the terminator.
    EXPECT_EQ(capture_.text_.size(), 1023u);
    EXPECT_EQ(capture_.text_.back(), '\n');
}

TEST_F(LoggerTest, DriversAreBoundedAndRemovedByIdOrPointer) {
    // These drivers all carry the same default id, so ids need not be unique and only the pointer
    // tells them apart. More are offered than the list's 16 places; the surplus is turned away.
    std::vector<Capture> extra(20);
    for (Capture& c : extra) logger_.AddLogDriver(&c);
    logger_.AddLogDriver(&capture_);
    EXPECT_EQ(logger_.GetDriverCount(), 16);
    logger_.RemoveLogDriver(&extra[0]);
    EXPECT_EQ(logger_.DoFindLogDriver(&extra[0]), -1);
    EXPECT_EQ(logger_.GetDriverCount(), 15);
    EXPECT_EQ(MultiLogger::FindLogDriver(0x636F6E73u), nullptr);  // no global logger
    {
        // Creating this object installs it as the global logger, with a console driver of its own,
        // and leaving the scope clears g_pLogger again. The static FindLogDriver works on that
        // global, so it found nothing before.
        MultiLoggerInitializer installed;
        EXPECT_EQ(g_pLogger, &installed);
        EXPECT_NE(MultiLogger::FindLogDriver(0x636F6E73u), nullptr);
    }
    EXPECT_EQ(g_pLogger, nullptr);
    {
        Capture scoped(0x73636F70u);
        // The driver has to know its logger to take itself off the list when it is destroyed at
        // the end of this scope.
        scoped.m_pLogger = &logger_;
        logger_.RemoveLogDriver(&extra[1]);
        logger_.AddLogDriver(&scoped);
        EXPECT_GE(logger_.DoFindLogDriver(0x73636F70u), 0);
    }
    EXPECT_EQ(logger_.DoFindLogDriver(0x73636F70u), -1);  // removed itself
    // The vector dies at the end of the test body, before the fixture's logger, so its pointers
    // must leave the list first. Some of them are no longer registered, which the call accepts.
    for (Capture& c : extra) logger_.RemoveLogDriver(&c);
}

int g_halts = 0;
// The callback takes no argument that could carry state, so the count is kept in a global.
void Halt() {
    ++g_halts;
}

TEST_F(LoggerTest, ContextStackAndHalt) {
    char buffer[32];
    // A message with arguments is formatted into the caller's buffer; with a null buffer and size
    // 0 the text is used directly. Output lists the newest entry first, so outer comes before
    // loading 3.
    logger_.PushContextMessage(buffer, sizeof buffer, "loading %d", 3);
    logger_.PushContextMessage(nullptr, 0, "outer");
    logger_.Log(nullptr, 0x80, 1, 0x10, "a.cpp", 1, "m ");
    EXPECT_EQ(capture_.text_, "m Context:\n    outer    loading 3");
    for (int i = 0; i < 20; ++i) logger_.PushContextMessage(nullptr, 0, "x");
    // 22 messages were pushed in all, but the index stops at 16.
    EXPECT_EQ(MultiLogger::m_messageStackIndex, 16);
    logger_.ClearContextMessages();
    // Popping an empty stack must leave the index at 0 and not take it below.
    logger_.PopContextMessage();
    EXPECT_EQ(MultiLogger::m_messageStackIndex, 0);
    g_pHaltCallback = Halt;
    logger_.Log(nullptr, 0x80, 1, 0x02, "a.cpp", 1, "stop");
    // Cleared before the check, so that no later message in this program calls Halt.
    g_pHaltCallback = nullptr;
    EXPECT_EQ(g_halts, 1);
}

TEST_F(LoggerTest, StackTraceSectionIsLeftOutWhenNothingIsCollected) {
    // Flag 0x08 asks for a stack trace. The ordinary tracer has nothing to format, so the heading
    // is dropped as well; the raw tracer succeeds with empty text, so its heading remains.
    ASSERT_TRUE(MultiLogger::ActivateStackTraces(nullptr));
    logger_.Log(nullptr, 0x80, 1, 0x08, "a.cpp", 1, "t");
    EXPECT_EQ(capture_.text_, "t");
    EXPECT_TRUE(MultiLogger::DeactivateStackTraces());
    ASSERT_TRUE(MultiLogger::ActivateStackTracesRaw());
    capture_.text_.clear();
    logger_.Log(nullptr, 0x80, 1, 0x08, "a.cpp", 1, "t");
    EXPECT_EQ(capture_.text_, "tStack Trace:\n");
    EXPECT_TRUE(MultiLogger::DeactivateStackTracesRaw());
}

}  // namespace

namespace {

int PrintThrough(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The length is held in a local because va_end has to run before the function returns.
    const int length = PrintToLogger(format, arguments);
    va_end(arguments);
    return length;
}

}  // namespace

// The framework base's formatted output, handed to the logger: a message of the global logger
// when one is installed, nothing at all without one (the program's standard output stays clean).
TEST_F(LoggerTest, PrintedTextReachesTheGlobalLoggerOnlyWhenOneIsInstalled) {
    ASSERT_EQ(g_pLogger, nullptr);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(PrintThrough("Db check time %.3f sec.\n", 0.25), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    g_pLogger = &logger_;
    // The return value is the length of the formatted text, 25 characters with the newline.
    EXPECT_EQ(PrintThrough("Db check time %.3f sec.\n", 0.25), 25);
    // The logger belongs to the fixture and dies with this test, so the global must not keep
    // pointing at it.
    g_pLogger = nullptr;
    EXPECT_EQ(capture_.text_, "Db check time 0.250 sec.\n");
}

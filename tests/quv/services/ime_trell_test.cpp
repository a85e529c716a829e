// The keyboard client against the keyboard service stand-in: opening, the per-frame update
// and its events, filtering, parameters, caret and close.
#include <gtest/gtest.h>

#include "ime_test_support.h"
#include "ipmi/ime_protocol.h"

using namespace ime_test;

namespace {

// Drives the keyboard client through its public calls and checks the events its handler recorded
// against the calls the service counted. Opening only checks and keeps the parameters; the first
// update carries the open to the service, and later updates ask for an event count and fetch when
// something waits. Tests that inject input therefore open, update once and clear the recorded
// events first, so the opening event does not shift the indices they check. Recorded events and
// call counters are shared state reached through the fixture.
TEST_F(ImeTest, BadParametersOpenNothingAndASecondOpenIsRefused) {
    struct Case {
        void (*spoil)(KivImeTrellParam&);
        int32_t code;
    };
    // Each case damages one field of an otherwise valid block, so the returned code can be traced
    // to that field. The lambdas capture nothing, which lets them convert to the plain function
    // pointer in Case.
    const Case cases[] = {
        {[](KivImeTrellParam& p) { p.size = 44; }, KIV_IME_ERROR_BAD_SIZE},
        {[](KivImeTrellParam& p) { p.work = nullptr; }, KIV_IME_ERROR_NO_WORK},
        {[](KivImeTrellParam& p) { p.languagesForced = 2; }, KIV_IME_ERROR_BAD_PARAM},
        {[](KivImeTrellParam& p) { p.type = 2; }, KIV_IME_ERROR_BAD_PARAM},
        {[](KivImeTrellParam& p) { p.option = 1; }, KIV_IME_ERROR_BAD_PARAM},
        {[](KivImeTrellParam& p) { p.handler = nullptr; }, KIV_IME_ERROR_BAD_PARAM},
    };
    for (const Case& c : cases) {
        KivImeTrellParam p = ValidParam();
        c.spoil(p);
        EXPECT_EQ(kivImeTrellOpen(&p), c.code);
        // The update shows that the refused open left no half-open keyboard behind.
        EXPECT_EQ(kivImeTrellUpdate(), KIV_IME_ERROR_NOT_OPEN);
    }
    EXPECT_EQ(kivImeTrellSetCaretGeometry(), KIV_IME_ERROR_NOT_OPEN);
    EXPECT_EQ(kivImeTrellClose(), KIV_IME_ERROR_NOT_OPEN);

    KivImeTrellParam p = ValidParam();
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    // The block is still valid, so this refusal comes from the open state and not from the
    // parameter checks.
    EXPECT_EQ(kivImeTrellOpen(&p), KIV_IME_ERROR_ALREADY_OPEN);
    EXPECT_EQ(kivImeTrellSetCaretGeometry(), 0);
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodOpen), 0u);  // told at the update
}

TEST_F(ImeTest, FirstUpdateOpensAtTheServiceAndLaterQuietFramesFetchNothing) {
    KivImeTrellParam p = ValidParam();
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    EXPECT_EQ(kivImeServiceIsOpen(), 1);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].id, unsigned(KIV_IME_EVENT_OPEN));
    EXPECT_EQ(Events()[0].arg, &handlerArg);
    EXPECT_EQ(Events()[0].rect.y, 272);
    EXPECT_EQ(Events()[0].rect.width, 960);

    ASSERT_EQ(kivImeTrellUpdate(), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodOpen), 1u);
    // All three updates ask for the count, the first one included, but only the first finds an
    // event to fetch.
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodEventCount), 3u);
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodFetchEvents), 1u);
}

TEST_F(ImeTest, TextTypedIntoTheServiceArrivesAsEventsInOrder) {
    KivImeTrellParam p = ValidParam();
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    Events().clear();
    // Input is UTF-8 and events carry UTF-16: the two bytes C3 A9 become one unit, so six bytes
    // give a caret of 5. Both commands are queued before one update, so their events arrive in one
    // batch.
    ASSERT_EQ(kivTestInput("ime type \"H\xC3\xA9llo\""), 0);
    ASSERT_EQ(kivTestInput("ime enter"), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[0].id, unsigned(KIV_IME_EVENT_PREEDIT));
    EXPECT_EQ(Events()[0].text, u"H\u00e9llo");
    EXPECT_EQ(Events()[0].caret, 5u);
    EXPECT_EQ(Events()[1].id, unsigned(KIV_IME_EVENT_CONFIRMED));
    EXPECT_EQ(Events()[1].text, u"H\u00e9llo");
    EXPECT_EQ(Events()[2].id, unsigned(KIV_IME_EVENT_CONFIRMED_DONE));
    EXPECT_EQ(Events()[2].text, u"");
    for (const Seen& seen : Events()) EXPECT_EQ(seen.arg, &handlerArg);

    // Longer text comes in runs of 30 characters; a fetch takes at most 10 records.
    Events().clear();
    // 65 splits into 30 + 30 + 5 and 95 into 30 + 30 + 30 + 5, with two records for each run. Of
    // the 14 records the first update takes 10 and the second the remaining 4.
    ASSERT_EQ(kivImeServiceType(std::string(65, 'a').c_str()), 0);  // 3 runs, 6 records
    ASSERT_EQ(kivImeServiceType(std::string(95, 'b').c_str()), 0);  // 4 runs, 8 records
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    EXPECT_EQ(Events().size(), 10u);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    ASSERT_EQ(Events().size(), 14u);
    // Runs take two indices each, so index 4 opens the third run of the first text, its
    // 5-character tail. Index 13 is the last record of the second text, also a tail of 5.
    EXPECT_EQ(Events()[4].text, std::u16string(5, u'a'));
    EXPECT_EQ(Events()[13].text, std::u16string(5, u'b'));
}

// Nonzero keeps the character, so only 'x', which gives 0, is dropped.
int RejectX(char16_t ch) {
    return ch != u'x';
}

// Queues a raw record so that a test can choose the caret and the exact text. copy() writes no
// terminator: a shorter text ends at the zeros of the cleared record, while 32 characters leave
// none among the units written. A failed ASSERT here leaves this helper only, not the calling
// test.
void QueueText(uint32_t id, const std::u16string& text, uint32_t caret) {
    IPMI::ime::EventRecord record{};
    record.id = id;
    text.copy(record.text, std::min<size_t>(text.size(), 32));
    record.caretIndex = caret;
    ASSERT_EQ(kivImeServiceQueueRecord(&record, sizeof record), 0);
}

TEST_F(ImeTest, FilterKeepsAcceptedCharactersAndMovesTheCaret) {
    KivImeTrellParam p = ValidParam();
    p.filter = RejectX;
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    Events().clear();
    // Caret 5 stands after all of "abxcd"; the dropped 'x' lies before it, so it moves to 4.
    QueueText(KIV_IME_EVENT_PREEDIT, u"abxcd", 5);
    QueueText(KIV_IME_EVENT_CONFIRMED, u"xx1", 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].text, u"abcd");
    EXPECT_EQ(Events()[0].caret, 4u);
    EXPECT_EQ(Events()[1].text, u"1");
}

TEST_F(ImeTest, TextWithoutTerminatorEndsInsideItsRecord) {
    KivImeTrellParam p = ValidParam();
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    Events().clear();
    // All 32 units are filled without a zero, and the handler must see 30 of them. The rectangle
    // record queued next shows that reading the text does not disturb its neighbour.
    QueueText(KIV_IME_EVENT_CONFIRMED, std::u16string(32, u'z'), 0);
    IPMI::ime::EventRecord rect{};
    rect.id = KIV_IME_EVENT_UPDATE_RECT;
    rect.rect[2] = 100;
    ASSERT_EQ(kivImeServiceQueueRecord(&rect, sizeof rect), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].text, std::u16string(30, u'z'));
    EXPECT_EQ(Events()[1].rect.width, 100);
}

TEST_F(ImeTest, CloseTellsTheServiceAndAllowsANewOpen) {
    KivImeTrellParam p = ValidParam();
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    ASSERT_EQ(kivImeTrellClose(), 0);
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodClose), 1u);
    EXPECT_EQ(kivImeServiceIsOpen(), 0);
    EXPECT_EQ(kivImeTrellUpdate(), KIV_IME_ERROR_NOT_OPEN);
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    // Closed before the service heard of it: nothing to tell.
    ASSERT_EQ(kivImeTrellClose(), 0);
    // The count stays at 1 because the second open never reached an update.
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodClose), 1u);
}

TEST_F(ImeTest, ParametersAndCaretGoToTheService) {
    KivImeTrellParam p = ValidParam();
    EXPECT_EQ(kivImeTrellSetParam(&p), KIV_IME_ERROR_NOT_OPEN);
    EXPECT_EQ(kivImeTrellSetCaretIndexInPreedit(1), KIV_IME_ERROR_NOT_OPEN);
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    p.type = 1;
    EXPECT_EQ(kivImeTrellSetParam(&p), 0);
    p.size = 44;
    EXPECT_EQ(kivImeTrellSetParam(&p), KIV_IME_ERROR_BAD_SIZE);
    EXPECT_EQ(kivImeTrellSetCaretIndexInPreedit(3), 0);
    // Only the valid call made while open counts: the one before the open and the one with the bad
    // size are refused before reaching the service.
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodSetParam), 1u);
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodSetCaretIndex), 1u);
}

TEST_F(ImeTest, AbsentServiceCallsNoHandlerAndCloseKeepsTheKeyboardOpen) {
    WithoutService();
    KivImeTrellParam p = ValidParam();
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    // A frame loop sees success on each update even though no service answers.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(kivImeTrellUpdate(), 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(kivImeTrellSetCaretIndexInPreedit(1), 0);
    EXPECT_EQ(kivImeTrellClose(), 0);
    EXPECT_EQ(kivImeTrellOpen(&p), KIV_IME_ERROR_ALREADY_OPEN);
}

TEST_F(ImeTest, AfterARefusedOpenTheOperationsFailCleanlyUntilClosed) {
    kivImeServiceRefuseOpen(int32_t(0x80AA0001));
    KivImeTrellParam p = ValidParam();
    // Open succeeds because the service has not been asked yet; its refusal comes back unchanged
    // from the first update.
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    EXPECT_EQ(kivImeTrellUpdate(), int32_t(0x80AA0001));
    EXPECT_EQ(kivImeTrellUpdate(), KIV_IME_ERROR_NOT_OPEN);
    EXPECT_EQ(kivImeTrellSetParam(&p), KIV_IME_ERROR_NOT_OPEN);
    EXPECT_EQ(kivImeTrellSetCaretIndexInPreedit(0), KIV_IME_ERROR_NOT_OPEN);
    // The refused keyboard still has to be closed before a new open is accepted.
    EXPECT_EQ(kivImeTrellClose(), 0);

    kivImeServiceRefuseOpen(0);
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    EXPECT_EQ(kivImeServiceIsOpen(), 1);
}

// A handler that closes the keyboard on the first of three events gets neither of the others.
TEST_F(ImeTest, AHandlerThatClosesTheKeyboardEndsItsBatch) {
    KivImeTrellParam p = ValidParam();
    p.handler = [](void* arg, const KivImeTrellEvent* e) {
        Record(arg, e);
        // Closes from inside the update that is delivering the batch, so the update must notice
        // the change before it hands out the next event.
        if (e->id == KIV_IME_EVENT_CONFIRMED_DONE) kivImeTrellClose();
    };
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    Events().clear();
    // Three commands before a single update put three events in one batch; the one recorded event
    // proves that the rest were dropped.
    ASSERT_EQ(kivTestInput("ime insert \"a\""), 0);
    ASSERT_EQ(kivTestInput("ime backspace"), 0);
    ASSERT_EQ(kivTestInput("ime return"), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].id, unsigned(KIV_IME_EVENT_CONFIRMED_DONE));
    EXPECT_EQ(Events()[0].text, u"a");
    EXPECT_EQ(kivImeTrellUpdate(), KIV_IME_ERROR_NOT_OPEN);
}

}  // namespace

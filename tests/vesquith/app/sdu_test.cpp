// The save-data handler on its worker: the mode sequences of saves and loads, the dialogs it
// asks the main thread for and their answers, consent after a card change, the busy icon,
// synchronous saves, the space check of "SYSM", the dialog texts, and destruction mid-dialog.
#include "app_fixture.h"

namespace {

using apptest::SaveFixture;
using UiSystem::kActionCancel;
using UiSystem::kActionPrimary;
using UiSystem::kActionSecondary;

struct Calls {
    std::vector<int> values;
    static void Record(int value, intptr_t calls) {
        reinterpret_cast<Calls*>(calls)->values.push_back(value);
    }
};

class SduTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        payload.assign(100, 'p');
        Bind(client, "BKMK", "DATA.BIN", payload);
    }
    void Bind(ISduClient& record, const char* user, const char* file, std::string& bytes) {
        record.userId = user;
        record.fileName = file;
        record.buffer = bytes.data();
        record.size = uint32_t(bytes.size());
        record.callback = Calls::Record;
        record.argument = reinterpret_cast<intptr_t>(&calls);
    }
    bool DialogOpen() {
        return UiSystem::UiManager::ms_currentContext &&
               UiSystem::UiManager::ms_currentContext->GetRoot() == G(SduHandler::kDialogRoot);
    }

    std::string payload;
    ISduClient client;
    Calls calls;
};

TEST_F(SduTest, AnAsynchronousSaveChecksSpaceThenSavesAndIsDoneOnTheNextFrame) {
    ASSERT_TRUE(handler->Save(&client, false));
    EXPECT_FALSE(handler->Save(&client, false));
    ISduClient other;
    EXPECT_FALSE(handler->Load(&other));
    EXPECT_EQ(other.result, -1);
    Frame();
    EXPECT_EQ(frontend.GetActivityCount(), 1);
    ASSERT_TRUE(Finish(client));
    EXPECT_EQ(calls.values, (std::vector<int>{100, 100}));
    EXPECT_EQ(client.result, 0);
    EXPECT_EQ(ReadStore("BKMK", "DATA.BIN"), payload);
    EXPECT_EQ(frontend.GetActivityCount(), 0);
    EXPECT_FALSE(DialogOpen());
}

TEST_F(SduTest, LoadsReportBytesAndOnlyUnexpectedFailuresAskToRetry) {
    // No file: quiet, the callback hears 0.
    ASSERT_TRUE(handler->Load(&client));
    ASSERT_TRUE(Finish(client));
    EXPECT_EQ(calls.values, std::vector<int>{0});
    EXPECT_EQ(client.result, -100);

    // A file of another size: retried once, then cancelled; every attempt calls back.
    calls.values.clear();
    WriteStore("BKMK", "DATA.BIN", std::string(50, 'x'));
    ASSERT_TRUE(handler->Load(&client));
    EXPECT_EQ(Answer(kActionPrimary), "kx_loadFailed");
    EXPECT_EQ(Answer(kActionCancel), "kx_loadFailed");
    ASSERT_TRUE(Finish(client));
    EXPECT_EQ(calls.values, (std::vector<int>{0, 0}));
    EXPECT_FALSE(client.ok);

    // The whole file: its bytes.
    calls.values.clear();
    WriteStore("BKMK", "DATA.BIN", std::string(100, 'y'));
    ASSERT_TRUE(handler->Load(&client));
    ASSERT_TRUE(Finish(client));
    EXPECT_EQ(calls.values, std::vector<int>{100});
    EXPECT_TRUE(client.ok);
    EXPECT_EQ(payload, std::string(100, 'y'));
}

TEST_F(SduTest, ACutSaveOffersToDeleteThenChecksAndSavesAgain) {
    ASSERT_EQ(kivTestFailWritesAfter("savedata0", 10), 0);
    ASSERT_TRUE(handler->Save(&client, false));
    ASSERT_TRUE(Pump([&] { return handler->IsDialogAwaitingAnswer(); }));
    // The needed size goes into the text: the data takes the 32 KiB minimum.
    EXPECT_EQ(DialogText(), "There is not enough room. 32 KB are needed.");
    kivTestFailWritesAfter("savedata0", -1);
    G(SduHandler::kDialogRoot)->HandoffEvent(nullptr, kActionSecondary);
    ASSERT_TRUE(Finish(client));
    EXPECT_EQ(client.result, 0);
    EXPECT_EQ(ReadStore("BKMK", "DATA.BIN"), payload);
    // space check, save (cut), delete (the engine's delete removes nothing), space check, save
    EXPECT_EQ(calls.values, (std::vector<int>{100, 100, 100}));
}

// The space check asks the card: with too little room the no-space dialog names what is
// needed, and retrying checks again; the user's save already there counts as room.
TEST_F(SduTest, TooLittleRoomOnTheCardAsksBeforeSavingAndTheOldSaveCountsAsRoom) {
    kivTestSetSaveDataFreeSpace(31);
    ASSERT_TRUE(handler->Save(&client, false));
    ASSERT_TRUE(Pump([&] { return handler->IsDialogAwaitingAnswer(); }));
    EXPECT_EQ(DialogText(), "There is not enough room. 32 KB are needed.");
    EXPECT_FALSE(std::filesystem::exists(Store() / "BKMK" / "DATA.BIN")) << "nothing saved yet";
    kivTestSetSaveDataFreeSpace(32);
    EXPECT_EQ(Answer(kActionPrimary), "There is not enough room. 32 KB are needed.");
    ASSERT_TRUE(Finish(client));
    EXPECT_EQ(client.result, 0);
    EXPECT_EQ(ReadStore("BKMK", "DATA.BIN"), payload);

    // A save of 40,000 bytes is there: the new one replaces it, so no room is needed.
    WriteStore("BKMK", "DATA.BIN", std::string(40000, 'o'));
    kivTestSetSaveDataFreeSpace(0);
    calls.values.clear();
    ASSERT_TRUE(handler->Save(&client, false));
    ASSERT_TRUE(Finish(client));
    EXPECT_FALSE(handler->IsDialogAwaitingAnswer());
    EXPECT_EQ(client.result, 0);
    EXPECT_EQ(calls.values, (std::vector<int>{100, 100}));
    EXPECT_EQ(ReadStore("BKMK", "DATA.BIN"), payload);
}

TEST_F(SduTest, ConsentAfterACardChangeDependsOnTheDataAndTheAnswer) {
    const struct {
        bool existing;
        UiSystem::EventType answer;
        const char* dialog;
        bool saved;
    } rows[] = {
        {false, kActionCancel, "kx_offerEnableNoData", false},
        {false, kActionPrimary, "kx_offerEnableNoData", true},
        {true, kActionCancel, "kx_offerEnableOverwrite", false},
        {true, kActionPrimary, "kx_offerEnableOverwrite", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dialog + std::string(row.saved ? " yes" : " no"));
        std::filesystem::remove_all(Store());
        if (row.existing) WriteStore("BKMK", "DATA.BIN", "old");
        MediaState::TavrinCb(MediaState::kFlagEjected | MediaState::kFlagInserted, 0, &mediaState);
        calls.values.clear();
        ASSERT_TRUE(handler->Save(&client, false));
        EXPECT_EQ(Answer(row.answer), row.dialog);
        ASSERT_TRUE(Finish(client));
        EXPECT_EQ(ReadStore("BKMK", "DATA.BIN") == payload, row.saved);
        EXPECT_EQ(handler->IsConfirmPending(), !row.saved);
        EXPECT_EQ(calls.values.size(), row.saved ? 2u : 1u);
        if (!row.saved) {
            // Still pending: a synchronous save cannot ask and is refused.
            EXPECT_FALSE(handler->Save(&client, true));
            EXPECT_EQ(client.result, SduHandler::kResultRefused);
            EXPECT_TRUE(client.done);
            Frame();
            EXPECT_FALSE(DialogOpen());
        }
        // Confirmed saves go on without asking.
        if (row.saved) {
            ASSERT_TRUE(handler->Save(&client, false));
            ASSERT_TRUE(Finish(client));
            EXPECT_FALSE(DialogOpen());
        }
    }
}

TEST_F(SduTest, ASynchronousSaveRunsOnTheCallersThread) {
    ASSERT_TRUE(handler->Save(&client, true));
    EXPECT_TRUE(client.done);
    EXPECT_EQ(client.result, 0);
    EXPECT_EQ(calls.values, std::vector<int>{100});
    EXPECT_EQ(ReadStore("BKMK", "DATA.BIN"), payload);
    EXPECT_EQ(frontend.GetActivityCount(), 1);
    Frame();
    EXPECT_EQ(frontend.GetActivityCount(), 0);
}

// A synchronous save cannot ask what to do about a full card: it says that nothing was written,
// shows nothing, and the card keeps the save it had.
TEST_F(SduTest, ASynchronousSaveTheCardCannotTakeAnswersFalseAndKeepsThePreviousSave) {
    WriteStore("BKMK", "DATA.BIN", "old");
    ASSERT_EQ(kivTestFailWritesAfter("savedata0", 10), 0);
    EXPECT_FALSE(handler->Save(&client, true));
    kivTestFailWritesAfter("savedata0", -1);
    EXPECT_TRUE(client.done);
    EXPECT_EQ(client.result, -101);
    EXPECT_EQ(calls.values, std::vector<int>{}) << "the callback hears only a saved size";
    Frame();
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(frontend.GetActivityCount(), 0);
    EXPECT_EQ(ReadStore("BKMK", "DATA.BIN"), "old");
    // The card takes the next one.
    EXPECT_TRUE(handler->Save(&client, true));
    EXPECT_EQ(ReadStore("BKMK", "DATA.BIN"), payload);
}

TEST_F(SduTest, TheExplanationWaitsForItsConfirmation) {
    ISduClient describe;
    describe.userId = "SYSM";
    ASSERT_TRUE(handler->Describe(&describe));
    EXPECT_EQ(Answer(kActionCancel), "kx_describe");  // not accepted by this dialog
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(describe.done);
    G(SduHandler::kDialogRoot)->HandoffEvent(nullptr, kActionPrimary);
    ASSERT_TRUE(Finish(describe));
    EXPECT_FALSE(DialogOpen());
}

TEST_F(SduTest, SysmWithThreeSizesAlwaysHasRoomAndSizesAddUp) {
    ISduClient check;
    Calls sizes;
    check.userId = "SYSM";
    check.size = 1 << 20;
    check.size2 = 100000;
    check.size3 = 1;
    check.callback = Calls::Record;
    check.argument = reinterpret_cast<intptr_t>(&sizes);
    ASSERT_TRUE(handler->CheckSpace(&check));
    ASSERT_TRUE(Finish(check));
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.byteCount, (1024u + 97u + 32u) * 1024u);
    EXPECT_EQ(sizes.values, std::vector<int>{1 << 20});
}

TEST_F(SduTest, DestroyingTheHandlerDuringADialogEndsItsWorker) {
    WriteStore("BKMK", "DATA.BIN", std::string(50, 'x'));
    ASSERT_TRUE(handler->Load(&client));
    ASSERT_TRUE(Pump([&] { return handler->IsDialogAwaitingAnswer(); }));
    const auto start = std::chrono::steady_clock::now();
    delete handler;
    handler = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    handler = new SduHandler();  // for the fixture's tear-down
}

}  // namespace

// The save-data serialiser: the image layout, refusals, loads through the handler that match,
// that are reordered or short, and the options as one of its types.
#include "App/SaveDataSerialiser.h"
#include "app_fixture.h"
#include "save_images.h"

namespace {

using apptest::SaveFixture;

struct Block {
    std::vector<std::pair<bool, std::string>> calls;  // loaded flag, first bytes
    static void Record(char* block, unsigned size, bool loaded, void* self) {
        static_cast<Block*>(self)->calls.push_back(
            {loaded, std::string(block, std::min(size, 4u))});
    }
};

class SerialiserTest : public SaveFixture {
protected:
    void Register(SaveDataSerialiser& serialiser) {
        ASSERT_TRUE(serialiser.RegisterDataType("OPTS", 100, Block::Record, &opts));
        ASSERT_TRUE(serialiser.RegisterDataType("BKMK", 200, Block::Record, &bkmk));
    }
    std::string Image(const kivsave::Bytes& bytes) {
        return std::string(bytes.begin(), bytes.end());
    }
    void LoadAndWait(SaveDataSerialiser& serialiser) {
        ASSERT_TRUE(serialiser.Load());
        // A file of another size is a failed load: its retry is declined.
        ASSERT_TRUE(
            Pump([&] { return serialiser.IsLoadComplete() || handler->IsDialogAwaitingAnswer(); }));
        if (!serialiser.IsLoadComplete()) {
            EXPECT_EQ(Answer(UiSystem::kActionCancel), "kx_loadFailed");
        }
        ASSERT_TRUE(Pump([&] { return serialiser.IsLoadComplete(); }));
    }

    Block opts, bkmk;
};

TEST_F(SerialiserTest, TwoTypesLayOutBehindTheirTable) {
    SaveDataSerialiser serialiser;
    char* block = nullptr;
    EXPECT_FALSE(serialiser.GetDataTypeBuffer("OPTS", block));
    EXPECT_FALSE(serialiser.Load());
    EXPECT_FALSE(serialiser.Save(false));
    Register(serialiser);
    EXPECT_FALSE(serialiser.RegisterDataType(nullptr, 4, nullptr, nullptr));
    // A stored name keeps 7 bytes: a longer one could never be found again.
    EXPECT_FALSE(serialiser.RegisterDataType("LONGNAME", 4, nullptr, nullptr));
    EXPECT_FALSE(serialiser.Initialise(nullptr, icon, ResourcePtr()));
    ASSERT_TRUE(serialiser.Initialise(handler, icon, ResourcePtr()));
    EXPECT_FALSE(serialiser.Initialise(handler, icon, ResourcePtr()));
    EXPECT_FALSE(serialiser.RegisterDataType("NETW", 4, nullptr, nullptr));

    ASSERT_EQ(serialiser.GetImageSize(), 332u);
    const uint8_t* image = serialiser.GetImage();
    EXPECT_EQ(kivsave::ReadWord(image), 0u);
    EXPECT_EQ(kivsave::ReadWord(image + 4), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 8)), "OPTS");
    EXPECT_EQ(kivsave::ReadWord(image + 16), 100u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 20)), "BKMK");
    EXPECT_EQ(kivsave::ReadWord(image + 28), 200u);
    ASSERT_TRUE(serialiser.GetDataTypeBuffer("OPTS", block));
    EXPECT_EQ(block, reinterpret_cast<const char*>(image) + 32);
    ASSERT_TRUE(serialiser.GetDataTypeBuffer("BKMK", block));
    EXPECT_EQ(block, reinterpret_cast<const char*>(image) + 132);
    EXPECT_EQ(opts.calls.size(), 1u);
    EXPECT_FALSE(opts.calls[0].first);
}

TEST_F(SerialiserTest, LoadsDeliverMatchingTablesAndRewriteOthers) {
    const struct {
        const char* name;
        kivsave::Bytes file;
        int calls;  // callbacks after the one at Initialise
        bool loaded;
    } rows[] = {
        {"the same table", kivsave::BuildSysm(0x1234, {{"OPTS", 100, 'o'}, {"BKMK", 200, 'b'}}), 1,
         true},
        {"the types reordered",
         kivsave::BuildSysm(0x1234, {{"BKMK", 200, 'b'}, {"OPTS", 100, 'o'}}), 1, false},
        {"another size", kivsave::BuildSysm(0x1234, {{"OPTS", 101, 'o'}, {"BKMK", 199, 'b'}}), 1,
         false},
        {"a short file", kivsave::BuildSysm(0x1234, {{"OPTS", 100, 'o'}, {"BKMK", 100, 'b'}}), 0,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        opts.calls.clear();
        SaveDataSerialiser serialiser;
        Register(serialiser);
        ASSERT_TRUE(serialiser.Initialise(handler, icon, ResourcePtr()));
        WriteStore("SYSM", "SYSM.DAT", Image(row.file));
        LoadAndWait(serialiser);
        ASSERT_EQ(int(opts.calls.size()), 1 + row.calls);
        EXPECT_EQ(serialiser.IsLoadNotified(), row.calls == 1);
        if (row.calls) {
            EXPECT_EQ(opts.calls.back().first, row.loaded);
            if (!row.loaded) {
                EXPECT_NE(kivsave::ReadWord(serialiser.GetImage()), 0x1234u);
            }
        }
    }
}

TEST_F(SerialiserTest, ASecondLoadWithAnotherIdIsNoticed) {
    SaveDataSerialiser serialiser;
    Register(serialiser);
    ASSERT_TRUE(serialiser.Initialise(handler, icon, ResourcePtr()));
    WriteStore("SYSM", "SYSM.DAT", Image(kivsave::BuildSysm(7, {{"OPTS", 100}, {"BKMK", 200}})));
    LoadAndWait(serialiser);
    EXPECT_FALSE(serialiser.HasKxIdChanged());
    WriteStore("SYSM", "SYSM.DAT", Image(kivsave::BuildSysm(7, {{"BKMK", 200}, {"OPTS", 100}})));
    LoadAndWait(serialiser);
    EXPECT_TRUE(serialiser.HasKxIdChanged());
}

TEST_F(SerialiserTest, OptionsSavedThroughTheSerialiserComeBack) {
    SaveDataSerialiser serialiser;
    options().SetSduData(&serialiser);
    ASSERT_TRUE(serialiser.Initialise(handler, icon, ResourcePtr()));
    options().GetOption(6, "options_mp3")->SetValue(9);
    EXPECT_TRUE(options().Save());
    ASSERT_TRUE(Pump([&] { return serialiser.IsSaveComplete(); }));
    EXPECT_EQ(ReadStore("SYSM", "SYSM.DAT").size(), serialiser.GetImageSize());

    options().GetOption(6, "options_mp3")->SetValue(1);
    options().Load();
    ASSERT_TRUE(Pump([&] { return options().IsLoadComplete(); }));
    Frame();
    EXPECT_TRUE(options().IsDataLoaded());
    EXPECT_EQ(Value(6, "options_mp3"), 9);
}

}  // namespace

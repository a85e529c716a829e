// The reader's option and bookmark files with bytes changed behind its back: each load shows
// "The save data could not be loaded." (also once the file's seal is taken out of the save's
// list, and with the file as stored once the list is put back in its form from before
// sealing), and Cancel leaves the client as without a file (the description's options, no
// bookmarks), whose next save is read back whole.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "App/BookmarkManager.h"
#include "app_fixture.h"
#include "special_files.h"
#include "test_folder.h"

namespace {

using apptest::SaveFixture;

// The plain SHA-256 of the fixture's secure id, which a save from before sealing keeps.
constexpr char kSecureIdDigest[] =
    "5dfbabeedf318bf33c0927c43d7630f51b82f351740301354fa3d7fc51f0132e";

std::string WithoutLines(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) != 0) out += line + "\n";
    return out;
}

class DamagedSaveTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        bookmarks = std::make_unique<BookmarkManager>();
        bookmarks->SetSduData(handler, icon, ResourcePtr());
    }
    void TearDown() override {
        bookmarks.reset();
        SaveFixture::TearDown();
    }
    bool Idle() { return !handler->HasClient(); }
    // Runs the main loop until `done`, answering every save-data dialog with Cancel; the
    // dialogs' texts, in order.
    std::vector<std::string> UntilDone(const std::function<bool()>& done) {
        std::vector<std::string> shown;
        EXPECT_TRUE(Pump([&] {
            if (handler->IsDialogAwaitingAnswer()) {
                shown.push_back(DialogText());
                G(SduHandler::kDialogRoot)->HandoffEvent(nullptr, UiSystem::kActionCancel);
            }
            bookmarks->Update();
            return done() && Idle();
        }));
        return shown;
    }
    int SfxValue() { return Value(6, "options_sfx"); }

    // The reader's save clients whose files a load checks.
    struct Client {
        const char* user;
        const char* file;
        size_t changed;  // bytes overwritten in the middle of the file
        std::function<void()> fill;
        std::function<bool()> save;  // queues the client's save
        std::function<bool()> saved;
        std::function<void()> load;
        std::function<bool()> loaded;
        std::function<void(bool whole)> expect;  // the client's data after a load
    };
    std::vector<Client> Clients() {
        return {
            {"OPTS", "OPTDATA.DAT", 1, [&] { options().GetOption(6, "options_sfx")->SetValue(2); },
             [&] { return options().Save(); }, [&] { return Idle(); },
             [&] {
                 options().GetOption(6, "options_sfx")->SetValue(4);
                 options().Load();
             },
             [&] { return options().IsLoadComplete(); },
             [&](bool whole) {
                 EXPECT_EQ(options().IsDataLoaded(), whole);
                 EXPECT_EQ(SfxValue(), whole ? 2 : 4);
             }},
            {"BKMK", "BKMKDATA.DAT", 8,
             [&] {
                 Bookmark bookmark;
                 MediaPosition position;
                 position.ClearData();
                 bookmark.Init("comics/A", "A.lodex", 1, 0, 0, position, false, 0, 1);
                 bookmarks->Add(bookmark);
             },
             [&] { return bookmarks->Save(false); }, [&] { return bookmarks->IsSaveComplete(); },
             [&] {
                 bookmarks = std::make_unique<BookmarkManager>();
                 bookmarks->SetSduData(handler, icon, ResourcePtr());
                 bookmarks->Load();
             },
             [&] { return bookmarks->IsLoadComplete(); },
             [&](bool whole) { EXPECT_EQ(bookmarks->GetCount(), whole ? 1 : 0); }},
        };
    }

    std::unique_ptr<BookmarkManager> bookmarks;
};

TEST_F(DamagedSaveTest, ChangedBytesInEachSaveFileAskAndCancelStartsAfresh) {
    for (const Client& client : Clients()) {
        SCOPED_TRACE(client.file);
        client.fill();
        ASSERT_TRUE(client.save());
        EXPECT_TRUE(UntilDone(client.saved).empty());
        const std::filesystem::path file = Store() / client.user / client.file;
        std::string bytes = ReadStore(client.user, client.file);
        ASSERT_GT(bytes.size(), client.changed);

        // As stored, the file loads without a word.
        client.load();
        EXPECT_TRUE(UntilDone(client.loaded).empty());
        client.expect(true);

        // Changed in the middle, it asks; Cancel leaves the client as without a file.
        for (size_t i = 0; i < client.changed; ++i) bytes[bytes.size() / 2 + i] ^= 0x5A;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        client.load();
        EXPECT_EQ(UntilDone(client.loaded), std::vector<std::string>{"kx_loadFailed"});
        client.expect(false);

        // Nor does taking the file's seal out of the save's list unseal it.
        const std::filesystem::path param = Store() / client.user / "PARAM.SFO";
        const std::string sealed_list = ReadStore(client.user, "PARAM.SFO");
        std::string seal_name = std::string("file_hmac_sha256.") + client.file;
        seal_name.replace(seal_name.find(".DAT"), 1, "%2E");
        const std::string without_seal = WithoutLines(sealed_list, seal_name);
        ASSERT_NE(without_seal, sealed_list);
        std::ofstream(param, std::ios::binary | std::ios::trunc) << without_seal;
        client.load();
        EXPECT_EQ(UntilDone(client.loaded), std::vector<std::string>{"kx_loadFailed"});
        client.expect(false);

        // Nor does putting the list back in its form from before sealing, even with the file
        // as it was stored.
        for (size_t i = 0; i < client.changed; ++i) bytes[bytes.size() / 2 + i] ^= 0x5A;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        std::ofstream(param, std::ios::binary | std::ios::trunc)
            << WithoutLines(WithoutLines(WithoutLines(sealed_list, "file_hmac_sha256."),
                                         "secure_id_hmac_sha256="),
                            "param_hmac_sha256=")
            << "secure_id_sha256=" << kSecureIdDigest << "\n";
        client.load();
        EXPECT_EQ(UntilDone(client.loaded), std::vector<std::string>{"kx_loadFailed"});
        client.expect(false);

        // What is saved next is sealed again and loads whole.
        client.fill();
        ASSERT_TRUE(client.save());
        EXPECT_TRUE(UntilDone(client.saved).empty());
        client.load();
        EXPECT_TRUE(UntilDone(client.loaded).empty());
        client.expect(true);
    }
}

// In the place of each save file, a link (to a copy of the file, which would read well), a FIFO
// or the file grown to 64 MiB asks at once as changed bytes do, and Cancel starts afresh.
TEST_F(DamagedSaveTest, ALinkAFifoOrAGiantInPlaceOfEachSaveFileAsksAtOnce) {
    using kivtest::Special;
    kivtest::TestFolder elsewhere("damaged_save_outside");
    for (const Client& client : Clients()) {
        for (Special kind : {Special::kLink, Special::kFifo, Special::kGiant}) {
            SCOPED_TRACE(std::string(client.file) + ", " + kivtest::SpecialName(kind));
            client.fill();
            ASSERT_TRUE(client.save());
            EXPECT_TRUE(UntilDone(client.saved).empty());
            const std::filesystem::path file = Store() / client.user / client.file;
            const std::filesystem::path copy = elsewhere / client.file;
            std::filesystem::copy_file(file, copy,
                                       std::filesystem::copy_options::overwrite_existing);
            ASSERT_TRUE(kivtest::PlantSpecial(kind, file, copy));
            std::vector<std::string> shown;
            EXPECT_TRUE(kivtest::RunsWithoutWaitingOnAFifo(
                [&] {
                    client.load();
                    shown = UntilDone(client.loaded);
                },
                {file}));
            EXPECT_EQ(shown, std::vector<std::string>{"kx_loadFailed"});
            client.expect(false);
        }
    }
}

}  // namespace

// Save data in the forms it had before its lists were sealed for their folders, and whole save
// folders copied: a save stored in an older form reads as it is once, at the first mount of its
// product's saves on this console, and is sealed there; one put back in an older form later,
// another folder's copy and a file of either read as damaged; an older copy of the same folder
// (a backup put back) reads as it was.
#include <gtest/gtest.h>
#include <kiv/apputil.h>
#include <kiv/io.h>

#include <filesystem>
#include <functional>
#include <string>

#include "apputil/param_file.h"
#include "apputil/save_names.h"
#include "apputil/sealing_record.h"
#include "apputil_fixture.h"

namespace {

using namespace apputiltest;
using kivhost::apputil::CheckParamText;
using kivhost::apputil::ParamCheck;
using kivhost::apputil::SaveFolderName;
using kivhost::apputil::SealKey;

// A save's list as the older forms wrote it, made from the same save's sealed list.
struct OlderForm {
    const char* what;
    std::function<std::string(const std::string& sealed)> from;
};
std::string WithIdDigest(const std::string& sealed, bool file_seals) {
    std::string fields =
        WithoutLines(WithoutLines(sealed, "secure_id_hmac_sha256="), "param_hmac_sha256=");
    if (!file_seals) fields = WithoutLines(fields, "file_hmac_sha256.");
    return fields + "secure_id_sha256=" + kivhost::apputil::SecureIdDigest(kId) + "\n";
}
const OlderForm kOlderForms[] = {
    {"before sealing: the id's plain digest and no seals",
     [](const std::string& sealed) { return WithIdDigest(sealed, false); }},
    {"before the list was sealed: the id's plain digest and the files' seals",
     [](const std::string& sealed) { return WithIdDigest(sealed, true); }},
    {"sealed before the list's seal named its folder",
     [](const std::string& sealed) {
         const std::string body = WithoutLines(sealed, "param_hmac_sha256=");
         return body + "param_hmac_sha256=" + kivhost::apputil::HmacText(SealKey(kId), body) + "\n";
     }},
};

class SealFormsTest : public AppUtilTest {
protected:
    void PutInForm(const char* user, const OlderForm& form) {
        const fs::path param = Folder(user) / "PARAM.SFO";
        WriteHostFile(param, form.from(ReadHostFile(param)));
    }
    // The file's bytes, or "damaged" when it opens and its reads fail.
    std::string Read(const std::string& name) {
        int error = 0;
        std::string bytes = ReadDeviceFile(("savedata0:" + name).c_str(), &error);
        return error == KIV_IO_ERROR_IO ? "damaged" : error ? std::to_string(error) : bytes;
    }
    ParamCheck ListCheck(const char* user) {
        return CheckParamText(ReadHostFile(Folder(user) / "PARAM.SFO"), SealKey(kId),
                              SaveFolderName(product_, user));
    }
};

// A store from before: two saves of the product in the older form and no record of sealing.
// The first mount seals both as they are; from there on a change reads as damaged.
TEST_F(SealFormsTest, AStoredSaveOfAnOlderFormReadsAsItIsAndIsSealedAtTheFirstMount) {
    for (const OlderForm& form : kOlderForms) {
        SCOPED_TRACE(form.what);
        ASSERT_EQ(Create("user"), 0);
        ASSERT_EQ(WriteDeviceFile("savedata0:OLD.DAT", "stored"), 6);
        ASSERT_EQ(WriteDeviceFile("savedata0:KEPT.DAT", "kept"), 4);
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        ASSERT_EQ(Create("other"), 0);
        ASSERT_EQ(WriteDeviceFile("savedata0:OTHER.DAT", "the other's"), 11);
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        PutInForm("user", form);
        PutInForm("other", form);
        fs::remove(kivhost::apputil::SealingRecordPath(product_));

        ASSERT_EQ(Mount("user"), 0);
        EXPECT_EQ(Read("OLD.DAT"), "stored");
        EXPECT_EQ(Read("KEPT.DAT"), "kept");
        EXPECT_TRUE(kivhost::apputil::SealsSavesOf(product_));
        for (const char* user : {"user", "other"}) {
            SCOPED_TRACE(user);
            EXPECT_EQ(ListCheck(user), ParamCheck::kSealed);
            const std::string param = ReadHostFile(Folder(user) / "PARAM.SFO");
            EXPECT_NE(param.find("title=Title\\nwith a line\n"), std::string::npos) << param;
        }
        WriteHostFile(Folder("user") / "OLD.DAT", "storez");
        EXPECT_EQ(Read("OLD.DAT"), "damaged");
        WriteHostFile(Folder("user") / "NEW.DAT", "dropped in");
        EXPECT_EQ(Read("NEW.DAT"), "damaged");
        EXPECT_EQ(Read("KEPT.DAT"), "kept");
        // The save that was not mounted was sealed with the first.
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        ASSERT_EQ(Mount("other"), 0);
        EXPECT_EQ(Read("OTHER.DAT"), "the other's");
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        RemoveSaves();
    }
}

// Once the console seals the product's saves, a list put back in an older form vouches for no
// file of its folder, edited or not, however the file was stored, and the program's next write
// brings none back.
TEST_F(SealFormsTest, EveryFileOfASaveDowngradedToAnOlderFormReadsAsDamaged) {
    const std::string stored = "stored bytes";
    struct StoredFile {
        const char* name;
        std::function<void()> store;  // stores `stored` under the name, as the row says
    };
    const StoredFile files[] = {
        {"DBID.DAT", [&] { WriteDeviceFile("savedata0:DBID.DAT", stored); }},
        {"OPTDATA.DAT",  // written under a temporary name and renamed over, as programs save
         [&] {
             WriteDeviceFile("savedata0:~OPTDATA.DAT", stored);
             kivIoRename("savedata0:~OPTDATA.DAT", "savedata0:OPTDATA.DAT");
         }},
        {"~BKMKDATA.DAT", [&] { WriteDeviceFile("savedata0:~BKMKDATA.DAT", stored); }},
        {"ICON0.PNG",  // cut to its size
         [&] {
             WriteDeviceFile("savedata0:ICON0.PNG", stored + " and more");
             KivIoStat size{};
             size.st_size = stored.size();
             kivIoChstat("savedata0:ICON0.PNG", &size, KIV_CST_SIZE);
         }},
        {"CACHE/BIN0",  // in a folder of the save
         [&] {
             kivIoMkdir("savedata0:CACHE", 0);
             WriteDeviceFile("savedata0:CACHE/BIN0", stored);
         }},
    };
    for (const StoredFile& file : files) {
        for (const OlderForm& form : kOlderForms) {
            SCOPED_TRACE(std::string(file.name) + ", " + form.what);
            ASSERT_EQ(Create("user"), 0);
            file.store();
            ASSERT_EQ(WriteDeviceFile("savedata0:KEPT.DAT", "kept"), 4);
            ASSERT_EQ(Read(file.name), stored);
            ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);

            PutInForm("user", form);
            WriteHostFile(Folder("user") / file.name, "edited bytes");
            ASSERT_EQ(Mount("user"), 0);
            EXPECT_EQ(Read(file.name), "damaged");
            EXPECT_EQ(Read("KEPT.DAT"), "damaged");
            ASSERT_EQ(WriteDeviceFile("savedata0:KEPT.DAT", "kept anew"), 9);
            EXPECT_EQ(Read("KEPT.DAT"), "kept anew");
            EXPECT_EQ(Read(file.name), "damaged");
            ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
            ASSERT_EQ(Mount("user"), 0);
            EXPECT_EQ(Read(file.name), "damaged");
            ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
            fs::remove_all(Folder("user"));
        }
    }
}

// A whole save folder put in place of another: an older copy of the same save, as a backup put
// back, reads as it was; the copy of another save of the same id, of this product or another,
// reads as damaged, and so does an older list beside today's file.
TEST_F(SealFormsTest, ACopyOfAnotherSavesFolderReadsAsDamagedAndAnOlderCopyOfItsOwnReads) {
    struct Copy {
        std::string param, data;
    };
    auto save = [&](const std::string& product, const char* user, const std::string& data) {
        EXPECT_EQ(
            kivAppUtilSaveDataCreateAndMount(product.c_str(), user, "savedata0:", kId, &param_), 0);
        EXPECT_EQ(WriteDeviceFile("savedata0:DATA.BIN", data), int(data.size()));
        EXPECT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        const fs::path folder = kivhost::apputil::SaveFolder(product, user);
        return Copy{ReadHostFile(folder / "PARAM.SFO"), ReadHostFile(folder / "DATA.BIN")};
    };
    const Copy older = save(product_, "user", "mine, older");
    const Copy today = save(product_, "user", "mine, today");
    const Copy other = save(product_, "other", "the other save's");
    const Copy other_product = save(other_product_, "user", "another product's");
    struct Row {
        const char* what;
        Copy copy;
        const char* reads;
    };
    const Row rows[] = {
        {"an older copy of the same save", older, "mine, older"},
        {"the older copy's list beside today's file", {older.param, today.data}, "damaged"},
        {"another save of the product", other, "damaged"},
        {"a save of another product with the same id", other_product, "damaged"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WriteHostFile(Folder("user") / "PARAM.SFO", row.copy.param);
        WriteHostFile(Folder("user") / "DATA.BIN", row.copy.data);
        ASSERT_EQ(Mount("user"), 0);
        EXPECT_EQ(Read("DATA.BIN"), row.reads);
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
    }
}

}  // namespace

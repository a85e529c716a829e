// The engine a library run stands on (files, folders, archives, tasks, locales, textures) over a
// fresh copy of the sample run root: host0/comics/ and the database folder, with the variants
// beside them to copy in.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "App/DatabaseRegistry.h"
#include "App/DatabaseStoreSdu.h"
#include "App/LocaleManager.h"
#include "Fs/DirParser.h"
#include "Task/TaskManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureManager.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace librarytest {

namespace fs = std::filesystem;

constexpr const char kMediaFolder[] = "comics";
constexpr const char kDbFolder[] = "ZORB\\SAVEDATA\\QZXW40417DTBS";

inline std::string ReadHost(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LibraryRunFixture : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        host = fs::path(std::getenv("KIV_ROOT")) / "host0";
        fs::remove_all(host / kMediaFolder);
        fs::remove_all(host / kDbFolder);
        fs::remove_all(host / "ZORB");  // as earlier runs laid it out
        fs::copy(fs::path(KIV_LIBRARY_ROOT) / "host0", host,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        textures = std::make_unique<TextureManager>();
        locales = std::make_unique<LocaleManager>();
        tasks = std::make_unique<TaskManager>();
    }
    void TearDown() override {
        tasks.reset();
        locales.reset();
        textures.reset();
        registry.Reset();
        store.Reset();
        fs::remove_all(host / kMediaFolder);
        fs::remove_all(host / kDbFolder);
        fs::remove_all(host / "ZORB");  // as earlier runs laid it out
        ArchiveFixture::TearDown();
    }

    static fs::path Variant(const std::string& name) {
        return fs::path(KIV_LIBRARY_ROOT) / "variants" / name;
    }
    fs::path Comics() const { return host / kMediaFolder; }
    // One folder whose name holds the backslashes, as the host keeps it.
    fs::path DbFolder() const { return host / kDbFolder; }
    // Copies a variant's files into a folder of the run root, a second later than now, so that
    // a replaced file is newer than the one it replaces.
    void CopyIn(const std::string& variant, const fs::path& to) const {
        for (const auto& entry : fs::directory_iterator(Variant(variant))) {
            const fs::path target = to / entry.path().filename();
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            fs::last_write_time(target, fs::file_time_type::clock::now() + std::chrono::seconds(2));
        }
    }
    // Keeps only the named comics in the comics folder.
    void KeepOnly(const std::vector<std::string>& names) const {
        for (const auto& entry : fs::directory_iterator(Comics())) {
            const std::string name = entry.path().filename().string();
            if (std::find(names.begin(), names.end(), name) == names.end()) fs::remove(entry);
        }
    }
    // Runs the main loop's task completions until the condition holds (at most ten seconds).
    bool Pump(const std::function<bool()>& done, const std::function<void()>& frame = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            tasks->Update();
            if (frame) frame();
            Thread::Delay(200);
        }
        return true;
    }
    // A store over the block the media manager would take, without save data.
    void InitialiseRegistry() {
        store.Initialise(kDbFolder, nullptr);
        registry.Initialise(&store);
    }
    std::vector<std::string> RecordNames() const {
        std::vector<std::string> names;
        for (unsigned i = 0; i < registry.GetNumEntries(); ++i)
            names.push_back(registry.GetEntry(i)->fileName);
        return names;
    }
    DatabaseEntry* Record(const char* name) const {
        for (unsigned i = 0; i < registry.GetNumEntries(); ++i)
            if (std::string(registry.GetEntry(i)->fileName) == name) return registry.GetEntry(i);
        return nullptr;
    }

    fs::path host;
    DirParser dirs;
    TextureCache cache;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<LocaleManager> locales;
    std::unique_ptr<TaskManager> tasks;
    DatabaseStoreSdu store;
    DatabaseRegistry registry;
};

}  // namespace librarytest

// Reads the runs' save files and compares their captured frames with the goldens.
#include "saved_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "rgb_png.h"
#include "run_root.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool UpdatingGoldens() {
    const char* update = std::getenv("KIV_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

}  // namespace

fs::path SaveFolder(const std::string& userId) {
    return RunRoot() / "savedata0" / "QZXW40417" / userId;
}

bool ReadBookmarks(std::vector<Bookmark>* bookmarks) {
    const std::string bytes = ReadFile(SaveFolder("BKMK") / "BKMKDATA.DAT");
    if (bytes.size() != BookmarkManager::kDataSize) return false;
    auto data = std::make_unique<BookmarkManager::Data>();
    std::memcpy(static_cast<void*>(data.get()), bytes.data(), bytes.size());
    if (std::memcmp(data->header, BookmarkManager::kHeader, 4) != 0 || data->count < 0 ||
        data->count > BookmarkManager::kMaxBookmarks)
        return false;
    bookmarks->assign(data->records, data->records + data->count);
    return true;
}

bool ReadDatabaseEntry(const std::string& archiveName, DatabaseEntry* entry) {
    const std::string bytes = ReadFile(SaveFolder("DTBS") / "DBID.DAT");
    if (bytes.size() < sizeof(DatabaseHeader)) return false;
    DatabaseHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    for (size_t i = 0; i < header.count; ++i) {
        const size_t at = sizeof header + i * sizeof(DatabaseEntry);
        if (at + sizeof(DatabaseEntry) > bytes.size()) return false;
        std::memcpy(static_cast<void*>(entry), bytes.data() + at, sizeof(DatabaseEntry));
        if (archiveName == std::string(entry->fileName, strnlen(entry->fileName, 80))) return true;
    }
    return false;
}

std::vector<Capture> Captures(const std::string& script) {
    std::vector<Capture> captures;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        uint64_t frame = 0;
        std::string what, name;
        if (words >> frame >> what >> name && what == "capture") captures.push_back({frame, name});
    }
    return captures;
}

uint64_t CaptureFrame(const std::string& script, const std::string& name) {
    for (const Capture& capture : Captures(script))
        if (capture.name == name) return capture.frame;
    return 0;
}

std::string ReadTestData(const std::string& name) {
    return ReadFile(fs::path(KIV_E2E_DATA) / name);
}

::testing::AssertionResult CapturesMatchGoldens(const std::string& script, int tolerance,
                                                const std::vector<FrameArea>& ignored) {
    for (const Capture& capture : Captures(script)) {
        const std::string& name = capture.name;
        const fs::path captured = RunRoot() / "captures" / name;
        const fs::path golden = fs::path(KIV_E2E_DATA) / name;
        if (UpdatingGoldens()) {
            std::error_code error;
            fs::copy_file(captured, golden, fs::copy_options::overwrite_existing, error);
            if (error) return ::testing::AssertionFailure() << "cannot write " << golden;
            continue;
        }
        kivtest::RgbImage frame, expected;
        if (!kivtest::ReadRgbPng(captured.string(), &frame))
            return ::testing::AssertionFailure() << name << " was not captured";
        if (!kivtest::ReadRgbPng(golden.string(), &expected))
            return ::testing::AssertionFailure()
                   << golden << " is missing; make it with KIV_UPDATE_GOLDEN=1";
        if (frame.width != expected.width || frame.height != expected.height)
            return ::testing::AssertionFailure()
                   << name << " is " << frame.width << " x " << frame.height << ", its golden "
                   << expected.width << " x " << expected.height;
        for (size_t i = 0; i < frame.rgb.size(); ++i) {
            const uint32_t px = uint32_t(i / 3 % frame.width), py = uint32_t(i / 3 / frame.width);
            if (std::any_of(ignored.begin(), ignored.end(),
                            [&](const FrameArea& area) { return area.Holds(px, py); }))
                continue;
            const int difference = std::abs(int(frame.rgb[i]) - int(expected.rgb[i]));
            if (difference > tolerance)
                return ::testing::AssertionFailure()
                       << name << ": pixel (" << i / 3 % frame.width << ", " << i / 3 / frame.width
                       << ") channel " << i % 3 << " differs by " << difference;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace e2e

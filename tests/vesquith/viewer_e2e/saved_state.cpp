// Reads the runs' save files and compares their captured frames with the goldens.
#include "saved_state.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "run_root.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty string, not an error, so the readers
// below catch it by their size checks.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the exact value "1" counts; unset, empty or "true" leaves the goldens alone.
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
    // The count comes from the file and bounds the copy below, so it is checked first; a negative
    // or too large one would reach outside the records.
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
    // Entries lie back to back after the header. The stored count may promise more than the file
    // holds, so each entry's end is checked before it is copied.
    for (size_t i = 0; i < header.count; ++i) {
        const size_t at = sizeof header + i * sizeof(DatabaseEntry);
        if (at + sizeof(DatabaseEntry) > bytes.size()) return false;
        // The caller's entry doubles as the scratch buffer: after a false return it may hold the
        // last entry that did not match.
        std::memcpy(static_cast<void*>(entry), bytes.data() + at, sizeof(DatabaseEntry));
        // A name that fills all 80 bytes has no terminator, hence the bounded length.
        if (archiveName == std::string(entry->fileName, strnlen(entry->fileName, 80))) return true;
    }
    return false;
}

uint64_t CaptureFrame(const std::string& script, const std::string& name) {
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        uint64_t frame = 0;
        std::string what, captured;
        // For "full.png", the line "120 capture full.png" gives 120; lines without a leading
        // number or with fewer than three words are passed over, and the first match wins.
        if (words >> frame >> what >> captured && what == "capture" && captured == name)
            return frame;
    }
    return 0;
}

std::string ReadTestData(const std::string& name) {
    return ReadFile(fs::path(KIV_E2E_DATA) / name);
}

::testing::AssertionResult CapturesMatchGoldens(const std::string& script, int tolerance,
                                                const std::vector<FrameArea>& ignored) {
    // The pictures are read from the run root, so compare before the next ResetRunRoot empties its
    // captures folder.
    uirender::SetReportName("test_vesquith_viewer_e2e");
    if (uirender::FinishCaptures(uirender::SummariseScript(script).captures,
                                 (RunRoot() / "captures").string(), KIV_E2E_DATA, UpdatingGoldens(),
                                 tolerance, "KIV_UPDATE_GOLDEN=1", ignored) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the captures do not match their goldens (see above)";
}

}  // namespace e2e

// kivsave_library: writes the media database images and older reading lists of the library's
// run root: the database folder (empty), a sound "DBID.DAT" with its damaged forms, and list
// blocks, sound and damaged.
//   kivsave_library ROOT
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "save_database.h"

namespace {

namespace fs = std::filesystem;

// The database folder: one folder whose name holds the backslashes, as the host keeps it.
const fs::path kDatabaseFolder = "ZORB\\SAVEDATA\\QZXW40417DTBS";

bool WriteFile(const fs::path& path, const kivsave::Bytes& bytes) {
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (out) return true;
    std::fprintf(stderr, "kivsave_library: cannot write %s\n", path.c_str());
    return false;
}

// The comics of the library sample in catalogue order; the book was read last.
std::vector<kivsave::DatabaseRecordText> SampleRecords() {
    using R = kivsave::DatabaseRecordText;
    R harbour{"harbour_01.lodex", "Harbour Lights", "Quay Books", "en-GB", 1, 3, {17}};
    R night1{"night_01.lodex", "Night Harbour", "Harbour Press", "en-GB", 1, 2, {1, 15, 24}};
    R night1fr{"night_01_fr.lodex", "Night Harbour", "Harbour Press", "fr-FR", 1, 2, {24}};
    R night2{"night_02.lodex", "Night Harbour", "Harbour Press", "en-GB", 2, 2, {1, 2, 24}};
    R tides{"tides.mnb", "Tides", "Quay Books", "", 3, 7, {15, 19, 24}};
    tides.flags |= kivsave::kRecordHasPosition | kivsave::kRecordLastRead;
    tides.format = 0;
    tides.archiveType = 3;  // a book's sections are found again when it is opened
    tides.positionIndex = 4;
    return {harbour, night1, night2, night1fr, tides};  // series, language, issue
}

// Bytes of one list entry: length, name, terminator.
void AppendEntry(kivsave::Bytes& block, size_t& at, const std::string& name, int32_t length) {
    for (int i = 0; i < 4; ++i) block[at + size_t(i)] = uint8_t(uint32_t(length) >> (8 * i));
    std::memcpy(block.data() + at + 4, name.data(), name.size());
    at += 4 + name.size() + 1;
}

// A block whose second entry is damaged; the first one is sound.
kivsave::Bytes DamagedBlock(const std::string& kind) {
    kivsave::Bytes block = kivsave::BuildListBlock({});
    size_t at = 4;
    AppendEntry(block, at, "night_01.lodex", 14);
    const size_t first = at - 4;
    const int32_t length = kind == "zero-length" ? 0 : kind == "long-length" ? 80 : 14;
    AppendEntry(block, at, "night_02.lodex", length);
    uint32_t used = uint32_t(at - 4);
    if (kind == "crossing") used = uint32_t(first + 10);  // the second entry passes the end
    if (kind == "used-over") used = 16381;
    for (int i = 0; i < 4; ++i) block[size_t(i)] = uint8_t(used >> (8 * i));
    return block;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kivsave_library ROOT\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code code;
    fs::create_directories(root / "host0" / kDatabaseFolder, code);

    const fs::path dbid = root / "variants" / "dbid";
    const std::vector<kivsave::DatabaseRecordText> records = SampleRecords();
    constexpr uint32_t kId = 0x5EED0001u;
    kivsave::Bytes cut = kivsave::BuildDatabase(kId, records);
    kivsave::Damage(cut, "truncate");
    std::vector<kivsave::DatabaseRecordText> unsafe = records;
    unsafe[0].fileName = "../harbour_01.lodex";
    unsafe[1].fileName = "sub/night_01.lodex";
    std::vector<kivsave::DatabaseRecordText> unterminated = records;
    unterminated[0].fileName = std::string(80, 'f');
    unterminated[0].series = std::string(164, 's');
    unterminated[0].language = "en-GB-xx";
    const std::vector<std::pair<std::string, kivsave::Bytes>> images = {
        {"DBID.DAT", kivsave::BuildDatabase(kId, records)},
        {"other-capacity.DAT", kivsave::BuildDatabase(kId, records, 10)},
        {"wrong-version.DAT", kivsave::BuildDatabase(kId, records, 1000, -1, "0.2")},
        {"count-over.DAT", kivsave::BuildDatabase(kId, records, 1000, 1001)},
        {"unterminated.DAT", kivsave::BuildDatabase(kId, unterminated)},
        {"parent-names.DAT", kivsave::BuildDatabase(kId, unsafe)},
        {"cut.DAT", cut},
    };
    for (const auto& [name, bytes] : images)
        if (!WriteFile(dbid / name, bytes)) return 1;

    // The unread list runs over two blocks, a first comic at its start and a second at its end.
    std::vector<std::string> unread = {"night_01.lodex"};
    for (int i = 0; i < 900; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "gone_%04d.lodex", i);
        unread.push_back(name);
    }
    unread.push_back("night_02.lodex");
    const fs::path lists = root / "variants" / "oldlists";
    const std::vector<kivsave::Bytes> unreadBlocks = kivsave::BuildListBlocks(unread);
    for (size_t i = 0; i < unreadBlocks.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%08zu.UN", i);
        if (!WriteFile(lists / name, unreadBlocks[i])) return 1;
    }
    if (!WriteFile(lists / "00000000.RA", kivsave::BuildListBlock({"harbour_01.lodex"})) ||
        !WriteFile(lists / "00000000.ml", kivsave::BuildListBlock({"night_01.lodex"})) ||
        !WriteFile(lists / "00000007.un", kivsave::BuildListBlock({"night_01.lodex"})) ||
        !WriteFile(lists / "00000000.AL", kivsave::BuildListBlock({"night_01.lodex"})) ||
        !WriteFile(lists / "keep.txt", kivsave::Bytes{'k', 'e', 'e', 'p'}))
        return 1;
    for (const char* kind : {"used-over", "crossing", "zero-length", "long-length"})
        if (!WriteFile(root / "variants" / "oldlists-damaged" / kind / "00000000.UN",
                       DamagedBlock(kind)))
            return 1;
    return 0;
}

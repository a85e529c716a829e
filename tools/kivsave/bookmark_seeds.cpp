// kivsave_bookmarks: writes bookmark images into a folder: a sound file of three bookmarks in
// two groups and the damaged forms the loader must refuse or mend.
//   kivsave_bookmarks DIR
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "save_bookmarks.h"

// Builds every image in memory from the same three sound records, then writes each one to DIR as
// BKMK-<name>.bin. Most damaged forms are made by handing BuildBookmarks a bad field; the
// truncated one is cut from the finished sound image. DIR must already exist, as opening a file
// does not create folders, and the first failed write ends the run with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kivsave_bookmarks DIR\n");
        return 2;
    }
    using kivsave::BookmarkRecord;
    const std::vector<BookmarkRecord> sound = {{"comics/A", "A.lodex", 1, 3, 5, 2},
                                               {"comics/B", "B.lodex", 1, 1, 1, 1},
                                               {"comics/B", "B.lodex", 0, 0, 0, 1}};
    // In "count250" only the count word says 250; the image still holds three filled records in
    // its 200 slots.
    std::vector<std::pair<std::string, kivsave::Bytes>> images = {
        {"sound", kivsave::BuildBookmarks(sound)},
        {"version075", kivsave::BuildBookmarks(sound, 0x3F400000)},
        {"count250", kivsave::BuildBookmarks(sound, kivsave::kBookmarkVersion07, 250)},
        {"folder", kivsave::BuildBookmarks({{"comics/A", "../A.lodex"}, sound[1]})},
        {"unterminated", kivsave::BuildBookmarks({{std::string(600, 'p'), std::string(80, 'n')}})},
    };
    // This copies the first entry, so "sound" must stay at the front of the list.
    kivsave::Bytes truncated = images[0].second;
    kivsave::Damage(truncated, "truncate");
    images.emplace_back("truncated", truncated);
    for (const auto& [name, bytes] : images) {
        const std::string path = std::string(argv[1]) + "/BKMK-" + name + ".bin";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "kivsave_bookmarks: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

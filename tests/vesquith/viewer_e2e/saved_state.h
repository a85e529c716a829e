// The program's save files as the runs left them: the bookmark data and the media database's
// entries, read byte for byte in their stored layouts; and the captured frames against their
// golden pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "App/BookmarkManager.h"
#include "App/DatabaseEntry.h"
#include "run_script.h"

namespace e2e {

// The save-data folder of one user id ("BKMK", "DTBS", "OPTS").
std::filesystem::path SaveFolder(const std::string& userId);

// The bookmarks in use of "BKMKDATA.DAT"; false when the file is missing, of another size or
// not bookmark data.
bool ReadBookmarks(std::vector<Bookmark>* bookmarks);

// The database entry of an archive in "DBID.DAT"; false when the file or the entry is missing.
bool ReadDatabaseEntry(const std::string& archiveName, DatabaseEntry* entry);

// The frame of the script's capture of that name; 0 when the script has none.
uint64_t CaptureFrame(const std::string& script, const std::string& name);

// A file of the test data folder (scripts, goldens).
std::string ReadTestData(const std::string& name);

// A part of a 480 x 272 frame left out of the comparison.
using uirender::FrameArea;

// Each captured frame of the script against the golden picture of its name within
// `tolerance` per channel, outside `ignored` (the differences are printed); with
// KIV_UPDATE_GOLDEN=1 the captures become the goldens.
::testing::AssertionResult CapturesMatchGoldens(const std::string& script, int tolerance = 8,
                                                const std::vector<FrameArea>& ignored = {});

}  // namespace e2e

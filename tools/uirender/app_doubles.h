// The reader application's services as uirender answers them: texts from the description's
// string table, and a small library whose covers are the archive's test covers.
#pragma once

#include <string>

namespace uirender {

// Reads "key=text" lines; false when the file exists but cannot be read. No file: no texts.
bool LoadStringTable(const std::string& path);

// The library: eight comics whose covers cycle through the archive's "covers/" pictures (none
// when the archive has none). An item is ready from frame 3 on; before that it loads.
void OpenSampleLibrary(int archiveId);
void CloseSampleLibrary();
void SetLibraryFrame(int frame);

}  // namespace uirender

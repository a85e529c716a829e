// The reader application's services as uirender answers them: texts from the description's
// string table, and a small library whose covers are the archive's test covers.
#pragma once

#include <string>

#include "Ui/FrontendServices.h"

namespace uirender {

// Reads "key=text" lines into one static locale of the front-end manager's current language
// (the first text of a key wins); false when the file exists but cannot be read. No file: no
// texts.
bool LoadStringTable(const std::string& path);
// Unregisters the texts' locale.
void CloseStringTable();

// The option sets at their defaults as the renderers read them: the second control scheme.
class DefaultOptions : public OptionsSource {
public:
    int GetNumOptions(int) const override { return 0; }
    FrontendOption* GetOptionAt(int, int) override { return nullptr; }
    FrontendOption* GetOption(int set, const char* tag) override;
    void Store() override {}
    bool EqualToStored() const override { return true; }
    bool Save() override { return false; }
};

// The application's front-end manager over uirender's UI manager and default options.
class RenderFrontend : public FrontendManager {
public:
    UiSystem::UiManager* GetUiManager() override { return ui; }
    OptionsSource* GetOptionsSource() override { return &options; }
    UiSystem::UiManager* ui = nullptr;
    DefaultOptions options;
};

// The library: eight comics whose covers cycle through the archive's "covers/" pictures (none
// when the archive has none). An item is ready from frame 3 on; before that it loads.
class SampleLibrary : public MediaLoadedSet {
public:
    int GetNumFilteredItems() const override;
    int GetItem(int index, MetadataInfo const** metadata, TexturePtr* cover) override;
    int GetDisplayItem(bool hd, int index, char const** name, TexturePtr* cover,
                       unsigned int& coverWidth) override;
    int GetFilterItemCount(unsigned int row) const override;
    // The browse level a filter menu lists: eight genres "sample_genre_1".."8" with counts,
    // the fourth still being counted (-1).
    const char* GetFilterItem(unsigned int index, int* count) override;
    MediaState GetMediaState() const override;
};
void OpenSampleLibrary(int archiveId);
void CloseSampleLibrary();
void SetLibraryFrame(int frame);

}  // namespace uirender

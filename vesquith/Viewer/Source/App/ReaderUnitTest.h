// A developer module in place of the Viewer: opens every comic of the media folder in turn in
// a reader with a minimal helper; start and select step through the archives.
#pragma once

#include <string>
#include <vector>

#include "App/MediaItem.h"
#include "App/MediaState.h"
#include "App/ReaderHelperTest.h"
#include "Kernel/AppModule.h"

class Reader;

class ReaderUnitTest : public AppModule, public IMediaStateAwareness {
public:
    static constexpr const char* kMediaDir = "comics";
    static constexpr unsigned kDetailsColour = 0xAA333333;

    ReaderUnitTest() = default;
    ~ReaderUnitTest() override;

    void Init() override;
    void Run() override;
    void Shutdown() override;

    void RetrieveArchiveList();
    void LoadArchive(int index);
    void UnloadArchive();
    void Update();
    void Render();
    bool IsFsAccessible() const { return true; }
    void OnMediaStateChange(State) override {}

    void SetShowDetails(bool show) { m_showDetails = show; }
    const std::vector<std::string>& GetArchives() const { return m_archives; }
    int GetIndex() const { return m_index; }
    const Reader* GetReader() const { return m_reader; }
    unsigned GetFileSize() const { return m_fileSize; }
    // The details line of the current archive ("Archive: name (size MB) [n/count]").
    std::string DetailsLine() const;

private:
    void DropReader();

    MediaState m_mediaState;
    std::vector<std::string> m_archives;
    int m_index = -1;
    MediaItem m_mediaItem;
    Reader* m_reader = nullptr;
    ReaderHelperTest m_helper;
    unsigned m_fileSize = 0;
    bool m_showDetails = true;
    bool m_pushedFileServer = false;
};

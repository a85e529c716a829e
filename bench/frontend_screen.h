// The reader's own UI description, set up as the program sets it up over the real engine,
// graphics and UI archive, with a library of twelve comics and a bookmark store answered from
// tables built once; and the measuring loop of the screen benchmarks: a motion (a carousel glide,
// a slide between bookmarked comics) run frame by frame through Update and Render, against
// replaying the draws each of those frames made straight through the graphics.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/MediaLoadedSet.h"
#include "Frontend/FrontendBookmarks.h"
#include "Graphics/DrawRecorder.h"
#include "Memory/MemManager.h"
#include "UiSystem/source/UiManager.h"
#include "quiet_viewer.h"

namespace frontend_bench {

// Twelve comics of three series, every one loaded with its cover.
class BenchLibrary : public MediaLoadedSet {
public:
    static constexpr int kComics = 12;
    ~BenchLibrary() override;
    // Records and covers; the covers are ready textures in the texture cache.
    void Build();
    int GetNumFilteredItems() const override { return kComics; }
    int NormaliseIndex(int index) const override { return ((index % kComics) + kComics) % kComics; }
    int GetItem(int index, MetadataInfo const** record, TexturePtr* cover) override;
    int GetDisplayItem(bool hd, int index, char const** name, TexturePtr* cover,
                       unsigned int& coverWidth) override;
    int GetFilterItemCount(unsigned int) const override { return 1; }
    bool IsMediaManagerReady() const override { return true; }
    MediaState GetMediaState() const override { return kMediaAvailable; }
    void RefreshIfWasCancelled() override {}
    TexturePtr const& Cover(int index) const { return m_covers[size_t(index) % m_covers.size()]; }

private:
    MetadataInfo m_records[kComics];
    std::vector<std::vector<uint32_t>> m_texels;
    std::vector<TexturePtr> m_covers;
};

// Four bookmarked comics with two, three, one and two bookmarks.
class BenchBookmarks : public FrontendBookmarks {
public:
    BenchBookmarks();
    int TrawlBookmarks(int n) const override;
    int GetNumBookmarksForMediaItem(int group) const override;
    FrontendBookmark* GetBookmark(int group, int index) override;
    bool RemoveBookmark(int, int) override { return false; }
    int GetLastAccessed(int* index) const override;
    void Save(bool) override {}
    bool IsSaveComplete() const override { return true; }
    void RegisterLoadCb(LoadCallback, void*) override {}
    int GetCount() const override;
    bool IsOrderedByPage() const override { return m_byPage; }
    void SetOrderedByPage(bool byPage) override { m_byPage = byPage; }
    FrontendBookmark& GetResumeBookmark() override { return m_groups[0][0]; }

private:
    static constexpr int kGroups = 4, kMostPerGroup = 3;
    FrontendBookmark m_groups[kGroups][kMostPerGroup];
    int m_counts[kGroups] = {2, 3, 1, 2};
    bool m_byPage = false;
};

// Every bookmarked comic's archive present and its cover (the library's) loaded.
class BenchBookmarkCovers : public BookmarkCoverSource {
public:
    explicit BenchBookmarkCovers(BenchLibrary const& library);
    void Initialise(unsigned char, unsigned char) override {}
    void SetMediaDir(const char*) override {}
    void Refresh(int, bool) override {}
    void CancelAllRequests(bool) override {}
    int GetItem(int group, Entry** entry) override;
    bool FetchPreview(int, int, int) override { return false; }
    void InvalidatePreview() override {}

private:
    Entry m_entries[4];
};

// The engine, graphics, UI archive and description, up for the whole benchmark program.
class FrontendScreen {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Null (the reason printed) when something does not start; made once.
    static FrontendScreen* Get();
    // Ends what Get started.
    static void End();

    UiSystem::UiManager& Ui();
    UiSystem::GadgetBase* Find(const char* id);
    // The root context switched to with `focus` focused, as the program opens a screen, and
    // the screens `shown` shown.
    void Open(const char* focus, std::vector<const char*> const& shown);
    // One action through the UI's input routing, as a pad press gives it.
    void Press(int action);
    // One frame of the program: Update and Render between the frame's begin and end; with a
    // log, the frame's draws are logged to it; with `allocations`, the heap allocations of the
    // Update and Render are added to it.
    void Frame(DrawRecorder* log = nullptr, unsigned long long* allocations = nullptr);
    // One frame that replays a log between the same begin and end.
    void Replay(DrawRecorder const& log, unsigned long long* allocations = nullptr);
    // Blocks allocated from the UI pool so far.
    unsigned long long UiPoolAllocations();

    BenchLibrary& Library();
    ui_fakes::QuietViewer& Viewer();

private:
    struct Program;
    FrontendScreen() = default;
    bool Start();
    void Stop();
    std::unique_ptr<Program> m_program;
};

// A motion of a screen: `open` shows it, `kick` starts the n-th motion (they alternate in
// direction, so two of them bring the screen back), `moving` tells whether it still moves.
struct Motion {
    std::function<void(FrontendScreen&)> open;
    std::function<void(FrontendScreen&, int)> kick;
    std::function<bool(FrontendScreen&)> moving;
};

// The kick of a motion that goes right on even and left on odd kicks.
void PressRightThenLeft(FrontendScreen& screen, int n);

// Runs the motion as the named pair "<name>/ours" (Update and Render) and "<name>/reference"
// (each frame's draws replayed), the frames of both counted for heap allocations (reported
// per frame), prints the ratio and ends the screen; the program's exit status: 1 when a
// measured frame allocated from the heap.
int RunScreenBenchmark(int argc, char** argv, const char* name, Motion motion);

}  // namespace frontend_bench

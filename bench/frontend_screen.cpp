// The screen benchmarks' program: the engine parts the UI draws with, the UI archive and its
// description parsed with the reader's builders and factories, the tables behind the library and
// bookmark screens, and the measuring loop.
#include "frontend_screen.h"

#include <kiv/testing.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>

#include "App/NetworkImageLoader.h"
#include "Archive/ArchiveManager.h"
#include "Fonts/FontManager.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/CoverDataSources.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/FrontendManager.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Graphics/Graphics.h"
#include "Graphics/GraphicsGlyphCanvas.h"
#include "Graphics/GraphicsImpl.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"
#include "Textures/DdsTexture.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureManager.h"
#include "Ui/Animation.h"
#include "Ui/GadgetRendererFactory.h"
#include "Ui/ResourceFactory.h"
#include "allocation_counter.h"
#include "metadata_records.h"
#include "ratio_reporter.h"

// Steps a live UI through a fixed cycle of frames and times it against replaying the draws
// recorded from the same cycle. Get starts the engine once and hands out that one screen until End
// stops it. On first use Measure has Record fill a Round with one draw log per frame; both sides
// of a benchmark pair then walk that shared Round. This works because the frame time is constant,
// the library's answers are fixed and a round ends where it began. Allocations made in measured
// frames are summed and can turn the exit status into a failure.
extern "C" KivUInt32 kivLibcHeapSize;
// The declaration above gives this definition C linkage, so the symbol carries the plain name.
KivUInt32 kivLibcHeapSize = 0x8000000;

extern const unsigned char g_vesquithUiArchive[];
extern const unsigned int g_vesquithUiArchive_size;

namespace frontend_bench {
namespace {

// The global instance runs this constructor during static initialisation, before main. The last
// argument of 0 keeps a variable that is already set, so the environment can still override each
// default.
struct VirtualDisplay {
    VirtualDisplay() {
        setenv("KIV_VBLANK", "virtual", 0);
        setenv("KIV_DISPLAY", "headless", 0);
        // The host's software rasteriser draws on the calling thread: a frame's time is then
        // the main thread's work, not how its worker threads are scheduled on a shared machine.
        setenv("LP_NUM_THREADS", "0", 0);
    }
} g_virtualDisplay;

constexpr int kCoverSide = 256;
constexpr unsigned kCoverImageWidth = 180;  // the standard cover's image in its 256 texture
const char* const kSeries[] = {"Harbour Lights", "Iron Orchard", "The Quiet Engine"};

}  // namespace

// ---- the library ----

BenchLibrary::~BenchLibrary() {
    // The members then go in reverse order of declaration: the cover references first, the pixels
    // in m_texels after them.
    for (MetadataInfo& record : m_records) record.Clear(nullptr);
}

// Runs once, after the graphics and the texture cache are up, because it appends to its vectors.
// Cover() takes its index modulo m_covers.size(), so nothing may ask for a cover before this has
// run.
void BenchLibrary::Build() {
    for (int i = 0; i < kComics; ++i) {
        // Four quadrants of two colours that differ from comic to comic.
        std::vector<uint32_t>& texels = m_texels.emplace_back(size_t(kCoverSide * kCoverSide));
        // Comic 1 gets a = 0xFF151515 and b = 0xFFEAEAEA. The largest index, 11, gives 0xE7 in
        // each colour byte, so the product never carries into the alpha byte, and b has its alpha
        // set again after the inversion.
        const uint32_t a = 0xFF000000u | uint32_t(i * 0x151515u), b = ~a | 0xFF000000u;
        // The two comparisons agree in the top left and bottom right quadrants, which take a; the
        // other two take b.
        for (int y = 0; y < kCoverSide; ++y)
            for (int x = 0; x < kCoverSide; ++x)
                texels[size_t(y * kCoverSide + x)] =
                    (x < kCoverSide / 2) == (y < kCoverSide / 2) ? a : b;
        DdsTexture* texture = DdsTexture::Create(nullptr);
        texture->Create(texels.data(), kCoverSide, kCoverSide, TextureMetaData::kRgba8888);
        TextureCache::ms_pSingleton->Register(texture);
        m_covers.emplace_back(texture, false);
        MetadataInfo& record = m_records[i];
        record.m_isValid = 1;
        record.m_hasVersion = true;
        // Comic 7 becomes number 3 of "Iron Orchard": 7 % 3 picks the name and 7 / 3 + 1 the
        // number.
        metadata_records::SetSeries(record, kSeries[i % 3], i / 3 + 1);
        metadata_records::AddThumb(record, "cover_sd.dxt3", kCoverImageWidth);
        metadata_records::AddThumb(record, "cover_hd.dxt3", 512);
    }
}

// An index outside 0 to 11 returns 0 and leaves the outputs untouched; it is not wrapped, which is
// left to NormaliseIndex. Either output may be null. The record handed out points into m_records,
// so it lasts as long as the library.
int BenchLibrary::GetItem(int index, MetadataInfo const** record, TexturePtr* cover) {
    if (index < 0 || index >= kComics) return 0;
    if (record) *record = &m_records[index];
    if (cover) *cover = Cover(index);
    return 2;
}

// The flag for the high definition cover is ignored: both cases get the same texture. The width
// reported is that of the image inside the texture, 180 of 256 texels. For a bad index coverWidth
// is not written.
int BenchLibrary::GetDisplayItem(bool, int index, char const** name, TexturePtr* cover,
                                 unsigned int& coverWidth) {
    if (index < 0 || index >= kComics) return 0;
    if (name) *name = m_records[index].m_seriesName;
    if (cover) *cover = Cover(index);
    coverWidth = kCoverImageWidth;
    return 2;
}

// ---- the bookmark store ----

BenchBookmarks::BenchBookmarks() {
    for (int g = 0; g < kGroups; ++g)
        for (int i = 0; i < m_counts[g]; ++i) {
            FrontendBookmark& b = m_groups[g][i];
            std::snprintf(b.title, sizeof b.title, "%s #%d", kSeries[g % 3], g + 1);
            std::snprintf(b.archive, sizeof b.archive, "comic%d.mnb", g);
            b.date = BookmarkDateTime{2026, 3, uint16_t(5 + g), uint16_t(9 + i), 5, 0};
            // The bookmarks of a comic start at pages 4, 10 and 16 and span 1, 2 and 1 pages, so
            // single pages and spreads both occur.
            b.firstPage = 4 + 6 * i;
            b.pageCount = 1 + i % 2;
            // Group 2 holds a single bookmark, which is thus the one cover bookmark in the store.
            b.isCover = g == 2;
            b.position.index = unsigned(b.firstPage);
        }
}

// Answers two questions. A negative n asks for the number of groups; otherwise the result is the
// flat index of group n's first bookmark, the sum of the counts before it. Group 2 gives 2 + 3 =
// 5, and a group past the end gives -1.
int BenchBookmarks::TrawlBookmarks(int n) const {
    if (n < 0) return kGroups;
    if (n >= kGroups) return -1;
    int first = 0;
    for (int g = 0; g < n; ++g) first += m_counts[g];
    return first;
}

// Answering 0 for a bad group is what lets GetBookmark check group and index in one comparison.
int BenchBookmarks::GetNumBookmarksForMediaItem(int group) const {
    return group >= 0 && group < kGroups ? m_counts[group] : 0;
}

// Bounded by the group's own count, not by the array: group 2 has room for three bookmarks, but
// index 1 gives null.
FrontendBookmark* BenchBookmarks::GetBookmark(int group, int index) {
    if (index < 0 || index >= GetNumBookmarksForMediaItem(group)) return nullptr;
    return &m_groups[group][index];
}

int BenchBookmarks::GetLastAccessed(int* index) const {
    if (index) *index = 0;
    return 1;
}

// The last group's first index plus its size: 6 + 2 = 8. Passing kGroups itself would give -1.
int BenchBookmarks::GetCount() const {
    return TrawlBookmarks(kGroups - 1) + m_counts[kGroups - 1];
}

// The library must be built already, since Cover() divides by the number of covers.
BenchBookmarkCovers::BenchBookmarkCovers(BenchLibrary const& library) {
    for (int g = 0; g < 4; ++g) {
        m_entries[g].archivePresent = true;
        m_entries[g].cover = library.Cover(g);
        m_entries[g].width = kCoverImageWidth;
        m_entries[g].height = kCoverSide;
    }
}

int BenchBookmarkCovers::GetItem(int group, Entry** entry) {
    if (group < 0 || group >= 4) return 0;
    if (entry) *entry = &m_entries[group];
    return 2;
}

// ---- the program ----

struct FrontendScreen::Program {
    // Members are constructed from top to bottom and destroyed in reverse, so the memory manager
    // and the texture cache exist before the rest and outlive the library's cover references.
    MemManager memory;
    TextureCache cache;
    Graphics graphics;
    bool graphicsUp = false;
    FileServerStack servers;
    FileManager files;
    SyncLoader loader;
    // The managers held by pointer are made in Start, once the graphics are up, and released in
    // Stop in an order of its own.
    std::unique_ptr<ArchiveManager> archives;
    std::unique_ptr<ResourceManager> resourceManager;
    std::unique_ptr<TextureManager> textureManager;
    std::unique_ptr<FontManager> fontManager;
    std::unique_ptr<NetworkImageLoader> imageLoader;  // the banner pictures' loader
    int archiveId = -1;
    FrontendManager frontend;
    ResourceFactory resources;
    GadgetRendererFactory renderers;
    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    BenchLibrary library;
    BenchBookmarks bookmarks;
    std::unique_ptr<BenchBookmarkCovers> bookmarkCovers;
    ui_fakes::QuietViewer viewer;
    MediaItemCoverDataSource mediaItemCovers;
    StoreItemCoverDataSource storeItemCovers;
    // A member rather than a local of Start, so the parsed text stays in place for as long as the
    // UI does.
    std::vector<char> description;
    // The context Open made last, null before the first Open.
    UiSystem::UiContext* context = nullptr;
};

// The static's initialiser runs once, so a failed start is remembered as null and not tried again.
// What a failed Start did bring up is taken down by Stop before the object is deleted.
FrontendScreen* FrontendScreen::Get() {
    static FrontendScreen* screen = [] {
        auto* made = new FrontendScreen;
        if (made->Start()) return made;
        made->Stop();
        delete made;
        return static_cast<FrontendScreen*>(nullptr);
    }();
    return screen;
}

// Comes after the last use of the screen and is called once, because Get's static keeps its
// pointer.
void FrontendScreen::End() {
    if (FrontendScreen* screen = Get()) {
        screen->Stop();
        delete screen;
    }
}

// Each step needs the ones before it. A failure returns at once with the program half built, and
// Get leaves the clearing up to Stop.
bool FrontendScreen::Start() {
    m_program = std::make_unique<Program>();
    Program& p = *m_program;
    if (!p.graphics.Initialise()) {
        std::fprintf(stderr, "the graphics do not start\n");
        return false;
    }
    // Set only after Initialise succeeded, so Stop does not terminate graphics that never started.
    p.graphicsUp = true;
    GraphicsGlyphCanvas::Install();
    p.servers.PushFileServerType(0);
    p.archives = std::make_unique<ArchiveManager>();
    p.resourceManager = std::make_unique<ResourceManager>();
    p.textureManager = std::make_unique<TextureManager>();
    p.fontManager = std::make_unique<FontManager>();
    p.imageLoader = std::make_unique<NetworkImageLoader>();
    ArchiveRegisterRequest request;
    request.Initialise("ui.lodex", nullptr);
    // The archive is linked into the program as const bytes, while the request takes a mutable
    // pointer, hence the cast.
    request.LoadFromMemory(const_cast<char*>(reinterpret_cast<char const*>(g_vesquithUiArchive)),
                           g_vesquithUiArchive_size);
    p.archiveId = p.archives->Register(request, true);
    if (!ArchiveManager::IsValidArchiveId(p.archiveId)) {
        std::fprintf(stderr, "the UI archive does not open\n");
        return false;
    }
    p.frontend.SetUiArchiveId(p.archiveId);
    // The frontend takes milliseconds, about 16.67, and the animations below take seconds. Neither
    // reads a clock here, so a motion advances equally per frame however long the frame took to
    // compute.
    p.frontend.SetFrameTimeMs(kFrameSeconds * 1000.0f);
    AnimationHandler::ms_frameSeconds = kFrameSeconds;
    unsigned size = 0;
    // A missing locale file is passed over, whereas a missing description further down ends the
    // start.
    if (void* locale = p.archives->LoadFile(p.archiveId, "locale_main.xml", &size, nullptr)) {
        p.frontend.GetLocaleManager()->Add(LocaleManager::kStatic, static_cast<char*>(locale),
                                           int(size), nullptr);
        FwMem::CallFreeCallback(locale);
    }
    // The bookmark covers are filled from the library's, so the library is built first.
    p.library.Build();
    p.bookmarkCovers = std::make_unique<BenchBookmarkCovers>(p.library);

    // As the program sets its UI up.
    if (!p.pool.SetPool(p.memory.GetUiPool())) return false;
    UiSystem::UiManager& ui = *p.frontend.GetUiManager();
    ui.Initialise(p.pool, &p.resources, UiSystem::kControlModelFocus);
    // Gadget types and data sources are registered before the parse, so that the description can
    // refer to them.
    RegisterFrontendGadgets(ui.GetFactory(), p.pool);
    ui.GetParser().RegisterDataSource("dsMediaItemCovers", &p.mediaItemCovers);
    ui.GetParser().RegisterDataSource("dsStoreItemCovers", &p.storeItemCovers);
    p.renderers.Initialise(p.pool);
    void* text = p.archives->LoadFile(p.archiveId, "frontend/frontend.xml", &size, nullptr);
    if (!text) {
        std::fprintf(stderr, "the UI archive holds no description\n");
        return false;
    }
    p.description.assign(static_cast<char*>(text), static_cast<char*>(text) + size);
    // The terminating zero is added to the copy but not counted in the size given to Parse.
    p.description.push_back(0);
    FwMem::CallFreeCallback(text);
    if (ui.Parse(p.description.data(), size, &p.renderers, nullptr) < 0) {
        std::fprintf(stderr, "the UI description does not parse\n");
        return false;
    }
    p.mediaItemCovers.Init();
    p.storeItemCovers.Init(10);
    // dynamic_cast of a null pointer is null, so a gadget that is absent or of another type is
    // skipped without failing the start.
    for (const char* name : {"browserCarousel", "recentlyAddedCarousel"})
        if (auto* carousel = dynamic_cast<MediaItemCarouselGadget*>(ui.FindGadget(name))) {
            carousel->SetDatasource(&p.library);
            carousel->SetViewer(&p.viewer);
        }
    if (auto* selector = dynamic_cast<BookmarkSelectorGadget*>(ui.FindGadget("bmselector"))) {
        selector->SetUiManager(&ui);
        selector->SetViewer(&p.viewer);
    }
    return true;
}

// Also serves a start that broke off midway, and does nothing once m_program is gone. The UI goes
// down first, while the managers behind it still exist.
void FrontendScreen::Stop() {
    if (!m_program) return;
    Program& p = *m_program;
    UiSystem::UiManager& ui = *p.frontend.GetUiManager();
    if (p.context) ui.DropContext(p.context);
    p.renderers.Shutdown();
    ui.Shutdown();
    p.storeItemCovers.Shutdown();
    GraphicsGlyphCanvas::Uninstall();
    p.bookmarkCovers.reset();
    p.imageLoader.reset();
    p.fontManager.reset();
    p.textureManager.reset();
    p.resourceManager.reset();
    // archiveId is still -1 when Start ended before Register, in which case p.archives may be
    // null. The archive is closed only after the resource, texture and font managers are gone.
    if (ArchiveManager::IsValidArchiveId(p.archiveId)) p.archives->Unregister(p.archiveId);
    p.archives.reset();
    if (p.graphicsUp) p.graphics.Terminate();
    m_program.reset();
}

UiSystem::UiManager& FrontendScreen::Ui() {
    return *m_program->frontend.GetUiManager();
}

UiSystem::GadgetBase* FrontendScreen::Find(const char* id) {
    return Ui().FindGadget(id);
}

BenchLibrary& FrontendScreen::Library() {
    return m_program->library;
}

ui_fakes::QuietViewer& FrontendScreen::Viewer() {
    return m_program->viewer;
}

void FrontendScreen::Open(const char* focus, std::vector<const char*> const& shown) {
    UiSystem::UiManager& ui = Ui();
    // A reference to the pointer in Program, so the assignment below also updates what Stop will
    // drop.
    UiSystem::UiContext*& context = m_program->context;
    if (context) ui.DropContext(context);
    context = ui.CreateContext("CoreView", focus);
    // The root is shown on its own: showing it as an event would show every screen below it.
    if (UiSystem::GadgetBase* root = Find("CoreView")) *root->GetState() |= UiSystem::kStateVisible;
    ui.SwitchContext(context);  // shows and focuses the focus gadget
    // Names that the description does not hold are skipped.
    for (const char* id : shown)
        if (UiSystem::GadgetBase* gadget = Find(id)) gadget->HandoffEvent(nullptr, UiSystem::kShow);
}

void FrontendScreen::Press(int action) {
    UiSystem::InputAction pressed(action, 0.5f);  // the value of a first pulse, not a repeat
    UiSystem::InputActions actions;
    actions.PushBack(&pressed);
    // Set on every press, so the action is routed by focus whatever model was active before.
    Ui().SetControlModel(UiSystem::kControlModelFocus);
    Ui().HandleInput(actions);
    actions.Free();
}

void FrontendScreen::Frame(DrawRecorder* log, unsigned long long* allocations) {
    Graphics& g = m_program->graphics;
    g.BeginFrame();
    g.SetDrawRecorder(log);
    if (allocations) kiv_bench::AllocationCounter::Start();
    Ui().Update(nullptr);
    Ui().Render();
    if (allocations) *allocations += kiv_bench::AllocationCounter::Stop();
    // Detached before the frame ends, so a log holds the draws of Update and Render alone and is
    // not referred to after its frame.
    g.SetDrawRecorder(nullptr);
    g.EndFrame();
}

// Sets no recorder and leaves the UI alone, so replaying neither grows a log nor moves the live
// screen on.
void FrontendScreen::Replay(DrawRecorder const& log, unsigned long long* allocations) {
    Graphics& g = m_program->graphics;
    g.BeginFrame();
    if (allocations) kiv_bench::AllocationCounter::Start();
    log.Replay(g);
    if (allocations) *allocations += kiv_bench::AllocationCounter::Stop();
    g.EndFrame();
}

// A running total, so callers take the difference between two readings.
unsigned long long FrontendScreen::UiPoolAllocations() {
    return m_program->pool.GetPool()->GetAllocatedCount();
}

// ---- the measuring loop ----

namespace {

// One recorded round of a motion: each frame's draws, and where a kick comes first.
struct Round {
    // Runs parallel to kickBefore: entry f of both describes the same frame.
    std::vector<std::unique_ptr<DrawRecorder>> frames;
    std::vector<int> kickBefore;  // the kick's number, -1 none
    size_t screenAt = 0;          // the frame the screen is at, kept across runs
    // Separate from screenAt, because replaying does not move the live screen and must not shift
    // its place in the round.
    size_t replayAt = 0;
    bool recorded = false;
};

// One kick there and one back, so the round ends where it began and can be looped.
constexpr int kKicks = 2;
// Four seconds at 60 frames a second, a bound for a motion that keeps reporting that it moves.
constexpr int kMostFramesAKick = 240;
constexpr int kFewestFramesAKick = 4;
bool g_allocations = false;

// Plays the round twice from the opened screen and logs the second pass. recorded is set only at
// the very end, so an early return leaves it false.
void Record(FrontendScreen& screen, Motion const& motion, Round& round) {
    motion.open(screen);
    for (int i = 0; i < 10; ++i) screen.Frame();  // covers in, opening animations over
    // A first round unrecorded: what a round writes (texts grow their sockets' copies to the
    // longest they hold) is in place before the frames are measured.
    for (int pass = 0; pass < 2; ++pass)
        for (int kick = 0; kick < kKicks; ++kick) {
            motion.kick(screen, kick);
            int frames = 0;
            do {
                DrawRecorder* log = nullptr;
                if (pass == 1) {
                    // Only the first frame of a motion carries the kick's number, which tells
                    // Measure where to press again.
                    round.kickBefore.push_back(frames == 0 ? kick : -1);
                    round.frames.push_back(std::make_unique<DrawRecorder>());
                    log = round.frames.back().get();
                }
                screen.Frame(log);
            } while (motion.moving(screen) && ++frames < kMostFramesAKick);
            // frames counts the frames after which the screen still moved. A motion that stops
            // after its fifth frame leaves 4 and passes; one that stops after its fourth leaves 3
            // and ends the recording.
            if (frames < kFewestFramesAKick) return;  // the press moved nothing
        }
    round.recorded = true;
}

// The benchmark library may call this several times with growing iteration counts, so the place in
// the round lives in Round and not in a local.
void Measure(benchmark::State& state, Motion const& motion, Round& round, bool ours) {
    FrontendScreen* screen = FrontendScreen::Get();
    if (!screen) {
        state.SkipWithError("the reader's UI does not start");
        return;
    }
    // Whichever side runs first does the recording. If an attempt broke off after logging frames,
    // it is not repeated and the check below reports the error.
    if (!round.recorded && round.frames.empty()) Record(*screen, motion, round);
    if (!round.recorded) {
        state.SkipWithError("the screen does not move when pressed");
        return;
    }
    unsigned long long allocations = 0, frames = 0;
    const unsigned long long poolBefore = screen->UiPoolAllocations();
    // Reset after the recording, so its scenes do not count towards this run.
    kivTestResetGxmCounters();
    size_t draws = 0;
    for (auto _ : state) {
        size_t& at = ours ? round.screenAt : round.replayAt;
        const size_t f = at;
        // Wraps to frame 0 after the second motion, when the screen is back at its start.
        at = (at + 1) % round.frames.size();
        if (ours) {
            if (round.kickBefore[f] >= 0) {
                // The press is input, not a frame's update and drawing.
                state.PauseTiming();
                const unsigned long long pool = screen->UiPoolAllocations();
                motion.kick(*screen, round.kickBefore[f]);
                // The pool difference taken after the loop includes blocks the kicks allocated, so
                // they are removed here. The unsigned value may wrap below zero for a while: a
                // kick taking 3 blocks gives 0 - 3, and adding the pool's 3 at the end brings it
                // back to 0.
                allocations -= screen->UiPoolAllocations() - pool;
                state.ResumeTiming();
            }
            screen->Frame(nullptr, &allocations);
        } else {
            screen->Replay(*round.frames[f], &allocations);
        }
        // Read from the recorded log on both sides; the live side's draws are not counted as they
        // happen.
        draws += round.frames[f]->GetDraws().size();
        ++frames;
    }
    // Frame and Replay have added heap allocations; blocks from the UI pool are added here as one
    // difference over the whole loop.
    allocations += screen->UiPoolAllocations() - poolBefore;
    state.counters["draws"] = frames ? double(draws) / double(frames) : 0.0;
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["allocs"] = double(allocations);
    state.counters["round"] = double(round.frames.size());
    KivTestGxmCounters gpu;
    kivTestGetGxmCounters(&gpu);
    // Each scene ends with the surface written back: the GPU work besides the draws.
    state.counters["scenes"] = frames ? double(gpu.scenesEnded) / double(frames) : 0.0;
    // Never cleared, so a single allocating run on either side is enough to fail the program.
    if (allocations) g_allocations = true;
}

}  // namespace

void PressRightThenLeft(FrontendScreen& screen, int n) {
    screen.Press(n % 2 == 0 ? UiSystem::kActionCodeNavigateRight
                            : UiSystem::kActionCodeNavigateLeft);
}

namespace {

void RegisterScreenBenchmark(const char* name, Motion motion) {
    // The benchmarks run after this function has returned, so the lambdas share ownership of the
    // motion and the round. Sharing one round is also what makes the reference replay the very
    // frames the live side goes through.
    auto shared = std::make_shared<Motion>(std::move(motion));
    auto round = std::make_shared<Round>();
    benchmark::RegisterBenchmark((std::string(name) + "/ours").c_str(), [shared, round](
                                                                            benchmark::State& s) {
        Measure(s, *shared, *round, true);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        (std::string(name) + "/reference").c_str(),
        [shared, round](benchmark::State& s) { Measure(s, *shared, *round, false); })
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int RunScreenBenchmark(int argc, char** argv, const char* name, Motion motion) {
    RegisterScreenBenchmark(name, std::move(motion));
    const int result = kiv_bench::RunWithRatios(argc, argv);
    // The screen is ended before the verdict, so it is taken down on both return paths.
    FrontendScreen::End();
    if (g_allocations) {
        std::fprintf(stderr, "FAILED: a measured frame allocated from the heap\n");
        return 1;
    }
    return result;
}

}  // namespace frontend_bench

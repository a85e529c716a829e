// The application services of the renderers, answered from uirender's own tables.
#include "app_doubles.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "Archive/ArchiveManager.h"
#include "Ui/FrontendServices.h"

namespace uirender {
namespace {

Locale* g_strings = nullptr;  // registered with the front-end manager's locales

// A loaded texture together with the image width reported for it, which can be less than the
// texture's own width.
struct Cover {
    TexturePtr texture;
    unsigned sdWidth = 0;
};
std::vector<Cover> g_covers;
// Compared with kReadyFrame by the item calls; it changes only through SetLibraryFrame.
int g_frame = 0;
constexpr int kLibrarySize = 8;
constexpr int kReadyFrame = 3;
// The width a thumbnail record gives each cover: the 256-wide thumbnail holds a 180-wide image.
const std::pair<const char*, unsigned> kCoverFiles[] = {{"covers/cover_quad_a.dds", 128},
                                                        {"covers/cover_quad_b.dds", 128},
                                                        {"covers/cover_sd.dds", 180},
                                                        {"covers/cover_padded.dds", 100}};

// Each comic's metadata: the series "Comic" and the width of its standard cover.
MetadataInfo g_records[kLibrarySize];

// Spreads the loaded covers over the eight items by remainder: with three covers, item 7 shows
// cover 1. Null means that the index is out of range or that no cover was loaded.
const Cover* CoverOf(int index) {
    if (g_covers.empty() || index < 0 || index >= kLibrarySize) return nullptr;
    return &g_covers[size_t(index) % g_covers.size()];
}

MetadataInfo g_metadata[kLibrarySize];

}  // namespace

// Drops the previous table first, so loading again replaces the texts instead of adding a second
// locale. A missing file succeeds even without a locale manager.
bool LoadStringTable(const std::string& path) {
    CloseStringTable();
    std::ifstream in(path);
    if (!in) return true;
    LocaleManager* locales = LocaleManager::ms_pSingleton;
    if (!locales) return false;
    const LanguageId language = locales->GetCurrentLanguage();
    Locale* locale = LocaleManager::Create(LocaleManager::kStatic, nullptr);
    // The locale is not registered yet at this point, so a failed set-up has to destroy it here.
    if (!locale || !locale->SetLanguage(1) || !locale->AddTable(language)) {
        LocaleManager::Destroy(locale);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        // Blank lines, lines starting with '#' and lines without '=' are skipped. The first '='
        // splits the line, so "a=b=c" gives the key "a" and the text "b=c"; spaces are not
        // trimmed.
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        locale->AddEntry(language, line.substr(0, equals).c_str(), line.c_str() + equals + 1);
    }
    locales->Add(LocaleManager::kStatic, locale);
    g_strings = locale;
    // Reaching the end of the file does not set bad(), so only a real read error gives false. The
    // lines read before it stay registered.
    return !in.bad();
}

// May be called repeatedly or with nothing loaded. The pointer is forgotten even when the manager
// is already gone.
void CloseStringTable() {
    if (g_strings && LocaleManager::ms_pSingleton) LocaleManager::ms_pSingleton->Remove(g_strings);
    g_strings = nullptr;
}

// Answers just one tag in set 2, and null for anything else, including a null tag. The option is a
// function-local static, so the returned pointer stays valid between calls and must not be
// deleted.
FrontendOption* DefaultOptions::GetOption(int set, const char* tag) {
    // The only option the renderers read; its value stays at the default.
    class Controls : public FrontendOption {
    public:
        const char* GetTag() const override { return "options_controls"; }
        int GetForward() const override { return -1; }
        int GetBack() const override { return -1; }
        Kind GetKind() const override { return kCombo; }
        bool GetValue(int& value) const override {
            value = 1;
            return true;
        }
        bool SetValue(int) override { return false; }
        bool CanIncrement() const override { return false; }
        bool CanDecrement() const override { return false; }
    };
    static Controls controls;
    return set == 2 && tag && std::strcmp(tag, "options_controls") == 0 ? &controls : nullptr;
}

// Loads the covers first, then fills the records from them, because each record's width comes from
// the cover that CoverOf assigns to it. Without an archive manager or a positive id the library
// stays empty.
void OpenSampleLibrary(int archiveId) {
    g_covers.clear();
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (!archives || archiveId <= 0) return;
    // Covers the archive lacks fail to load and are left out.
    for (auto [name, sdWidth] : kCoverFiles) {
        TexturePtr texture = archives->RequestTexture(archiveId, name, ArchiveManager::kPriority2,
                                                      nullptr, nullptr, 0);
        if (!texture) continue;
        // Waits here so that the readiness test below sees the outcome of the load and not a
        // request still under way.
        texture->WaitForLoad();
        if (texture->IsReady()) g_covers.push_back({texture, sdWidth});
    }
    for (int i = 0; i < kLibrarySize; ++i) {
        const Cover* cover = CoverOf(i);
        // Null for every index when no cover was loaded, so the records are then left untouched.
        if (!cover) continue;
        MetadataInfo& record = g_records[i];
        std::snprintf(record.m_seriesName, sizeof record.m_seriesName, "Comic");
        record.m_seriesNumber = -1;
        auto* thumb = static_cast<MetadataInfo::Thumb*>(
            MetadataInfo::AllocateNode(sizeof(MetadataInfo::Thumb), nullptr));
        if (!thumb) continue;
        std::snprintf(thumb->name, sizeof thumb->name, "cover_sd.dxt3");
        // The same width that GetDisplayItem reports for this index, so both ways of asking agree.
        thumb->imageWidth = cover->sdWidth;
        record.m_thumbs = thumb;
    }
}

// With the covers gone, CoverOf finds nothing, so the item calls answer 0 and the media state
// becomes kNoMedia.
void CloseSampleLibrary() {
    for (MetadataInfo& record : g_records) record.Clear(nullptr);
    g_covers.clear();
}

void SetLibraryFrame(int frame) {
    g_frame = frame;
}

}  // namespace uirender

using uirender::CoverOf;
using uirender::SampleLibrary;

int SampleLibrary::GetNumFilteredItems() const {
    return uirender::g_covers.empty() ? 0 : uirender::kLibrarySize;
}

// Returns 0 for no such item, 1 while it still counts as loading and 2 when ready. The outputs are
// written only with 2, and either pointer may be null. The metadata points into g_records, so its
// contents last only until CloseSampleLibrary.
int SampleLibrary::GetItem(int index, MetadataInfo const** metadata, TexturePtr* cover) {
    const uirender::Cover* found = CoverOf(index);
    if (!found) return 0;
    // The textures are loaded already; the delay is simulated, so frames 0 to 2 show the loading
    // state and frame 3 the cover.
    if (uirender::g_frame < uirender::kReadyFrame) return 1;
    if (metadata) *metadata = &uirender::g_records[index];
    if (cover) *cover = found->texture;
    return 2;
}

// Uses the same three results as GetItem. The name is never written and the first argument is
// ignored; coverWidth keeps the caller's value unless the result is 2.
int SampleLibrary::GetDisplayItem(bool, int index, char const**, TexturePtr* cover,
                                  unsigned int& coverWidth) {
    const uirender::Cover* found = CoverOf(index);
    if (!found) return 0;
    if (uirender::g_frame < uirender::kReadyFrame) return 1;
    if (cover) *cover = found->texture;
    coverWidth = found->sdWidth;
    return 2;
}

int SampleLibrary::GetFilterItemCount(unsigned int) const {
    return uirender::kLibrarySize;
}

const char* SampleLibrary::GetFilterItem(unsigned int index, int* count) {
    static const char* const kTags[uirender::kLibrarySize] = {
        "sample_genre_1", "sample_genre_2", "sample_genre_3", "sample_genre_4",
        "sample_genre_5", "sample_genre_6", "sample_genre_7", "sample_genre_8"};
    // The counts run parallel to kTags: index 2 gives "sample_genre_3" with 12345, a five-digit
    // count, and index 3 gives -1.
    static const int kCounts[uirender::kLibrarySize] = {12, 3, 12345, -1, 7, 1, 2, 5};
    // On null the caller's count is left unchanged.
    if (uirender::g_covers.empty() || index >= unsigned(uirender::kLibrarySize)) return nullptr;
    if (count) *count = kCounts[index];
    return kTags[index];
}

MediaLoadedSet::MediaState SampleLibrary::GetMediaState() const {
    return uirender::g_covers.empty() ? kNoMedia : kMediaAvailable;
}

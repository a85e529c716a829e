// The renderers' test bench.
#include "ui_renderer_fixture.h"

#include <cstdio>
#include <cstring>

#include "Memory/MemManager.h"
#include "texture_files.h"

#include "UiSystem/source/DataPlug.h"

namespace {

MetadataInfo g_metadata[64];

ui_render_test::MediaTable::Item const* ItemAt(int index) {
    auto& items = ui_render_test::Media().items;
    auto found = items.find(index);
    return found == items.end() ? nullptr : &found->second;
}

}  // namespace

unsigned int MetadataInfo::GetThumbImageWidth(char const* name) const {
    ui_render_test::MediaTable::Item const* item = ItemAt(int(this - g_metadata));
    if (!item) return 0;
    return std::strcmp(name, "cover_hd") == 0 ? item->hdWidth : item->sdWidth;
}

unsigned int MetadataInfo::GetThumbImageHeight(char const*) const {
    return 256;
}

int MediaLoadedSet::GetNumFilteredItems() const {
    return ui_render_test::Media().count;
}

int MediaLoadedSet::GetItem(int index, MetadataInfo const** metadata,
                            FwStd::IntrusivePtr<Texture>* cover) {
    ui_render_test::MediaTable::Item const* item = ItemAt(index);
    if (!item || index < 0 || index >= 64) return 0;
    if (item->result == 2) {
        if (metadata) *metadata = &g_metadata[index];
        if (cover) *cover = FwStd::IntrusivePtr<Texture>(item->cover);
    }
    return item->result;
}

int MediaLoadedSet::GetDisplayItem(bool, int index, char const**,
                                   FwStd::IntrusivePtr<Texture>* cover, unsigned int& coverWidth) {
    ui_render_test::MediaTable::Item const* item = ItemAt(index);
    if (!item) return 0;
    if (item->result == 2) {
        if (cover) *cover = FwStd::IntrusivePtr<Texture>(item->cover);
        coverWidth = item->sdWidth;
    }
    return item->result;
}

int MediaLoadedSet::GetFilterItemCount(unsigned int row) {
    auto& counts = ui_render_test::Media().filterCounts;
    auto found = counts.find(row);
    return found == counts.end() ? -2 : found->second;
}

int MediaLoadedSet::GetMediaState() const {
    return ui_render_test::Media().mediaState;
}

int MediaLoadedSet::GetFilterType() const {
    return ui_render_test::Media().filterType;
}

int MediaLoadedSet::GetFilterKeyElement() const {
    return ui_render_test::Media().filterKeyElement;
}

bool MetadataInfo::GetElementLocalised(int element, String& out, int index, bool*) const {
    ui_render_test::MediaTable::Item const* item = ItemAt(int(this - g_metadata));
    if (!item) return false;
    if (element == kSummary && !item->summary.empty()) {
        out.SetTo(item->summary.c_str());
        return true;
    }
    if (element == kCredits && index >= 0 && size_t(index) < item->credits.size()) {
        out.SetTo(item->credits[size_t(index)].first.c_str());
        return true;
    }
    if (element == ui_render_test::Media().filterKeyElement && !item->filterValue.empty()) {
        out.SetTo(item->filterValue.c_str());
        return true;
    }
    return false;
}

char const* MetadataInfo::GetElementData(int element, int index) const {
    ui_render_test::MediaTable::Item const* item = ItemAt(int(this - g_metadata));
    if (!item) return nullptr;
    if (element == kPublisher) return item->publisher.c_str();
    if (element == kCredits && index >= 0 && size_t(index) < item->credits.size())
        return item->credits[size_t(index)].second.c_str();
    return nullptr;
}

void MetadataInfo::MakeDisplayName(String& out) const {
    ui_render_test::MediaTable::Item const* item = ItemAt(int(this - g_metadata));
    if (item) out.SetTo(item->name.c_str());
}

int MetadataInfo::GetCreditCount() const {
    ui_render_test::MediaTable::Item const* item = ItemAt(int(this - g_metadata));
    return item ? int(item->credits.size()) : 0;
}

DateTime const* MetadataInfo::GetFirstPublicationDate() const {
    ui_render_test::MediaTable::Item const* item = ItemAt(int(this - g_metadata));
    return item ? &item->published : nullptr;
}

bool MetadataInfo::IsCleared() const {
    ui_render_test::MediaTable::Item const* item = ItemAt(int(this - g_metadata));
    return !item || item->cleared;
}

namespace ui_render_test {

MediaTable& Media() {
    static MediaTable table;
    return table;
}

std::map<std::pair<int, std::string>, int>& Options() {
    static std::map<std::pair<int, std::string>, int> table;
    return table;
}

StringTableTexts& StringTable() {
    static StringTableTexts table;
    return table;
}

void StringTableTexts::Set(std::string const& key, std::string const& text) {
    m_texts[key] = text;
    Publish();
}

void StringTableTexts::clear() {
    m_texts.clear();
    Publish();
}

void StringTableTexts::Publish() {
    LocaleManager* locales = LocaleManager::ms_pSingleton;
    if (m_locale && locales) locales->Remove(m_locale);
    m_locale = nullptr;
    if (m_texts.empty() || !locales) return;
    const LanguageId language = locales->GetCurrentLanguage();
    Locale* locale = LocaleManager::Create(LocaleManager::kStatic, nullptr);
    if (!locale || !locale->SetLanguage(1) || !locale->AddTable(language)) {
        LocaleManager::Destroy(locale);
        return;
    }
    for (auto const& [key, text] : m_texts) locale->AddEntry(language, key.c_str(), text.c_str());
    locales->Add(LocaleManager::kStatic, locale);
    m_locale = locale;
}

bool TableOptions::TableOption::GetValue(int& value) const {
    auto& table = Options();
    auto found = table.find({set, tag});
    if (found == table.end()) return false;
    value = found->second;
    return true;
}

bool TableOptions::TableOption::SetValue(int value) {
    Options()[{set, tag}] = value;
    return true;
}

FrontendOption* TableOptions::GetOption(int set, const char* tag) {
    if (!tag || !Options().count({set, tag})) return nullptr;
    TableOption& option = m_options[{set, tag}];
    option.set = set;
    option.tag = tag;
    return &option;
}

void RendererTest::SetUp() {
    GraphicsTest::SetUp();
    // The engine's memory manager runs the program's pools: the UI takes its UI pool.
    ASSERT_TRUE(pool.SetPool(MemManager::ms_pSingleton->GetUiPool()));
    StringTable().clear();
    Options().clear();
    Media() = MediaTable();
    m_resourceManager = std::make_unique<ResourceManager>();
    m_textureManager = std::make_unique<TextureManager>();
    m_fontManager = std::make_unique<FontManager>();
    imageLoader = std::make_unique<NetworkImageLoader>();
    GlyphCanvas::ms_current = &canvas;
    frontend.ui = &ui;
    bookmarks.SetSduData(nullptr, ResourcePtr(), ResourcePtr());
    ui.Initialise(pool, &resources, UiSystem::kControlModelFocus);
    factory.Initialise(pool);
    AnimationHandler::ms_frameSeconds = 0;
}

void RendererTest::TearDown() {
    StringTable().clear();
    factory.Shutdown();
    ui.Shutdown();
    GlyphCanvas::ms_current = nullptr;
    m_fonts.clear();
    imageLoader.reset();
    m_fontManager.reset();
    m_textures.clear();
    m_textureManager.reset();
    m_resourceManager.reset();
    GraphicsTest::TearDown();
}

int RendererTest::Parse(std::string const& xml) {
    m_buffer.assign(xml.begin(), xml.end());
    m_buffer.push_back(0);
    return ui.Parse(m_buffer.data(), unsigned(xml.size()), &factory, nullptr);
}

void RendererTest::Animate(float seconds) {
    AnimationHandler::ms_frameSeconds = seconds;
    factory.UpdateAnimations();
}

void RendererTest::Frame(float seconds, bool render) {
    AnimationHandler::ms_frameSeconds = seconds;  // the manager's update steps the animations
    ui.Update(nullptr);
    if (render) {
        BeginFrame();
        ui.Render();
    }
}

void RendererTest::BeginFrame() {
    m_graphics.EndFrame();
    m_graphics.SetAutoClear(false);
    m_graphics.BeginFrame();
    Draws().clear();
    canvas.draws.clear();
}

void RendererTest::Show(char const* id) {
    *G(id)->GetState() |= UiSystem::kStateVisible;
}

void RendererTest::Hide(char const* id) {
    *G(id)->GetState() &= ~UiSystem::kStateVisible;
}

void RendererTest::SetText(char const* socket, char const* text) {
    UiSystem::DataHeader* header = ui.GetDataBag().Find(socket);
    ASSERT_NE(header, nullptr) << socket;
    char buffer[2048];
    String value(buffer, sizeof buffer);
    value.SetTo(text);
    UiSystem::AssignText(header->pool, UiSystem::SocketValue<String>(header), value);
    ui.GetDataBag().OnAlert(header, true);
}

Texture* RendererTest::AddTexture(std::string const& path, int width, int height, int visibleWidth,
                                  int visibleHeight) {
    m_texels.emplace_back(size_t(width) * height, 0xFFFFFFFFu);
    DdsTexture* texture = DdsTexture::Create(nullptr);
    texture->Create(m_texels.back().data(), width, height, TextureMetaData::kRgba8888);
    texture->MetaData().visibleWidth = visibleWidth;
    texture->MetaData().visibleHeight = visibleHeight;
    m_cache.Register(texture);
    m_textures.emplace_back(texture, false);
    resources.objects[path] = texture;
    return texture;
}

void RendererTest::AddBookmark(std::string const& title) {
    Bookmark bookmark;
    bookmark.Init(title.c_str(), "bookmarked.lodex", 0, 0, 0, MediaPosition{}, false, 1, 1);
    ASSERT_GE(bookmarks.Add(bookmark), 0);
}

unsigned RendererTest::AddBanner(int width, int height) {
    const unsigned id = imageLoader->RegisterImage(unsigned(width), unsigned(height), "banner.dds");
    imageLoader->QueueDownload(id);  // no online client: the texture waits for its bytes
    TexturePtr texture = imageLoader->GetImage(id, -1, -1, true);
    EXPECT_TRUE(texture);
    if (!texture) return id;
    m_downloads.push_back(
        kivtex::Dds32(width, height, kivtex::Bytes(size_t(width) * height * 4, 0xFF)));
    imageLoader->OnDownloadComplete(reinterpret_cast<uintptr_t>(texture.Get()),
                                    m_downloads.back().data(), unsigned(m_downloads.back().size()));
    EXPECT_TRUE(texture->IsReady());
    return id;
}

ResourcePtr RendererTest::Loaded(fonttest::Bytes const& bytes) {
    char* data =
        static_cast<char*>(FwMem::CallAllocCallback(unsigned(bytes.size()), 16, nullptr, 0));
    std::memcpy(data, bytes.data(), bytes.size());
    return m_resourceManager->Request(data, unsigned(bytes.size()), true, nullptr);
}

Font* RendererTest::AddFont(std::string const& path, int lineHeight) {
    fonttest::ConfigWriter config(lineHeight, 0);
    for (uint32_t c = 32; c < 127; ++c) config.Add({c, 8});
    for (uint32_t c : {0xE9u, 0x20ACu}) config.Add({c, 8});  // é, €
    m_fonts.emplace_back(
        m_fontManager->Request(Loaded(config.Finish()), Loaded(fonttest::Sheet(64, 32))));
    Font* font = m_fonts.back().get();
    font->WaitForLoad();
    resources.objects[path] = font;
    return font;
}

}  // namespace ui_render_test

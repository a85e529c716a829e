// The renderers' test bench.
#include "ui_renderer_fixture.h"

#include <cstdio>
#include <cstring>
#include <regex>
#include <set>

#include "Memory/MemManager.h"
#include "texture_files.h"

#include "UiSystem/source/DataPlug.h"
#include "metadata_records.h"

namespace ui_render_test {

// Runs the renderers on in-memory tables and steps them by hand. Tests fill Media(), Options() and
// StringTable(), which are statics that outlive a test, so SetUp empties them first. TableLibrary
// turns a media row into a metadata record with its own locale on request, and this destructor
// gives the records back. SetUp builds the managers and then the UI; a test registers textures and
// fonts by path, calls Parse, and calls Frame to update and draw into emptied recorders. TearDown
// shuts the factory and the UI down before the managers behind them.
TableLibrary::~TableLibrary() {
    for (auto& [index, record] : m_records) record.Release();
}

// Built stores the same locale in the metadata, so the metadata is cleared while that pointer is
// still good. The null left behind lets Release run again on the same record.
void TableLibrary::Record::Release() {
    metadata.Clear(nullptr);
    LocaleManager::Destroy(locale);
    locale = nullptr;
}

// Refills the index's record in place, so its address stays the same while its old contents are
// lost. The index must have a row, since at() throws otherwise; GetItem checks this first.
MetadataInfo& TableLibrary::Built(int index) {
    MediaTable::Item const& item = Media().items.at(index);
    Record& record = m_records[index];
    record.Release();
    MetadataInfo& m = record.metadata;
    std::snprintf(m.m_launchData, sizeof m.m_launchData, "main");
    metadata_records::SetSeries(m, item.name.c_str(), -1);
    std::snprintf(m.m_publisher, sizeof m.m_publisher, "%s", item.publisher.c_str());
    m.m_publishDate = item.published;
    metadata_records::AddThumb(m, "cover_sd.dxt3", item.sdWidth);
    metadata_records::AddThumb(m, "cover_hd.dxt3", item.hdWidth);
    // The texts the record's keys stand for live in its own locale.
    std::vector<std::pair<std::string, std::string>> texts;
    // The metadata carries just the key "summary", and the text itself goes to the locale below.
    // An empty summary sets neither.
    if (!item.summary.empty()) {
        std::snprintf(m.m_summaryTag, sizeof m.m_summaryTag, "summary");
        texts.emplace_back("summary", item.summary);
    }
    // Each credit gets a key from its position. Credits {"Writer", "A"} and {"", "B"} become role0
    // with A and role1 with B, and only role0 gets a text, so role1 is a key without a
    // translation.
    for (size_t k = 0; k < item.credits.size(); ++k) {
        const std::string role = "role" + std::to_string(k);
        metadata_records::AddEntry(m.m_credits, role.c_str(), item.credits[k].second.c_str());
        if (!item.credits[k].first.empty()) texts.emplace_back(role, item.credits[k].first);
    }
    // The genre and the type share one key, so a renderer finds the same text whichever of the two
    // the filter asks for.
    if (!item.filterValue.empty()) {
        if (MetadataInfo::Genre* genre = metadata_records::AppendNode(m.m_genres))
            std::snprintf(genre->tag, sizeof genre->tag, "filtervalue");
        std::snprintf(m.m_typeTag, sizeof m.m_typeTag, "filtervalue");
        texts.emplace_back("filtervalue", item.filterValue);
    }
    LocaleManager* locales = LocaleManager::ms_pSingleton;
    Locale* locale = LocaleManager::Create(LocaleManager::kTransient, nullptr);
    const LanguageId language = locales ? locales->GetCurrentLanguage() : kLanguageEnglish;
    // If a step fails, the half-made locale is destroyed and the record stays usable with keys but
    // no texts.
    if (locale && locale->SetLanguage(1) && locale->AddTable(language)) {
        for (auto const& [key, text] : texts) locale->AddEntry(language, key.c_str(), text.c_str());
        record.locale = locale;
        m.m_locale = static_cast<TransientLocale*>(locale);
    } else {
        LocaleManager::Destroy(locale);
    }
    return m;
}

// Does not rebuild, so a test can alter the record until GetItem next builds it. An index never
// built gets an empty record here.
MetadataInfo& TableLibrary::GetRecord(int index) {
    return m_records[index].metadata;
}

// The count is a field of its own and not the number of rows, so a test can announce more items
// than it describes; GetItem answers 0 for those.
int TableLibrary::GetNumFilteredItems() const {
    return Media().count;
}

// The outputs are written only for a ready row (result 2). For a loading row, an unknown index or
// a negative one, the caller's values stay as they were. The record is built only when metadata is
// asked for.
int TableLibrary::GetItem(int index, MetadataInfo const** metadata, TexturePtr* cover) {
    auto found = Media().items.find(index);
    if (found == Media().items.end() || index < 0) return 0;
    if (found->second.result == 2) {
        if (metadata) *metadata = &Built(index);
        if (cover) *cover = TexturePtr(found->second.cover);
    }
    return found->second.result;
}

// Answers straight from the row without building a record. The name is never written, and the
// width is sdWidth whichever size is asked for.
int TableLibrary::GetDisplayItem(bool, int index, char const**, TexturePtr* cover,
                                 unsigned int& coverWidth) {
    auto found = Media().items.find(index);
    if (found == Media().items.end()) return 0;
    if (found->second.result == 2) {
        if (cover) *cover = TexturePtr(found->second.cover);
        coverWidth = found->second.sdWidth;
    }
    return found->second.result;
}

int TableLibrary::GetFilterItemCount(unsigned int row) const {
    auto& counts = Media().filterCounts;
    auto found = counts.find(row);
    return found == counts.end() ? -2 : found->second;
}

MediaLoadedSet::MediaState TableLibrary::GetMediaState() const {
    return MediaState(Media().mediaState);
}

int TableLibrary::GetFilterType() const {
    return Media().filterType;
}

MetadataInfo::Element TableLibrary::GetFilterKeyElement() const {
    return MetadataInfo::Element(Media().filterKeyElement);
}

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

// Replaces the whole locale on each change: the published one is removed first, so this table has
// at most one registered. m_locale is set again only after Add, so an early return leaves no stale
// pointer.
void StringTableTexts::Publish() {
    LocaleManager* locales = LocaleManager::ms_pSingleton;
    if (m_locale && locales) locales->Remove(m_locale);
    m_locale = nullptr;
    if (m_texts.empty() || !locales) return;
    const LanguageId language = locales->GetCurrentLanguage();
    Locale* locale = LocaleManager::Create(LocaleManager::kStatic, nullptr);
    // This locale was never added to the manager, so it has to be destroyed here.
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

// The option holds just its set and tag, and its value is read from Options() at each call. Map
// nodes do not move, so a returned pointer survives later lookups of other options.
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
    // Media() outlives the test, so rows left by an earlier one are replaced with the defaults.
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
    // Publish reaches the locale through the manager's singleton, so the texts are dropped first;
    // without the singleton it would merely forget the pointer.
    StringTable().clear();
    factory.Shutdown();
    ui.Shutdown();
    GlyphCanvas::ms_current = nullptr;
    // Fonts are destroyed before the font manager that made them, and the texture references are
    // dropped before the texture manager.
    m_fonts.clear();
    imageLoader.reset();
    m_fontManager.reset();
    m_textures.clear();
    m_textureManager.reset();
    m_resourceManager.reset();
    GraphicsTest::TearDown();
}

// Parsing gets a writable, zero-terminated copy, kept in a member so that it outlives the call
// until the next Parse. The size leaves out the terminator: 10 characters make an 11-byte buffer
// and a size of 10.
int RendererTest::Parse(std::string const& xml) {
    m_buffer.assign(xml.begin(), xml.end());
    m_buffer.push_back(0);
    return ui.Parse(m_buffer.data(), unsigned(xml.size()), &factory, nullptr);
}

void RendererTest::Animate(float seconds) {
    AnimationHandler::ms_frameSeconds = seconds;
    factory.UpdateAnimations();
}

// The recorders are emptied between update and render, so they hold just what Render drew. With
// render false the state moves on, but the previous frame's records stay.
void RendererTest::Frame(float seconds, bool render) {
    AnimationHandler::ms_frameSeconds = seconds;  // the manager's update steps the animations
    ui.Update(nullptr);
    if (render) {
        BeginFrame();
        ui.Render();
    }
}

// Closes the frame left open before starting a new one. The records are emptied last, so anything
// recorded while the frame began is dropped too.
void RendererTest::BeginFrame() {
    m_graphics.EndFrame();
    m_graphics.SetAutoClear(false);
    m_graphics.BeginFrame();
    Draws().clear();
    canvas.draws.clear();
}

// The id must name a gadget of the parsed description, as the lookup is not checked for null. The
// other state bits keep their values.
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
    // The alert follows the assignment, so whatever it triggers reads the new text.
    ui.GetDataBag().OnAlert(header, true);
}

Texture* RendererTest::AddTexture(std::string const& path, int width, int height, int visibleWidth,
                                  int visibleHeight) {
    // The texels stay owned by the fixture. Growing the outer vector moves the inner ones without
    // moving their buffers, so the pointer given to Create stays good.
    m_texels.emplace_back(size_t(width) * height, 0xFFFFFFFFu);
    DdsTexture* texture = DdsTexture::Create(nullptr);
    texture->Create(m_texels.back().data(), width, height, TextureMetaData::kRgba8888);
    texture->MetaData().visibleWidth = visibleWidth;
    texture->MetaData().visibleHeight = visibleHeight;
    m_cache.Register(texture);
    m_textures.emplace_back(texture, false);
    // TableResource keeps the pointer it finds at creation, so a path must be registered before a
    // resource is created for it.
    resources.objects[path] = texture;
    return texture;
}

void RendererTest::AddBookmark(std::string const& title) {
    Bookmark bookmark;
    bookmark.Init(title.c_str(), "bookmarked.lodex", 0, 0, 0, MediaPosition{}, false, 1, 1);
    ASSERT_GE(bookmarks.Add(bookmark), 0);
}

int RendererTest::ExpectRenderersBuilt(std::string const& part) {
    const std::regex element(R"#(<renderer id="([^"]+)" type="([^"]+)" gadgetid="([^"]+)")#");
    int count = 0;
    // Counting in the loop header keeps elements with a missing gadget in the result, even though
    // the body skips the rest of their checks.
    for (std::sregex_iterator it(part.begin(), part.end(), element), end; it != end;
         ++it, ++count) {
        const std::string id = (*it)[1], type = (*it)[2], gadgetId = (*it)[3];
        SCOPED_TRACE(id);
        EXPECT_NE(factory.GetCodeFromTypeId(type.c_str()), 0) << type;
        UiSystem::GadgetBase* gadget = G(gadgetId.c_str());
        if (!gadget) {
            ADD_FAILURE() << "no gadget " << gadgetId;
            continue;
        }
        // A gadget may carry several renderers, so one with the matching id is enough; those not
        // derived from GadgetRendererBase have no id to compare.
        bool built = false;
        for (UiSystem::IGadgetRenderer* made : gadget->Renderers())
            if (auto* base = dynamic_cast<UiSystem::GadgetRendererBase*>(made))
                built = built || id == base->GetId();
        EXPECT_TRUE(built) << "not built on " << gadgetId;
    }
    // Plug sockets and the legends' socket items.
    const std::regex plug(R"#(<(?:plug|item action="[^"]+") socket="([^"]+)")#");
    // A set, so a socket named by several plugs or items is checked once.
    std::set<std::string> sockets;
    for (std::sregex_iterator it(part.begin(), part.end(), plug), end; it != end; ++it)
        sockets.insert((*it)[1]);
    for (std::string const& socket : sockets) {
        SCOPED_TRACE(socket);
        EXPECT_NE(ui.GetDataBag().Find(socket.c_str()), nullptr);
    }
    return count;
}

unsigned RendererTest::AddBanner(int width, int height) {
    const unsigned id = imageLoader->RegisterImage(unsigned(width), unsigned(height), "banner.dds");
    imageLoader->QueueDownload(id);  // no online client: the texture waits for its bytes
    TexturePtr texture = imageLoader->GetImage(id, -1, -1, true);
    EXPECT_TRUE(texture);
    if (!texture) return id;
    // The picture is opaque white at 4 bytes a pixel, so 8 by 4 gives 128 bytes of pixels. It is
    // kept in a member so that the bytes outlive this call.
    m_downloads.push_back(
        kivtex::Dds32(width, height, kivtex::Bytes(size_t(width) * height * 4, 0xFF)));
    // Plays the part of the finished download: the texture's address, passed as an integer, tells
    // the loader which image the bytes belong to.
    imageLoader->OnDownloadComplete(reinterpret_cast<uintptr_t>(texture.Get()),
                                    m_downloads.back().data(), unsigned(m_downloads.back().size()));
    EXPECT_TRUE(texture->IsReady());
    return id;
}

// Copies the bytes into a block from the engine's allocator and passes it to the request; the
// fixture does not free that block itself.
ResourcePtr RendererTest::Loaded(fonttest::Bytes const& bytes) {
    char* data =
        static_cast<char*>(FwMem::CallAllocCallback(unsigned(bytes.size()), 16, nullptr, 0));
    std::memcpy(data, bytes.data(), bytes.size());
    return m_resourceManager->Request(data, unsigned(bytes.size()), true, nullptr);
}

Font* RendererTest::AddFont(std::string const& path, int lineHeight) {
    fonttest::ConfigWriter config(lineHeight, 0);
    // Covers characters 32 to 126, which is 95 glyphs, and the two below make 97. At 8 units each,
    // "abc" measures 24.
    for (uint32_t c = 32; c < 127; ++c) config.Add({c, 8});
    for (uint32_t c : {0xE9u, 0x20ACu}) config.Add({c, 8});  // é, €
    return AddFont(path, config.Finish(), fonttest::Sheet(64, 32));
}

Font* RendererTest::AddFont(std::string const& path, fonttest::Bytes const& config,
                            fonttest::Bytes const& sheet) {
    m_fonts.emplace_back(m_fontManager->Request(Loaded(config), Loaded(sheet)));
    Font* font = m_fonts.back().get();
    // Waits here so that the font has finished loading before a renderer can find it by path. The
    // fixture owns it, and the returned pointer lasts until TearDown.
    font->WaitForLoad();
    resources.objects[path] = font;
    return font;
}

}  // namespace ui_render_test

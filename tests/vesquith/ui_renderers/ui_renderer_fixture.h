// The renderers' test bench: a started Graphics whose draws are recorded, a UI manager with the
// real renderer factory, resources answered from the test's own textures and fonts, a string
// table, fixed-metric fonts (8 units a character) whose prints are recorded, and frame steps.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Fonts/FontManager.h"
#include "Resources/ResourceManager.h"
#include "Textures/DdsTexture.h"
#include "Textures/TextureManager.h"
#include "Ui/FrontendServices.h"
#include "Ui/GadgetRendererFactory.h"
#include "Ui/LabelGadgetRenderer.h"
#include "Ui/PictureGadgetRenderer.h"
#include "Ui/ViewGadgetRenderer.h"
#include "UiSystem/source/UiDataSource.h"
#include "UiSystem/source/UiManager.h"
#include "font_files.h"
#include "graphics_fixture.h"

namespace ui_render_test {

// The string table the labels look texts up in: every change is handed to the front-end
// manager's locales as one static locale of the current language.
class StringTableTexts {
public:
    class Entry {
    public:
        Entry(StringTableTexts& texts, std::string key) : m_texts(texts), m_key(std::move(key)) {}
        Entry& operator=(std::string const& text) {
            m_texts.Set(m_key, text);
            return *this;
        }

    private:
        StringTableTexts& m_texts;
        std::string m_key;
    };
    Entry operator[](std::string key) { return Entry(*this, std::move(key)); }
    void Set(std::string const& key, std::string const& text);
    // Drops the texts and their locale.
    void clear();

private:
    void Publish();

    std::map<std::string, std::string> m_texts;
    Locale* m_locale = nullptr;
};
StringTableTexts& StringTable();
// Option values by (set, tag).
std::map<std::pair<int, std::string>, int>& Options();

// The option sets as the renderers read them: values from Options().
class TableOptions : public OptionsSource {
public:
    class TableOption : public FrontendOption {
    public:
        const char* GetTag() const override { return tag.c_str(); }
        int GetForward() const override { return -1; }
        int GetBack() const override { return -1; }
        Kind GetKind() const override { return kCombo; }
        bool GetValue(int& value) const override;
        bool SetValue(int value) override;
        bool CanIncrement() const override { return false; }
        bool CanDecrement() const override { return false; }
        int set = 0;
        std::string tag;
    };
    int GetNumOptions(int) const override { return 0; }
    FrontendOption* GetOptionAt(int, int) override { return nullptr; }
    // Null when the table holds no value of the set and tag.
    FrontendOption* GetOption(int set, const char* tag) override;
    void Store() override {}
    bool EqualToStored() const override { return true; }
    bool Save() override { return true; }

private:
    std::map<std::pair<int, std::string>, TableOption> m_options;
};

// The application's front-end manager over the test's UI manager and option table.
class RendererFrontend : public FrontendManager {
public:
    UiSystem::UiManager* GetUiManager() override { return ui; }
    OptionsSource* GetOptionsSource() override { return &options; }
    UiSystem::UiManager* ui = nullptr;
    TableOptions options;
};

// A resource of the test: Get() answers the object registered under its path.
class TableResource : public UiResources::IResource {
public:
    explicit TableResource(void* object) : m_object(object) {}
    bool Load() override { return m_object != nullptr; }
    void Flush() override {}
    void* Get() override { return m_object; }

private:
    void* m_object;
};

class TableResources : public UiResources::IFactory, public UiResources::IManager {
public:
    UiResources::IManager* CreateManager() const override {
        return const_cast<TableResources*>(this);
    }
    void ReleaseManager(UiResources::IManager*) const override {}
    UiResources::IResource* CreateResource(char const*, char const* path) override {
        auto found = objects.find(path);
        return new TableResource(found == objects.end() ? nullptr : found->second);
    }
    void DropResource(UiResources::IResource* resource) override { delete resource; }
    std::map<std::string, void*> objects;
};

// The library as the cover renderers see it: items by browse index.
struct MediaTable {
    struct Item {
        int result = 2;  // 2 ready, 1 loading
        Texture* cover = nullptr;
        unsigned sdWidth = 0;
        unsigned hdWidth = 0;
        std::string name{}, publisher{}, summary{}, filterValue{};
        std::vector<std::pair<std::string, std::string>> credits{};  // role, name
        DateTime published{};
    };
    int count = 0;
    std::map<int, Item> items;
    std::map<unsigned, int> filterCounts;  // by row
    int mediaState = 0;
    int filterType = 0, filterKeyElement = -2;
};
MediaTable& Media();

// The browse model over Media(): every ready item's record is built afresh from its row, with
// the texts its keys stand for in a locale of its own.
class TableLibrary : public MediaLoadedSet {
public:
    ~TableLibrary() override;
    int GetNumFilteredItems() const override;
    int GetItem(int index, MetadataInfo const** metadata, TexturePtr* cover) override;
    int GetDisplayItem(bool hd, int index, char const** name, TexturePtr* cover,
                       unsigned int& coverWidth) override;
    int GetFilterItemCount(unsigned int row) const override;
    MediaState GetMediaState() const override;
    int GetFilterType() const override;
    MetadataInfo::Element GetFilterKeyElement() const override;
    // The record last built for an index.
    MetadataInfo& GetRecord(int index);

private:
    struct Record {
        void Release();
        MetadataInfo metadata;
        Locale* locale = nullptr;
    };
    MetadataInfo& Built(int index);
    std::map<int, Record> m_records;
};

// Rows handed to data gadgets.
class TableSource : public UiData::IDataSource {
public:
    void SetMode(UiSystem::HashedString) override {}
    int GetNumRows() override { return int(rows.size()); }
    void* GetRowDataVoid(int row) override { return rows.at(size_t(row)); }
    void* GetNullRowVoid() override { return nullptr; }
    std::vector<void*> rows;
};

// One recorded glyph print: the glyph rectangles of one call.
using Prints = std::vector<std::vector<GlyphVertex>>;

class RendererTest : public graphics_test::GraphicsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Parses a description (the <uisystem> text) with the real renderer factory.
    int Parse(std::string const& xml);
    // One UI frame of `seconds`: gadgets, animations and renderers updated, then drawn.
    void Frame(float seconds = 0.0f, bool render = true);
    void Animate(float seconds);
    UiSystem::GadgetBase* G(char const* id) { return ui.FindGadget(id); }
    template <class T = ViewerGadgetRendererBase>
    T* R(char const* gadgetId, unsigned index = 0) {
        return dynamic_cast<T*>(G(gadgetId)->Renderers()[index]);
    }
    void Show(char const* id);
    void Hide(char const* id);
    void SetText(char const* socket, char const* text);
    // A ready RGBA texture of the size (`visible` < size: a padded image), registered as a
    // resource path.
    Texture* AddTexture(std::string const& path, int width, int height, int visibleWidth = 0,
                        int visibleHeight = 0);
    // A fixed-metric font: every character advances 8 units, lines are `lineHeight` high.
    Font* AddFont(std::string const& path, int lineHeight);
    // A font from its configuration and glyph sheet (kivfont's), registered as a resource path.
    Font* AddFont(std::string const& path, fonttest::Bytes const& config,
                  fonttest::Bytes const& sheet);
    // The draws recorded since the frame began (auto clear off).
    std::vector<graphics_test::Draw>& Draws() { return graphics_test::Recorder::Get().draws; }
    void BeginFrame();
    // A bookmark of a comic of that title, in the group of its title.
    void AddBookmark(std::string const& title);
    // A banner picture of the size, downloaded: its image id.
    unsigned AddBanner(int width, int height);
    // Checks a part of a parsed description: each renderer element's type is known and the
    // renderer was built on its gadget, and every socket its plugs and legend items name exists.
    // Returns the number of renderer elements.
    int ExpectRenderersBuilt(std::string const& part);

    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    TableResources resources;
    GadgetRendererFactory factory;
    UiSystem::UiManager ui;
    RendererFrontend frontend;
    BookmarkManager bookmarks;
    TableLibrary mediaSet;
    // Made and dropped with the texture and resource managers its banners come from.
    std::unique_ptr<NetworkImageLoader> imageLoader;
    fonttest::RecordingCanvas canvas;

private:
    ResourcePtr Loaded(fonttest::Bytes const& bytes);

    std::vector<char> m_buffer;
    std::vector<FwStd::IntrusivePtr<Texture>> m_textures;
    std::vector<std::vector<uint32_t>> m_texels;
    std::vector<std::vector<uint8_t>> m_downloads;
    std::vector<std::unique_ptr<Font>> m_fonts;
    std::unique_ptr<ResourceManager> m_resourceManager;
    std::unique_ptr<TextureManager> m_textureManager;
    std::unique_ptr<FontManager> m_fontManager;
};

}  // namespace ui_render_test

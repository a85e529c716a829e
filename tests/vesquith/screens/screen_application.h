// The reader application as the screen runs give it to the front end: the test doubles of
// tests/ui_fakes (library, bookmarks, covers, reader, options) answering with the program's own
// locale and option files, and the few application steps the screens lead to (opening and
// leaving a comic, the requests polled on the next frame, the top menu).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "App/Locale.h"
#include "Frontend/EndOfComicGadget.h"
#include "frontend_fakes.h"
#include "library_catalogue.h"

namespace screens {

// The front-end manager over the run's UI manager, with the program's real locales and options.
class ScreenFrontend : public ui_fakes::FakeFrontendManager {
public:
    ScreenFrontend() { texts.clear(); }
    OptionsSource* GetOptionsSource() override { return FrontendManager::GetOptionsSource(); }
    bool LookupText(const char* key, char* out, unsigned size) const override {
        return FrontendManager::LookupText(key, out, size);
    }
    // The menu chain and the activity icon as the program keeps them, still counted.
    bool UpdateLastMenuItem(UiSystem::IGadget* menu) override {
        ++lastMenuUpdates;
        return FrontendManager::UpdateLastMenuItem(menu);
    }
    void ShowActivityIcon() override {
        ++activity;
        FrontendManager::ShowActivityIcon();
    }
    void HideActivityIcon() override {
        --activity;
        FrontendManager::HideActivityIcon();
    }
};

// The comic engine's controller: the buttons of the control inputs in the chosen scheme;
// control inputs 1 and 3 turn back, 2 and 3 swap for a right-to-left comic.
class ScreenController : public FrontendComicController {
public:
    int GetControlInput(int controlInput) const override;
    void FeedGoPrevPageInput() override { calls.push_back("previous page"); }
    int GetReadingDirection() const override { return rightToLeft ? 1 : 0; }
    int scheme = 1;
    bool rightToLeft = false;
    std::vector<std::string> calls;
};

// A media item of the catalogue: its archive's comic gives the name and the publisher.
class ScreenDisplayItem : public ui_fakes::FakeDisplayItem {
public:
    ScreenDisplayItem(std::map<std::string, bool>* covers, const TexturePtr* picture,
                      const ui_fakes::BrowseLibrary& library)
        : FakeDisplayItem(covers, picture), m_library(library) {}
    bool GetDisplayName(char* out, unsigned size) const override;
    bool GetPublisherName(char* out, unsigned size) const override;

private:
    const ui_fakes::FakeMetadata* Comic() const;
    const ui_fakes::BrowseLibrary& m_library;
};

// Media item loads that complete on the frame after they were issued.
class ScreenLoader : public ui_fakes::FakeLoader {
public:
    explicit ScreenLoader(const ui_fakes::BrowseLibrary& library) : m_library(library) {}
    DisplayMediaItem* CreateItem() override {
        ++live;
        return new ScreenDisplayItem(&covers, &coverPicture, m_library);
    }
    void CompleteIssued() {
        std::vector<unsigned> ids;
        for (const auto& [id, load] : loads) ids.push_back(id);
        for (unsigned id : ids) Complete(id);
    }

private:
    const ui_fakes::BrowseLibrary& m_library;
};

class ScreenApplication;

// The application module: opens comics from the catalogue into the fake reader, leaves them,
// and carries out the requests the screens raise on the next frame.
class ScreenViewer : public ui_fakes::FakeViewer {
public:
    explicit ScreenViewer(ScreenApplication& app) : m_app(app) {}
    int InitReader(const char* archive, unsigned launchId,
                   const FrontendReader::Position* position) override;
    void DropReader(bool, bool) override;
    bool CloseReader() override;
    void JumpToTopMenu(bool) override;
    void ResetTopMenuAnimations() override;
    void RequestRebuildDb() override;
    void RequestDropToTopMenu() override;
    void RequestNextIssue() override;
    int ConvertActionToInputId(int action) const override;
    // The requests raised since the last frame.
    void RunRequests();

private:
    ScreenApplication& m_app;
    bool m_dropRequested = false, m_nextRequested = false, m_rebuildRequested = false;
};

// Everything the front end reaches of the application, made before the UI.
class ScreenApplication {
public:
    ScreenApplication();
    ~ScreenApplication();
    // A run's set-up line; false with `error` set when it cannot be read:
    //   types 4|1|0                 media types of the catalogue (4 unless set)
    //   bookmarks three|full|none   the bookmark store (three comics unless set)
    //   bookmarks refuse            removals are refused
    //   bookmarks saveframes N      a save completes after N questions
    //   missing ARCHIVE             the archive is not on the card
    //   series N NAME...            catalogue comic N's series is called NAME (before "resume")
    //   summary N TEXT...           catalogue comic N's summary is TEXT (no quotes or "&")
    //   credits N COUNT             catalogue comic N credits COUNT names, one a line
    //   resume N                    catalogue comic N was read last (position 3)
    //   comic open N | comic rtl | comic at N | scheme 0|1   the open comic and its controls
    //   dialog ID                   the application shows a dialog in a context of its own
    //   activity on|off             the activity icon is shown or hidden (counted)
    //   busy on|off                 a database task holds the library
    //   language CODE               the reader's texts in that language ("ru-RU", "fr-FR", ...)
    //   option SET TAG VALUE        the program's option of that set and tag has that value
    bool Setup(const std::vector<std::string>& words, std::string& error);
    // Frame work of the application: the frame number rows load by, the loads that finished.
    void BeginFrame(int frame);
    // The comic reader's input while a comic is shown: the page turns of the control scheme,
    // the end-of-comic panel (or the at-end notice when there is no next issue) after the last
    // position, circle for the leave prompt and start for the reader menu.
    void ReaderInput(int button);
    // The archive of a catalogue comic: "<series> <issue>.mnb".
    std::string ArchiveOf(int comic) const;
    // The catalogue comic of an archive name (with or without the media folder); -1 none.
    int ComicOf(const std::string& archive) const;
    // Records that a script may check ("viewer", "library", "filters", "bookmarks", "covers",
    // "sounds", "reader", "controller"), joined by ", "; "store" is "N bookmarks, M saves".
    // Empty for an unknown name.
    std::string Calls(const std::string& what) const;
    static bool Knows(const std::string& what);

    ScreenFrontend frontend;
    ui_fakes::BrowseLibrary library;
    ScreenViewer viewer{*this};
    ui_fakes::FakeReader reader;
    ScreenController controller;
    ui_fakes::FakeBookmarks bookmarks;
    ui_fakes::FakeCoverSource covers;
    ScreenLoader loader{library};
    UiSystem::UiManager* ui = nullptr;
    std::set<std::string> missingArchives;
    MediaItem resumeItem;                              // the last read comic
    std::vector<UiSystem::UiContext*> dialogContexts;  // shown by set-up lines
    int openComic = -1;                                // catalogue comic open in the reader
    unsigned positions = 6;                            // reading positions of an open comic
    int mediaTypes = 4;
    std::vector<std::pair<TexturePtr, int>> coverTextures;
    // The string tables of the summaries the set-up gave, with their texts.
    std::vector<std::pair<Locale*, std::string>> summaryLocales;

    // The catalogue for the set-up read so far; every comic's archive has a cover.
    void MakeCatalogue();
    void Focus(const char* gadget);
    // Drops the contexts of the dialogs the set-up showed (before the UI shuts down).
    void DropContexts();
    // The bookmark store of a set-up kind ("three", "full", "none"), with the covers loaded.
    void MakeBookmarks(const std::string& kind);
};

}  // namespace screens

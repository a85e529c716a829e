// One comic shown outside the carousels: its archive loaded on the engine's worker for the
// renderers (metadata texts and cover), and the home screen's continue-reading thumbnail.
#pragma once

#include "Fp/FwSingleton.h"
#include "Textures/Texture.h"
#include "Ui/GadgetViews.h"
#include "UiSystem/source/BuiltinGadgets.h"

// One comic archive loaded for display; the application implements it over its media items.
class DisplayMediaItem {
public:
    virtual ~DisplayMediaItem() = default;
    virtual bool Initialise(const char* path) = 0;
    virtual void Reset() = 0;
    // Loads metadata and cover on the calling thread.
    virtual bool Load() = 0;
    virtual void ReleaseCover() = 0;
    virtual bool HasCover() const = 0;
    virtual TexturePtr GetCover() const = 0;
    virtual const char* GetPath() const = 0;
    virtual bool GetDisplayName(char* out, unsigned size) const = 0;
    virtual bool GetPublisherName(char* out, unsigned size) const = 0;
    virtual bool GetSummary(char* out, unsigned size) const = 0;
    virtual bool IsLocked() const = 0;
};

class MediaItemLoadObserver {
public:
    virtual ~MediaItemLoadObserver() = default;
    // On the main loop, once per issued load that was not cancelled.
    virtual void OnComplete(DisplayMediaItem* item, unsigned loadId) = 0;
};

// Makes media items and loads them on the engine's task worker.
class MediaItemLoader : public FwSingleton<MediaItemLoader> {
public:
    virtual ~MediaItemLoader() = default;
    virtual DisplayMediaItem* CreateItem() = 0;
    virtual void DestroyItem(DisplayMediaItem* item) = 0;
    // Queues a load (type 0 full, 2 the default); its id, or 0 when it cannot be issued.
    virtual unsigned IssueLoad(DisplayMediaItem* item, int loadType,
                               MediaItemLoadObserver* observer) = 0;
    // Removes a load that has not started yet and clears `id`; false once it has started.
    virtual bool CancelLoad(unsigned& id) = 0;
    // Blocks until a started load has finished; its completion is then no longer delivered.
    virtual void WaitForLoad(unsigned id) = 0;
    virtual bool FileExists(const char* path) const = 0;
};

class MediaitemGadget : public UiSystem::GadgetBase,
                        public MediaItemLoadObserver,
                        public IMediaItemView {
public:
    enum State { kEmpty = 0, kArchiveSet = 1, kLoading = 2, kLoaded = 3, kLoadedWithCover = 4 };
    static constexpr unsigned kPathSize = 256;
    static constexpr unsigned kMaxRetired = 8;

    ~MediaitemGadget() override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool Update() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void OnComplete(DisplayMediaItem* item, unsigned loadId) override;

    void SetArchive(const char* path, unsigned archiveId);
    void Invalidate();
    bool LoadThumbnail();
    bool GetDisplayName(char* out, unsigned size) const override;
    bool GetPublisherName(char* out, unsigned size) const override;
    bool GetSummary(char* out, unsigned size) const override;
    bool IsLocked() const;
    // The cover once loaded (the renderer's; kept inline so that only drawing code needs it).
    TexturePtr GetCover() const override {
        return m_item && m_state == kLoadedWithCover ? m_item->GetCover() : TexturePtr();
    }

    int GetMediaState() const override { return m_state; }
    unsigned GetArchiveId() const { return m_archiveId; }
    unsigned GetTaskId() const { return m_taskId; }
    int GetLoadType() const { return m_loadType; }

private:
    bool HasTexts() const { return m_item && (m_state == kLoaded || m_state == kLoadedWithCover); }
    // Makes sure the current item is no load's: a queued load is removed, a started one keeps
    // its item until its completion arrives and the gadget goes on with a fresh item.
    void DetachLoad();
    bool EnsureItem();
    void Retire(DisplayMediaItem* item, unsigned loadId);

    struct Retired {
        DisplayMediaItem* item;
        unsigned loadId;
    };

    int m_state = kEmpty;
    DisplayMediaItem* m_item = nullptr;
    unsigned m_archiveId = 0;
    unsigned m_taskId = 0;
    int m_loadType = 2;
    char m_path[kPathSize] = {};
    Retired m_retired[kMaxRetired] = {};
    unsigned m_retiredCount = 0;
};

class ResumeThumbnailGadget : public MediaitemGadget {
public:
    bool Update() override;
};

using MediaitemGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<MediaitemGadget, UiSystem::IShowableAbility>;
using ResumeThumbnailGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<ResumeThumbnailGadget, UiSystem::IShowableAbility>;

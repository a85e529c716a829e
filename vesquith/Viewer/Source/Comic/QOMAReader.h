// QOMAReader: the comic format's reader: loads and checks the comic binary the launch data
// names, opens the comic view over it, routes pad actions and touch gestures to the comic
// controller and maps reading positions.
#pragma once

#include "Comic/Comic.h"
#include "Comic/ComicController.h"
#include "Comic/Reader.h"
#include "Memory/Allocator.h"
#include "Resources/Resource.h"

class CodedStringParser;

class QOMAReader : public Reader {
public:
    static constexpr unsigned kFeatures = 15;
    static constexpr char const* kDefaultBinary = "media1.bin";
    static constexpr char const* kInnerBinary = "Comic.bin";

    QOMAReader(MediaItem& item, Memory::MemoryPool* pool, ReaderHelper* helper);
    ~QOMAReader() override;

    // The comic binary's file in the content the reader mounts for a launch text (none: the
    // default binary); null when the text does not parse. The name may lie in `parser`.
    static char const* ContentBinaryName(char const* launchData, CodedStringParser& parser);
    // Loads and checks the binary of that name from the mounted content.
    int LoadMediaBinary(char const* name);
    int InitialiseComic(unsigned startSpread, unsigned anim, unsigned sample);
    void TerminateComic();
    int InitialiseAllocators();
    int ReleaseAllocators();
    void HandleAction(uint32_t flag, ReaderInput::ReaderAction const* action);
    void HandleAction(unsigned gestureId, TouchGestureSys::GestureParams const& params,
                      bool suppressButtons);
    uint32_t GetControlInput(uint32_t flag) const;
    static void EndOfComicCb(ComicDirection direction, void* reader);

    Comic* GetComic() const { return m_comic; }
    ComicController& GetController() { return m_controller; }
    ResourcePtr const& GetBinary() const { return m_binary; }

protected:
    int DoInitialise(char const* launchData, MediaPosition const* position) override;
    bool DoTerminate() override;
    int DoOpen() override;
    void DoClose() override;
    bool DoPause() override;
    bool DoResume() override;
    int DoUpdate() override { return 0; }
    int DoUpdateAnimation() override;
    int DoHandleInput() override;
    int DoRender() override;
    bool DoGetCurrentPosition(MediaPosition& position) const override;
    bool DoSetCurrentPosition(MediaPosition const& position) override;
    unsigned DoGetMaxPositionIndex() const override;
    unsigned DoGetNumPages() const override { return m_comic ? m_comic->GetPageTotal() : 0; }
    void DoGetCurrentPositionPageInfo(bool& isCover, unsigned& firstPage,
                                      unsigned& pageCount) const override;
    void DoShowDetails() const override;
    float DoGetZoom() const override { return m_controller.GetZoom(); }
    unsigned DoGetNavigationMode() const override {
        return m_comic ? m_comic->GetNavigationMode() : 0;
    }
    unsigned DoGetNumCovers() const override { return m_comic ? m_comic->GetCoverTotal() : 0; }
    int DoCountCurrentCoverIndex() const override {
        return m_comic ? m_comic->CountCurrentCover() : -1;
    }

private:
    bool RightToLeft() const { return m_comic && m_comic->GetNavigationMode() == 1; }
    // The view is closer than the whole page (the user zoomed in).
    bool ZoomedIn() const;
    // Zoomed in, the direction pad pans: its page and panel actions are dropped, and the arrows
    // held move the view.
    void DropArrowTurns();
    void PanWithArrows(Input const& pad);

    ResourcePtr m_binary;
    Comic* m_comic = nullptr;
    ComicController m_controller;
    Allocator* m_allocator = nullptr;
    float m_pinchBaseZoom = 0.0f;
};

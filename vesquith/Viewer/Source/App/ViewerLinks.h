// ViewerLinks: the open comic's reader and its controller as the front-end screens move them,
// and the front end as the application's reader helper reaches it (busy icon, page jump bars,
// notice sound).
#pragma once

#include "Comic/ReaderFrontend.h"
#include "Frontend/EndOfComicGadget.h"
#include "Frontend/FrontendReader.h"

class ComicController;
class Reader;

// A screen position is the reading position's spread, with its kind and panel kept aside.
class ViewerFrontendReader : public FrontendReader {
public:
    void SetReader(Reader* reader) { m_reader = reader; }
    Reader* GetReader() const { return m_reader; }

    bool GetCurrentPosition(Position& out) const override;
    bool SetCurrentPosition(const Position& position) override;
    bool GotoPositionIndex(unsigned index) override;
    void GetCurrentPositionPageInfo(bool& isCover, unsigned& firstPage,
                                    unsigned& pageCount) const override;
    int GetNavigationMode() const override;
    int GetNumCovers() const override;
    int CountCurrentCoverIndex() const override;
    bool ShowBackCover(bool show) override;

private:
    Reader* m_reader = nullptr;
};

// The open comic's controller as the end-of-comic panel reads and feeds it; without one it
// names no input and turns nothing.
class ViewerComicControllerLink : public FrontendComicController {
public:
    void SetController(ComicController* controller) { m_controller = controller; }
    ComicController* GetController() const { return m_controller; }

    int GetControlInput(int controlInput) const override;
    void FeedGoPrevPageInput() override;
    int GetReadingDirection() const override;

private:
    ComicController* m_controller = nullptr;
};

class ViewerReaderFrontend : public ReaderFrontend {
public:
    void ShowActivityIcon() override;
    void HideActivityIcon() override;
    void InitialiseJumpbars(unsigned spreadCount, bool rightToLeft) override;
    void SetNextPage(unsigned newSpread, unsigned oldSpread, bool flag) override;
    void PlayNoticeSound() override;
    // The comic closed: its page bar leaves with it rather than fade over the library.
    void DismissPageBar();
};

// ViewerLinks: the open comic's reader as the front-end screens move it, and the front end as
// the application's reader helper reaches it (busy icon, page jump bars, notice sound).
#pragma once

#include "Comic/ReaderFrontend.h"
#include "Frontend/FrontendReader.h"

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

class ViewerReaderFrontend : public ReaderFrontend {
public:
    void ShowActivityIcon() override;
    void HideActivityIcon() override;
    void InitialiseJumpbars(unsigned spreadCount, bool rightToLeft) override;
    void SetNextPage(unsigned newSpread, unsigned oldSpread, bool flag) override;
    void PlayNoticeSound() override;
};

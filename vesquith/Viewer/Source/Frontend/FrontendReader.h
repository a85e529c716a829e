// The open comic's reader as the front end and the application's front-end manager reach it.
#pragma once

// The open comic's reader, as far as the page chooser and the reader menu move it.
class FrontendReader {
public:
    struct Position {
        unsigned index = 0;  // position index in the comic's reading order
        unsigned detail[3] = {};
        // Where the view stood on the spread (centre x and y, height); a height of 0 shows the
        // whole spread.
        float view[3] = {};
        bool animAtEnd = false;
    };
    virtual ~FrontendReader() = default;
    virtual bool GetCurrentPosition(Position& out) const = 0;
    virtual bool SetCurrentPosition(const Position& position) = 0;
    virtual bool GotoPositionIndex(unsigned index) = 0;
    virtual void GetCurrentPositionPageInfo(bool& isCover, unsigned& firstPage,
                                            unsigned& pageCount) const = 0;
    // 0: pages numbered left to right.
    virtual int GetNavigationMode() const = 0;
    virtual int GetNumCovers() const = 0;
    virtual int CountCurrentCoverIndex() const = 0;
    // The open comic's back cover: sets whether it is shown, returns the previous setting.
    virtual bool ShowBackCover(bool show) = 0;
};

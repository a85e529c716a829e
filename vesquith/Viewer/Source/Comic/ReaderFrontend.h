// ReaderFrontend: what the reader helper asks of the front end (busy icon, page jump bars, the
// notice sound); the application's front-end manager implements it.
#pragma once

class ReaderFrontend {
public:
    virtual ~ReaderFrontend() {}
    virtual void ShowActivityIcon() = 0;
    virtual void HideActivityIcon() = 0;
    // Both jump bars, "comicpagejumpbar" and "vwmenu1pagejumpbar".
    virtual void InitialiseJumpbars(unsigned spreadCount, bool rightToLeft) = 0;
    // "comicpagejumpbar" only, with its slide animation.
    virtual void SetNextPage(unsigned newSpread, unsigned oldSpread, bool flag) = 0;
    // The sound "Error" of the front end's sound bank.
    virtual void PlayNoticeSound() = 0;
};

// Comic: what the readers ask of the comic view (spreads, modes, page turns, positions); the
// comic view implements it.
#pragma once

#include <cstdint>

#include "Comic/AnimationController.h"
#include "Comic/ComicHeader.h"

class Comic {
public:
    enum ComicMode : int32_t { kFreeNavigation = 0, kPanelAnimation = 1 };
    // Told when a page-curl turn has ended; the word is the asker, pointer-sized.
    using TurnEndCb = void (*)(ComicDirection, uintptr_t asker);

    virtual ~Comic() {}
    virtual AnimationController* GetAnimationController() = 0;
    virtual bool HasSpreadInDirection(ComicDirection direction) const = 0;
    // 1 when the comic reads right to left.
    virtual uint32_t GetNavigationMode() const = 0;
    virtual ComicMode GetMode() const = 0;
    virtual void SetMode(ComicMode mode) = 0;
    virtual void TurnPage(ComicDirection direction, bool fromPanelStep, TurnEndCb callback,
                          uintptr_t asker) = 0;
    virtual void ChangeSpread(ComicDirection direction, bool fromPanelStep) = 0;
    // The spread shown, in reading order, and its record.
    virtual unsigned GetCurrentSpreadIndex() const = 0;
    virtual Spread const* GetCurrentSpread() const = 0;
};

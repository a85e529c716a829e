// Comic: what the readers ask of the comic view (spreads, modes, page turns, positions); the
// comic view implements it.
#pragma once

#include <cstdint>

#include "Comic/AnimationController.h"
#include "Comic/ComicHeader.h"
#include "Comic/FreeNavController.h"
#include "Comic/ViewFrame.h"
#include "memory/memory_pool.h"

class ReaderHelper;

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

    // The comic reader's side: opening over a checked "0.21" header, the frame, positions.
    virtual bool Initialise(int archiveId, char const* key, ComicHeader const* header,
                            unsigned startSpread, unsigned anim, unsigned sample,
                            unsigned flags) = 0;
    // False when Initialise found no header or an invalid one.
    virtual bool IsHeaderValid() const = 0;
    virtual void SetMediaArchiveId(int archiveId) = 0;
    virtual void NotifyTavrinPresentState(bool present) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Update() = 0;
    virtual void StopAnimation() = 0;
    virtual void SetSpread(unsigned spread, bool reset, bool animate, bool notify) = 0;
    virtual bool GetCurrentSpreadPageNumbers(bool& isCover, unsigned& firstPage,
                                             unsigned& pageCount) const = 0;
    virtual int CountCurrentCover() const = 0;
    virtual unsigned GetSpreadCount() const = 0;
    virtual unsigned GetPageTotal() const = 0;
    virtual unsigned GetCoverTotal() const = 0;
    virtual ViewFrame& GetViewFrame() = 0;
    virtual FreeNavController& GetFreeNavController() = 0;
    virtual void PrintDetails() const = 0;

    // The comic view is made in the reader's pool (its memory returns there after the
    // destructor); the comic engine installs its maker, tests a recording one.
    using Maker = Comic* (*)(ReaderHelper* helper, Memory::MemoryPool* pool);
    static void SetMaker(Maker maker) { ms_maker = maker; }
    static Comic* Make(ReaderHelper* helper, Memory::MemoryPool* pool) {
        return ms_maker ? ms_maker(helper, pool) : nullptr;
    }

private:
    static inline Maker ms_maker = nullptr;
};

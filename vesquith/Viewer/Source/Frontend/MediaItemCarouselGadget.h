// The comic library carousel: rows from the loaded set, opening and series steps, refusal of
// comics without a format version, tag jumps, dragging, the delete dialog, and the selection
// kept across database updates.
#pragma once

#include "Frontend/CarouselBaseGadget.h"
#include "Frontend/DeleteArchiveListener.h"
#include "Frontend/FrontendManager.h"

class MediaItemCarouselGadget : public CarouselBaseGadget, public MediaLoadedSetObserver {
public:
    static constexpr unsigned kBodySize = 1024;

    ~MediaItemCarouselGadget() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    void Reset() override;
    int GetRowCount() const override;
    unsigned GetTargetTag() const override;
    unsigned GetCurrTag(unsigned row) const override;
    void OnDatabaseStatusUpdate(Event event, void* argument) override;

    void SetDatasource(MediaLoadedSet* set);
    void HandleMediaDeletion();
    void SetSeriesMode(bool on) { m_seriesMode = on; }
    void SetInSeries(bool in) { m_inSeries = in; }
    void SetSeriesRow(int row) { m_seriesRow = row; }
    // Series mode off, outside any series, series row 0.
    void LeaveSeriesMode() {
        m_seriesMode = false;
        m_inSeries = false;
        m_seriesRow = 0;
    }
    bool IsSeriesMode() const { return m_seriesMode; }
    bool IsInSeries() const { return m_inSeries; }
    int GetSeriesRow() const { return m_seriesRow; }
    UiSystem::UiContext* GetDeleteContext() const { return m_deleteContext; }

    // The first UTF-8 character of a text packed into a jump tag; 0 for an empty text.
    static unsigned ExtractTag(const char* text);

protected:
    ActionOutcome HandleAction(const UiSystem::InputAction& action, int rows, float px,
                               float py) override;
    void BeforeRecentlyAddedFilter() override;

private:
    ActionOutcome Primary(int rows, float px, float py);
    ActionOutcome TagJump(bool next, int rows);
    void ShowDeleteDialog();
    void SetAndCommit(UiSystem::DataPlug<int>* plug, int value);
    // Shows the gadget of the empty library's note or the one of the comics' actions.
    void ShowWhetherEmpty();

    // The gadgets named by "whenempty" and "whenfilled": shown while the carousel has no comic
    // and while it has some, as its screen is shown.
    UiSystem::GadgetBase* m_whenEmpty = nullptr;
    UiSystem::GadgetBase* m_whenFilled = nullptr;
    char m_whenEmptyId[32] = {};
    char m_whenFilledId[32] = {};
    int m_shownEmpty = -1;  // -1: not shown yet
    bool m_shownUnreadable = false;

    MediaLoadedSet* m_loadedSet = nullptr;
    UiSystem::UiContext* m_deleteContext = nullptr;
    DeleteArchiveListener m_deleteListener;
    UiSystem::DataPlug<String>* m_deleteHeadingPlug = nullptr;
    UiSystem::DataPlug<String>* m_deleteBodyPlug = nullptr;
    bool m_seriesMode = false;
    bool m_inSeries = false;
    int m_seriesRow = 0;
    int m_restoreRow = -1;
};

using MediaItemCarouselGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<MediaItemCarouselGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IDataAbility>;

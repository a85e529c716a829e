// The library's browse menus: the filter menu (media types, genres or publishers of the loaded
// set's current filter level) and the criteria menu (all, series, genre, publisher with counts).
#pragma once

#include "Frontend/FrontendManager.h"
#include "Frontend/ListMenuGadget.h"

// One value per row; -2 marks a row whose value is not known yet.
class MenuOptionValueSet {
public:
    static constexpr int kEmpty = -2;

    MenuOptionValueSet() = default;
    ~MenuOptionValueSet() { Delete(); }
    MenuOptionValueSet(const MenuOptionValueSet&) = delete;
    MenuOptionValueSet& operator=(const MenuOptionValueSet&) = delete;

    void Make(int n);
    void Clear();
    // The window moved down one item: every value moves up a row, the last is unknown.
    void ShiftFrontwards();
    // The window moved up one item: every value moves down a row, the first is unknown.
    void ShiftBackwards();
    void Delete();
    int Count() const { return m_count; }
    // Row k's value; rows outside the set read as unknown and take no writes.
    int Get(int k) const { return k >= 0 && k < m_count ? m_values[k] : kEmpty; }
    int* At(int k) { return k >= 0 && k < m_count ? &m_values[k] : nullptr; }

private:
    int* m_values = nullptr;
    int m_count = 0;
};

// Shared by both menus: row plugs made at post-parse, the slide check and the count shifts.
class LibraryMenuGadget : public ListMenuGadget {
public:
    ~LibraryMenuGadget() override;
    void SetViewer(FrontendViewer* viewer) { m_viewer = viewer; }
    void SetUiManager(UiSystem::UiManager* manager) { m_uiManager = manager; }
    const MenuOptionValueSet& GetRowCounts() const { return m_rowCounts; }

protected:
    // Makes one plug per row on `format` with the 1-based row number, and the value set.
    void MakeRowPlugs(const char* format);
    UiSystem::DataPlugHelper* RowPlug(int k) const {
        return k >= 0 && k < m_rowPlugCount ? m_rowPlugs[k] : nullptr;
    }
    // Whether the screen's slide runs on the first row's first renderer.
    bool IsSliding() const;
    // The value-set moves of one navigation action, before the list moves.
    void ShiftForNavigation(UiSystem::Action code);
    UiSystem::IGadget* Row(int k) const;
    void WriteRowCount(int k);

    MediaLoadedSet* m_loadedSet = MediaLoadedSet::ms_pSingleton;
    FrontendViewer* m_viewer = nullptr;
    UiSystem::UiManager* m_uiManager = nullptr;
    MenuOptionValueSet m_rowCounts;

private:
    UiSystem::DataPlugHelper** m_rowPlugs = nullptr;
    int m_rowPlugCount = 0;
};

class FilterMenuGadget : public LibraryMenuGadget {
public:
    bool PostParse() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleInput(UiSystem::InputActions& actions) override;
    bool Update() override;
    void Refresh() override;
    int GetNumItems() const override { return m_itemCount; }
    // The menu's rows start again from unknown counts at the first item.
    virtual void Reset();
    bool Select();
    bool IsMenuActive() const { return m_active; }

private:
    bool m_active = false;
    bool m_dirty = false;
    bool m_countPending = true;
    int m_itemCount = 0;
};

class CriteriaMenuGadget : public LibraryMenuGadget {
public:
    static constexpr int kCriteria = 4;

    bool PostParse() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleInput(UiSystem::InputActions& actions) override;
    void Refresh() override;
    int GetNumItems() const override { return kCriteria; }
    void GetFilteredItemCount(int item, int row);
};

using FilterMenuGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<FilterMenuGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IGroupAbility>;
using CriteriaMenuGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<CriteriaMenuGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IGroupAbility>;

// Windowed vertical menus: a group of row gadgets showing part of a longer list, the chosen
// item in an index plug, wrap-around at both ends; and the row gadget itself.
#pragma once

#include "Ui/GadgetViews.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"

class ListMenuGadget : public UiSystem::GroupGadget, public IListMenuView {
public:
    static constexpr unsigned kPlugNameSize = 20;

    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;

    // Fills the rows from the items of the current window; nothing here.
    virtual void Refresh() {}
    // Number of items of the whole list; here the number of rows.
    virtual int GetNumItems() const { return GetRowCount(); }

    void Reset(bool refresh);
    void SetPlugs(int index);
    bool CanScrollUp() const override { return m_firstVisibleItem > 0; }
    bool CanScrollDown() const override {
        return m_firstVisibleItem + GetRowCount() < GetNumItems();
    }
    int GetRowCount() const;
    int GetFirstVisibleItem() const { return m_firstVisibleItem; }
    int GetIndex() const { return m_indexPlug ? m_indexPlug->GetValue() : 0; }
    UiSystem::DataPlug<int>* GetIndexPlug() const { return m_indexPlug; }
    const char* GetIndexPlugName() const { return m_indexPlugName; }

protected:
    // Binds the index plug by the parsed socket name (for menus that bind it themselves).
    void BindIndexPlug();
    void SetFirstVisibleItem(int first) { m_firstVisibleItem = first; }

private:
    char m_indexPlugName[kPlugNameSize] = {};
    UiSystem::DataPlug<int>* m_indexPlug = nullptr;
    int m_firstVisibleItem = 0;
};

class ListItemGadget : public UiSystem::GadgetBase {
public:
    void HandleInput(UiSystem::InputActions& actions) override;
    bool PostParse() override { return true; }
};

using ListMenuGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<ListMenuGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IGroupAbility>;
using ListItemGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<ListItemGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::ISelectableAbility>;

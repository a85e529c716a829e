// The detail screen's tab strip: summary, extras, chapters and credits pages, of which only the
// tabs the selected comic has can be shown; left and right wrap between them.
#pragma once

#include "Frontend/FrontendManager.h"
#include "Ui/GadgetViews.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"

class TabSetGadget : public UiSystem::GroupGadget, public ITabSetView {
public:
    static constexpr unsigned kKeySize = 30;
    static constexpr int kMaxTabs = 16;

    ~TabSetGadget() override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleInput(UiSystem::InputActions& actions) override;

    void Refresh();
    static bool CanShowTab(int tab, const MetadataInfo* metadata);
    void ChangeTab(int wrapTo, int wrapAt, int step);
    void NextTab() { ChangeTab(0, m_tabCount, 1); }
    void PreviousTab() { ChangeTab(m_tabCount - 1, -1, -1); }
    bool SetTab(int visualNumber);
    int GetNumVisualTabs() const override;
    int GetCurrentVisualTab() const override;
    bool GetVisualTabLabel(int visualIndex, String& label) const;
    bool GetVisualTabLabel(int visualIndex, char* label, size_t size) const override;
    int GetShownTab() const { return static_cast<int>(GetFocusedItemIdx()); }
    int GetTabCount() const { return m_tabCount; }

private:
    // The selected comic's metadata; null unless it is ready.
    const MetadataInfo* Ready() const;
    void ShowTab(int tab);

    int m_tabCount = 0;
    char (*m_tabKeys)[kKeySize] = nullptr;
    int m_activeTab = 0;
    UiSystem::DataPlug<int>* m_selectorPlug = nullptr;
};

using TabSetGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<TabSetGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IGroupAbility>;

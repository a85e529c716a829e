// The options screens: a list menu over one option set, the value gadgets of its rows, the
// pair of groups that opens deeper sets, saving on leave, the language change and the
// rebuild-database confirmation.
#pragma once

#include <cstdint>

#include "Frontend/CancelContextListener.h"
#include "Frontend/FrontendManager.h"
#include "Frontend/ListMenuGadget.h"
#include "Frontend/OptionsSource.h"

// Runs "dialogOptionRebuildDb": primary closes it and confirms, cancel only closes it.
class OptionRebuildListener : public CancelContextListener {
public:
    using ConfirmCallback = void (*)(uintptr_t);
    void Init(UiSystem::UiManager* manager, UiSystem::UiContext* context, ConfirmCallback callback,
              uintptr_t value);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;

private:
    ConfirmCallback m_confirmCallback = nullptr;
    uintptr_t m_callbackValue = 0;  // the options group: a pointer, so pointer-sized
};

// A row's value gadget: shown or hidden by the options group, holding the row's option.
class OptionValueGadget : public UiSystem::GadgetBase {
public:
    void SetData(FrontendOption* option) { m_option = option; }
    FrontendOption* GetData() const { return m_option; }

private:
    FrontendOption* m_option = nullptr;
};
class ComboGadget : public OptionValueGadget {};
class SliderGadget : public OptionValueGadget {};

class OptionsGroupGadget : public ListMenuGadget, public IOptionsGroupView {
public:
    static constexpr unsigned kPrefixSize = 20;
    static constexpr const char* kVersion = "1.20.005-WYT";

    ~OptionsGroupGadget() override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    void HandleInput(UiSystem::InputActions& actions) override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void Refresh() override;
    int GetNumItems() const override;

    void Setup(FrontendViewer* viewer, UiSystem::UiManager* manager, OptionsGroupGadget* sibling);
    void SetOptionsSource(OptionsSource* options);
    FrontendOption* GetOption(int row, bool& focused);
    // The option of a row as its slider or combo renderer shows it.
    bool GetOptionRow(int row, OptionRowView& view, bool& focused) const override;
    static void OnConfirmForceRebuildDb(uintptr_t value);
    bool CheckChangedLanguage();

    void SetReturnGadget(UiSystem::IGadget* gadget) { m_returnGadget = gadget; }
    // After a page this group opened (credits, licence, change log): takes the focus back on
    // the set and row it was left on; false when it opened none.
    bool ReturnFromPage();
    int GetCurrentSet() const { return m_currentSet; }
    bool ValuesChanged() const { return m_valuesChanged; }
    bool IsRowCombo(int row) const { return RowKind(row, 0); }
    bool IsRowSlider(int row) const { return RowKind(row, 1); }
    UiSystem::UiContext* GetRebuildContext() const { return m_rebuildContext; }

private:
    bool RowKind(int row, int which) const {
        return m_rowKinds && row >= 0 && row < m_rowLabelPlugCount ? m_rowKinds[row * 2 + which]
                                                                   : false;
    }
    FrontendOption* CurrentOption();
    FrontendOption* FindOption(int set, const char* tag) const;
    UiSystem::UiManager* Ui() const;
    void EnterSibling(int set);
    void WriteText(UiSystem::DataPlugHelper* plug, const char* text) const;
    void WriteSocket(const char* socket, const char* text) const;
    void ShowOrHide(const char* id, bool show);
    bool IsSiblingRow(UiSystem::IGadget* gadget) const;

    FrontendViewer* m_viewer = nullptr;
    UiSystem::UiManager* m_uiManager = nullptr;
    UiSystem::IGadget* m_returnGadget = nullptr;
    OptionsSource* m_options = nullptr;
    OptionsGroupGadget* m_sibling = nullptr;
    bool m_valuesChanged = false;
    bool m_pageOpen = false;
    char m_idPrefix[kPrefixSize] = {};
    int m_currentSet = 0;
    int m_lastRefreshedFirst = -1;
    UiSystem::DataPlugHelper** m_rowLabelPlugs = nullptr;
    int m_rowLabelPlugCount = 0;
    UiSystem::DataPlugHelper* m_versionPlug = nullptr;
    int m_knownLanguage = -1;
    bool* m_rowKinds = nullptr;
    UiSystem::UiContext* m_rebuildContext = nullptr;
    OptionRebuildListener m_rebuildListener;
};

using OptionsGroupGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<OptionsGroupGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IGroupAbility>;
using ComboGadgetBuilder = UiSystem::AbilityGadgetBuilder<ComboGadget, UiSystem::IShowableAbility,
                                                          UiSystem::IActivatableAbility>;
using SliderGadgetBuilder = UiSystem::AbilityGadgetBuilder<SliderGadget, UiSystem::IShowableAbility,
                                                           UiSystem::IActivatableAbility>;

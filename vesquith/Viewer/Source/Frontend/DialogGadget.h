// A modal message box: heading, body and legend sockets passed on to its renderers, and the
// confirm and cancel buttons that follow its showing and hiding.
#pragma once

#include "Ui/GadgetViews.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"

class DialogGadget : public UiSystem::GadgetBase,
                     public UiSystem::IDataAwareness,
                     public virtual IDialogView {
public:
    static constexpr unsigned kIdSize = 128;

    ~DialogGadget() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool IsListening() const override { return true; }
    void OnAlert(const UiSystem::DataHeader* header, bool force) override;

    UiSystem::DataPlugHelper* GetHeadingPlug() const { return m_headingPlug; }
    UiSystem::DataPlugHelper* GetBodyPlug() const { return m_bodyPlug; }
    UiSystem::DataPlugHelper* GetLegendPlug() const { return m_legendPlug; }
    const char* GetConfirmId() const override { return m_confirmId; }
    const char* GetCancelId() const { return m_cancelId; }

    void SetProgressBarY(float y) override { progressBarY = y; }
    float GetProgressBarY() const override { return progressBarY; }

    // Written by the dialog renderer at each layout, read by a progress bar inside the dialog.
    float progressBarY = 0.0f;

private:
    UiSystem::DataPlugHelper* MakePlug(UiSystem::UiAttributeParser* parser, const char* attribute);
    void ReadId(UiSystem::UiAttributeParser* parser, const char* attribute, char* id);
    void HandToButton(const char* id, UiSystem::IGadget* source, UiSystem::EventType event);

    UiSystem::DataPlugHelper* m_headingPlug = nullptr;
    UiSystem::DataPlugHelper* m_bodyPlug = nullptr;
    UiSystem::DataPlugHelper* m_legendPlug = nullptr;
    char m_confirmId[kIdSize] = {};
    char m_cancelId[kIdSize] = {};
};

using DialogGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<DialogGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;

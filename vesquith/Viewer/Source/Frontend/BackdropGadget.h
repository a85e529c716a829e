// The full-screen background behind the menus: fades down, swaps to the browse carousel's
// settled comic and fades up whenever that comic changes.
#pragma once

#include "Frontend/Functor.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"

// What the backdrop gadget sets on its renderer.
class IBackdropRenderer {
public:
    virtual ~IBackdropRenderer() = default;
    virtual void SetShownRow(int row) = 0;
    virtual void SetHomeScreen(bool home) = 0;
};

class BackdropGadget : public UiSystem::GadgetBase {
public:
    BackdropGadget()
        : m_onFadedDown(this, &BackdropGadget::ChangeComic),
          m_onFadedUp(this, &BackdropGadget::FadeInComplete) {}
    bool PostParse() override;
    bool Update() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;

    void FadeDown();
    void FadeUp();
    void ChangeComic();
    void FadeInComplete() { m_fading = false; }
    int GetShownRow() const { return m_shownRow; }
    bool IsFading() const { return m_fading; }

private:
    UiSystem::IGadgetRenderer* m_renderer = nullptr;
    UiSystem::DataPlug<int>* m_lastActivePlug = nullptr;
    int m_shownRow = -1;
    bool m_fading = false;
    Functor<BackdropGadget> m_onFadedDown;
    Functor<BackdropGadget> m_onFadedUp;
};

using BackdropGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<BackdropGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility>;

// The "buttonlegend" renderer: a row of up to five button hints (icon and looked-up text),
// aligned left, centred or right on its position.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"

class Font;

class ButtonLegendRenderer : public ViewerGadgetRendererBase {
public:
    static constexpr int kMaxItems = 5;
    static constexpr unsigned kKeySize = 30;
    static constexpr unsigned kTextSize = 80;

    struct Item {
        int action = -1;  // -1: no known action, so no icon
        char key[kKeySize] = {};
        char text[kTextSize] = {};
        int textWidth = 0;
        bool hasSocket = false;
        char socket[kKeySize] = {};
        UiSystem::DataPlugHelper* plug = nullptr;
        // A hint for an action that only some states offer is shown while the gadget named
        // `shownwith` is visible; without one it is always shown.
        char shownWith[kKeySize] = {};
        UiSystem::GadgetBase* shownWithGadget = nullptr;
        bool shown = true;
    };

    ~ButtonLegendRenderer() override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;

    // The icon resource of an action; null for none.
    static char const* IconOf(int action);
    int Count() const { return m_count; }
    Item const& GetItem(int i) const { return m_items[i]; }

private:
    Font* m_font = nullptr;
    Item m_items[kMaxItems];
    int m_count = 0;
    int m_align = 0;
    mutable bool m_missingLogged = false;
};

// The "ctrlstmplt" renderer: the controls diagram of the chosen control scheme (a picture of
// the handheld with labelled leader lines), or with `quicklist` a short column of button icons.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"

class CtrlsTmpltRenderer : public ViewerGadgetRendererBase {
public:
    struct LegendRow {
        char const* key;
        Colour colour;
        float textX, textDy;
        int hAlign;                // 0 left, 2 right
        float x1, x2, x3, y1, y2;  // y2 == 0: no leader line
    };
    static constexpr int kRows = 12;
    static LegendRow const kLegendsScheme1[kRows];
    static LegendRow const kLegendsScheme2[kRows];

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Render() const override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;
    // Draws the resource's texture when it is ready, centred on (x, y).
    void DrawImage(UiResources::IResource* resource, float x, float y, float width,
                   float height) const;

    // The control scheme of the options (-1 when unknown).
    static int ControlScheme();

private:
    void DrawIcon(char const* id, float x, float y, float width, float height) const;

    UiResources::IResource* m_template = nullptr;
    bool m_quicklist = false;
};

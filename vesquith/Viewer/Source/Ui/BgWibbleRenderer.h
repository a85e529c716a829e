// An animated background: a texture on a 5 x 5 grid of points circling their rest positions,
// scrolling sideways.
#pragma once

#include "Ui/PictureGadgetRenderer.h"

class BgWibbleRenderer : public PictureGadgetRenderer {
public:
    static constexpr int kGrid = 5;
    struct Point {
        FwVector4 position{0, 0, 0, 0};
        FwVector2 uv{0, 0};
        float restX = 0, restY = 0;
        float phase = 0, speed = 0;
    };

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;
    void SetPictureDisplay(bool) {}

    Point const& GridPoint(int row, int column) const { return m_grid[row][column]; }
    float GetScroll() const { return m_scroll; }

private:
    void BuildGrid();

    float m_overscan = 0;
    char m_resourceName[20] = {};
    Point m_grid[kGrid][kGrid];
    float m_scroll = 0;
    UiResources::IResource* m_texture = nullptr;
};

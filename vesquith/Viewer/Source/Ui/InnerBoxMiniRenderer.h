// A three-piece horizontal strip (left cap, stretched middle, right cap).
#pragma once

#include "UiSystem/source/UiResources.h"

class InnerBoxMiniRenderer {
public:
    struct InnerBoxData {
        float x = 0, y = 0, width = 0;
        UiResources::IResource* left = nullptr;
        UiResources::IResource* middle = nullptr;
        UiResources::IResource* right = nullptr;
        bool highlighted = false;
    };
    void RenderInnerBox(InnerBoxData& data) const;
};

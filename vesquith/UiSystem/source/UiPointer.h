// The screen pointer: its position decides the gadget under it in the pointer control model.
#pragma once

#include "UiSystem/source/Renderer.h"

namespace UiSystem {

class UiParser;

class UiPointer {
public:
    void Initialise(UiParser* parser, IGadget* gadget);
    // Keeps the gadget that draws the pointer and the node of its first renderer, and shows it.
    void SetRendererGadget(IGadget* gadget);
    void SetPosition(float px, float py, float pz) {
        x = px;
        y = py;
        z = pz;
    }
    void OffsetPosition(float dx, float dy, float dz) {
        x += dx;
        y += dy;
        z += dz;
    }
    void GetPosition(float& px, float& py, float& pz) const {
        px = x;
        py = y;
        pz = z;
    }
    RendererNode* GetRendererNode() const { return m_node; }

private:
    float x = 240.0f, y = 136.0f, z = 0.0f;
    UiParser* m_parser = nullptr;
    IGadget* m_gadget = nullptr;
    RendererNode* m_node = nullptr;
};

}  // namespace UiSystem

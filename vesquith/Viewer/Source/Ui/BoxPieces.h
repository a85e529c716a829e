// A textured piece of a constructed box: its rectangle, texture coordinates and texture, and
// the drawing shared by the box renderers.
#pragma once

#include "Fp/FwMath.h"
#include "Ui/Animation.h"

class Texture;
namespace UiSystem {
class GadgetBase;
}

struct BoxPiece {
    float left = 0, top = 0, right = 0, bottom = 0;
    FwVector2 uvMin{0, 0}, uvMax{1, 1};
    Texture* texture = nullptr;
    bool visible = true;

    void Set(float l, float t, float r, float b) { left = l, top = t, right = r, bottom = b; }
    // Binds the texture and draws the rectangle tinted; nothing without a texture.
    void Draw(Colour colour) const;
};

// The texture of a gadget's resource (null, logged once per `logged` flag, when the resource is
// missing).
Texture* FindBoxTexture(UiSystem::GadgetBase const* gadget, char const* id, char const* owner,
                        bool& logged);

// Drawing and finding the pieces of constructed boxes.
#include "Ui/BoxPieces.h"

#include "Fp/FwBaseAssert.h"
#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "UiSystem/source/Gadget.h"

// Draws box pieces as tinted textured rectangles and looks up the textures they use. Draw does not
// test `visible`, so hiding a piece is up to the caller.
void BoxPiece::Draw(Colour colour) const {
    Graphics* g = Graphics::ms_pSingleton;
    if (!texture || !g) return;
    g->SetTexture(&texture->GetMetaData());
    g->DrawTexturedRectangle(FwPoint(left, top, 0), FwPoint(right, bottom, 0), uvMin, uvMax, colour,
                             false);
}

Texture* FindBoxTexture(UiSystem::GadgetBase const* gadget, char const* id, char const* owner,
                        bool& logged) {
    UiResources::IResource* resource = gadget ? gadget->FindResource(id) : nullptr;
    Texture* texture = resource ? static_cast<Texture*>(resource->Get()) : nullptr;
    // No gadget, no resource and a resource without a texture all end as null here; the caller's
    // flag keeps the message to one.
    if (!texture && !logged) {
        FwBasePrintf("%s: no texture \"%s\"; its pieces are not drawn\n", owner, id);
        logged = true;
    }
    return texture;
}

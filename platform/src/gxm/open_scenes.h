// Open scenes by the colour-surface record they began with, so that a clip set on that record
// while the scene is open reaches the scene's later draws.
#pragma once

#include <kiv/gxm.h>

namespace kivhost::gxm {

// The scene of `context` began with `record`; replaces what the context had.
void NoteOpenScene(KivGxmContext* context, const KivGxmColorSurface* record);
// The context has no open scene any more (ended, or the context is destroyed).
void ForgetOpenScene(KivGxmContext* context);
// Copies the clip rectangle of `record` into every open scene that began with it.
void ApplyClipToOpenScenes(const KivGxmColorSurface* record);

}  // namespace kivhost::gxm

// The comic reader program's run: the renderers and UI resources on the UI pool, the media
// library, and the engine kernel around the Viewer module's Init, frames and Shutdown.
#pragma once

class Viewer;

// Runs `viewer` to its end. The kernel makes the engine before Init and ends it after
// Shutdown; `destroy` ends the viewer in between, as the module must end before the engine.
void RunVesquith(Viewer* viewer, void (*destroy)(Viewer*));

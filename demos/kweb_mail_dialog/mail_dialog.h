// The network mail dialog: started on request, polled once a frame, its result fetched and
// the dialog ended when it has finished, and drawn over the demo's frame.
#pragma once

#include <kiv/types.h>

struct KivGxmSyncObject;

// Starts the dialog in mode 1 or 2; the platform's result, printed when it is an error.
KivInt32 show_kweb_mail_dialog(KivInt32 mode);
// The dialog's status while it has not finished; once it has, fetches its result and ends
// it (0), or the error of the step that failed.
KivInt32 update_kweb_mail_dialog();
// Lets the platform draw any open dialog into the colour buffer.
KivInt32 render_kweb_mail_dialog(void* colourBuffer, void* depthBuffer, KivGxmSyncObject* sync);

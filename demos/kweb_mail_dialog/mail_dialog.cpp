/*
 * Wraps the platform's mail dialog in a start, a poll and a draw step. The caller starts it on a
 * button press, then polls and draws it once a frame.
 */
#include "mail_dialog.h"

#include <kiv/commondialog.h>

#include <cstdio>

KivInt32 show_kweb_mail_dialog(KivInt32 mode) {
    KivNpMailDialogParam param{};
    param.version = KIV_NP_MAIL_DIALOG_VERSION;
    param.mode = mode;
    const KivInt32 result = kivNpMailDialogInit(&param);
    if (result != 0) std::printf("ERROR: kivNpMailDialogInit = %08x\n", unsigned(result));
    return result;
}

KivInt32 update_kweb_mail_dialog() {
    const KivInt32 status = kivNpMailDialogGetStatus();
    // An unfinished dialog returns its status here, so a caller sees statuses and error codes
    // through the same return value.
    if (status != KIV_COMMON_DIALOG_STATUS_FINISHED) return status;
    KivNpMailDialogResult result{};
    KivInt32 code = kivNpMailDialogGetResult(&result);
    if (code != 0) {
        std::printf("ERROR: kivNpMailDialogGetResult = %08x\n", unsigned(code));
        return code;
    }
    std::printf("OK: kivNpMailDialogGetResult = %08x\n", unsigned(code));
    // The result is fetched before the dialog is ended.
    code = kivNpMailDialogTerm();
    if (code != 0) std::printf("ERROR: kivNpMailDialogTerm = %08x\n", unsigned(code));
    return code;
}

KivInt32 render_kweb_mail_dialog(void* colourBuffer, void* depthBuffer, KivGxmSyncObject* sync) {
    KivCommonDialogUpdateParam param{};
    param.depthSurfaceData = depthBuffer;
    param.colorSurfaceData = colourBuffer;
    param.surfaceType = 0;
    param.colorFormat = 0;
    // Size and stride must match the display buffers of display_chain.h, whose memory is passed
    // in.
    param.width = 960;
    param.height = 544;
    param.strideInPixels = 1024;
    param.displaySyncObject = sync;
    return kivCommonDialogUpdate(&param);
}

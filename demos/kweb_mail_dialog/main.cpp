/*
 * Checks the run settings, then hands control to the demo's loop.
 */
#include <kiv/kernel.h>

#include "kweb_mail_dialog/main_loop.h"

int main() {
    kivKernelCheckRunSettings();
    return KwebMain();
}

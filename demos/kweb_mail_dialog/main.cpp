#include "kweb_mail_dialog/main_loop.h"

int main() {
    return KwebMain();
}

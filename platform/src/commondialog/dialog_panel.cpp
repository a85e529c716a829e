// kivCommonDialogUpdate: draws the running dialog as a plain panel into the program's frame,
// with one marker per mode step so that captures show which mode was opened.
#include <kiv/commondialog.h>

#include <cstdint>
#include <cstring>

#include "commondialog/mail_dialog.h"
#include "session/session.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

constexpr Rgba kFill{40, 44, 60, 255};
constexpr Rgba kBorder{200, 204, 220, 255};
constexpr Rgba kMarker{90, 170, 250, 255};

void FillRect(const KivCommonDialogUpdateParam& p, int x0, int y0, int w, int h, Rgba c) {
    uint8_t* base = static_cast<uint8_t*>(p.colorSurfaceData);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            std::memcpy(base + (size_t(y) * p.strideInPixels + x) * 4, &c, 4);
}

void DrawPanel(const KivCommonDialogUpdateParam& p, int mode) {
    int w = int(p.width) * 5 / 8, h = int(p.height) / 2;
    int x = (int(p.width) - w) / 2, y = (int(p.height) - h) / 2;
    int edge = p.width >= 960 ? 4 : 2;
    FillRect(p, x, y, w, h, kBorder);
    FillRect(p, x + edge, y + edge, w - 2 * edge, h - 2 * edge, kFill);
    int marker = edge * 6;
    for (int i = 0; i < mode; ++i)
        FillRect(p, x + marker * (1 + 2 * i), y + marker, marker, marker, kMarker);
}

}  // namespace

extern "C" KivInt32 kivCommonDialogUpdate(const KivCommonDialogUpdateParam* param) {
    if (!param || !param->colorSurfaceData) return KIV_COMMON_DIALOG_ERROR_NULL;
    if (param->surfaceType != 0 || param->colorFormat != 0 || param->width < 64 ||
        param->height < 64 || param->width > 1920 || param->height > 1088 ||
        param->strideInPixels < param->width)
        return KIV_COMMON_DIALOG_ERROR_INVALID_ARGUMENT;
    kivhost::session::EnsureStarted();
    if (int mode = kivhost::commondialog::RunningMode()) DrawPanel(*param, mode);
    return 0;
}

// Text helpers shared by the renderers.
#include "Ui/RendererText.h"

#include <cstring>
#include <vector>

#include "Fp/FwCrc.h"
#include "Ui/FrontendServices.h"

String TextView(char const* text) {
    return String(text, unsigned(std::strlen(text)) + 1);
}

size_t CutLength(char const* text, size_t limit) {
    size_t n = std::strlen(text);
    if (n <= limit) return n;
    n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

void CopyText(char* dst, size_t size, char const* text) {
    if (size == 0) return;
    const size_t n = text ? CutLength(text, size - 1) : 0;
    if (n) std::memmove(dst, text, n);
    dst[n] = 0;
}

bool LookUpText(char const* key, char* dst, size_t size) {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    LocaleManager* locale = frontend ? frontend->GetLocaleManager() : nullptr;
    if (!locale || !key || !key[0] || size == 0) return false;
    // The text is looked up into zeroed scratch first, on the stack for the sizes renderers
    // use: a lookup is made every frame.
    char local[1024 + 4];
    std::vector<char> large;
    char* found = local;
    if (size + 4 > sizeof local) {
        large.assign(size + 4, 0);
        found = large.data();
    } else {
        std::memset(local, 0, size + 4);
    }
    String out(found, unsigned(size));
    if (!locale->Lookup(FwHashedString(key), out, nullptr, kLanguageNone) || !out.Begin())
        return false;
    CopyText(dst, size, out.Begin());
    return true;
}

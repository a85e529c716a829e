// The web core table: creation (with the engine's start), look-up and destruction.
#include "webcore/webcoremanager.h"

#include <new>

#include "std/stdc/kiv_quv_stdio.h"

namespace quv {

WebCoreManager::~WebCoreManager() {
    // Each core leaves the table itself as it goes.
    while (!m_webcore.empty()) {
        WebCore* core = m_webcore.begin()->second;
        if (core)
            delete core;
        else
            m_webcore.erase(m_webcore.begin());
    }
}

int32_t WebCoreManager::CreateWebCore(uint32_t) {
    kiv_quv_printf("%s\n", "CreateWebCore");
    if (m_webcore.count(c_coreId) != 0) return int32_t(c_coreId);
    auto* core = new (std::nothrow) WebCore(this);
    if (!core) return kWebErrorNoMemory;
    m_webcore[c_coreId] = core;
    WbcMain* main = nullptr;
    WbcWindowManager* window_manager = nullptr;
    if (int32_t r = kivWbcStart(core, &main, &window_manager); r != 0)
        kiv_quv_printf("CreateWebCore: no browser engine (0x%08X)\n", unsigned(r));
    else
        core->AttachEngine(main, window_manager);
    return int32_t(c_coreId);
}

WebCore* WebCoreManager::GetWebCoreInstance(uint32_t id) const {
    auto it = m_webcore.find(id);
    return it == m_webcore.end() ? nullptr : it->second;
}

int32_t WebCoreManager::DestroyWebCore(uint32_t id) {
    kiv_quv_printf("%s\n", "DestroyWebCore");
    auto it = m_webcore.find(id);
    if (it == m_webcore.end()) return 0;
    if (WebCore* core = it->second)
        delete core;  // leaves the table through OnWebCoreDestroyed
    else
        m_webcore.erase(it);
    return 0;
}

void WebCoreManager::OnWebCoreDestroyed(WebCore* core) {
    for (auto it = m_webcore.begin(); it != m_webcore.end(); ++it) {
        if (it->second != core) continue;
        m_webcore.erase(it);
        break;
    }
    if (m_observer) m_observer->OnWebCoreDestroyed(core);
}

}  // namespace quv

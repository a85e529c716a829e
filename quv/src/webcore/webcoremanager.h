// The web cores of a web view by numeric id. The manager owns its cores; a core that ends on
// its own leaves the table, and the manager's observer hears of it.
#pragma once

#include <cstdint>
#include <map>

#include "webcore/webcore.h"

namespace quv {

class WebCoreManager : public WebCoreDelegate {
public:
    static constexpr uint32_t c_coreId = 1;

    WebCoreManager() = default;
    ~WebCoreManager() override;
    WebCoreManager(const WebCoreManager&) = delete;
    WebCoreManager& operator=(const WebCoreManager&) = delete;

    // Files a new core under 1 whatever `id` says and starts its engine; 1, also when a core
    // is filed already, or 0x80AF0022 when the core cannot be had.
    int32_t CreateWebCore(uint32_t id);
    WebCore* GetWebCoreInstance(uint32_t id) const;
    int32_t DestroyWebCore(uint32_t id);
    // Who else is told when a core goes away (null: nobody).
    void SetObserver(WebCoreDelegate* observer) { m_observer = observer; }

    void OnWebCoreDestroyed(WebCore* core) override;

private:
    std::map<uint32_t, WebCore*> m_webcore;
    WebCoreDelegate* m_observer = nullptr;
};

}  // namespace quv

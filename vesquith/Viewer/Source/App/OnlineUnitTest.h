// A developer module in place of the Viewer: downloads the banners and loads their pictures,
// printing what arrives, until the request-end button saves the cache and quits.
#pragma once

#include <cstdint>

#include "Kernel/AppModule.h"
#include "Resources/Resource.h"

class BannerManager;
class NetworkImageLoader;
class ServerComms;
class Texture;

class OnlineUnitTest : public AppModule {
public:
    enum TextureState : int32_t {
        kTexNull = 0,
        kTexUnknown = 1,
        kTexLoading = 2,
        kTexReady = 3,
        kTexFailed = 4,
    };
    static constexpr unsigned kMaxBanners = 32;
    static constexpr const char* kProductCode = "VLMD62839";

    void Init() override;
    void Run() override;
    void Shutdown() override;

    static TextureState GetTextureState(const Texture* texture);
    static const char* GetTextureStateName(int32_t state);

private:
    void Report();
    void Destroy();

    ServerComms* m_comms = nullptr;
    BannerManager* m_banners = nullptr;
    NetworkImageLoader* m_images = nullptr;
    ResourcePtr m_icon;
    bool m_pushedFileServer = false;
    bool m_quitPending = false;
    bool m_reported[kMaxBanners] = {};
    int32_t m_lastState[kMaxBanners] = {};
    float m_aliveMs = 0;
    float m_reportMs = 0;
};

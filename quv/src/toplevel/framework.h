// The one application object of a framework program: start-up and shutdown, the main loop and
// its draw modes, plugin load and unload requests and the common resource.
#pragma once

#include <kiv/gxm.h>
#include <kiv/sharedfb.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/string_types.h"
#include "graphics/gutils/hux/frame_buffer_mode.h"
#include "graphics/surface/surface.h"
#include "resource/resource/library/locale.h"
#include "toplevel/framework_widget_system.h"
#include "toplevel/plugin_host.h"
#include "widget/core/environment_records.h"

namespace quv {

namespace memory {
class HeapAllocator;
}
namespace thread {
class Mutex;
class Cond;
}  // namespace thread

class Framework : public PluginHost {
public:
    enum Mode : uint32_t {
        Mode_Normal = 0,
        Mode_Shell = 1,
        Mode_Application = 2,
        Mode_ApplicationB = 3,
        Mode_ApplicationC = 4,
        Mode_CommonDialog = 5,
    };
    enum FrameworkOption : uint32_t {
        FrameworkOption_None = 0,
        FrameworkOption_OneFrameMode = 1,
    };

    struct InitParam {
        InitParam();
        uint32_t display_list_size = 0x100000;
        uint32_t parameter_buffer_size = 0x200000;
        uint32_t parameter_buffer_location = 0;
        uint32_t surface_pool_size = 0x800000;
        uint32_t graph_heap_size_on_main_memory = 0x100000;
        uint32_t graph_heap_size_on_video_memory = 0;
        uint32_t text_surface_pool_size = 0x200000;
        int32_t text_thread_priority = 110;
        void* dev_mem_addr = nullptr;
        uint32_t dev_mem_size = 0;
        void* mem_pgf_japanese_addr = nullptr;
        uint32_t mem_pgf_japanese_size = 0;
        void* mem_pgf_latin_addr = nullptr;
        uint32_t mem_pgf_latin_size = 0;
        void* mem_pgf_hangul_addr = nullptr;
        uint32_t mem_pgf_hangul_size = 0;
        void* mem_pgf_chinese_addr = nullptr;
        uint32_t mem_pgf_chinese_size = 0;
        uint32_t pgf_heap_size = 0x80000;
        uint32_t decode_heap_size = 0;
        uint32_t image_mode = 4;
        int32_t screen_width = 960;
        int32_t screen_height = 544;
        uint32_t mode = Mode_Normal;
        Locale locale = Locale_JP;
        const ui::ResolutionInfo* resolution_info_array = nullptr;
        int32_t resolution_info_num = 0;
        uint32_t resolution_id_init = 0;
        void* edit_listener = nullptr;
        void* web_edit_listener = nullptr;
        void* message_dialog_listener = nullptr;
        void* webview_listener = nullptr;
    };

    struct ConstructPluginData {
        Framework* framework = nullptr;
        Plugin* plugin = nullptr;
        Plugin::InitParam param;
        Plugin::LoadFinishCallback finish_callback = nullptr;
        int32_t option = 0;
    };
    struct DestructPluginData {
        Framework* framework = nullptr;
        Plugin* plugin = nullptr;
        quv::string name;
        Plugin::UnloadFinishCallback finish_callback = nullptr;
        int32_t option = 0;
    };
    struct CommonResourceInitParam {
        quv::string resource_file;
        const void* resource_data = nullptr;
        uint32_t resource_data_size = 0;
        uint32_t private_heap_size = 0;
        memory::HeapAllocator* private_heap = nullptr;
        graph::SurfacePool* surface_pool = nullptr;
        int32_t draw_priority = -1;
    };
    // What a host hands to Update in one-frame mode: the frame buffer to draw the next frame
    // into.
    struct UpdateParam {
        uint32_t pitch;
        uint32_t width;
        uint32_t height;
        uint32_t format;
        uint32_t fb_type;
        void* color_addr;
        void* depth_addr;
        KivGxmSyncObject* sync_object;
    };
    using LoadCRFinishCallback = void (*)();
    using UnloadCRFinishCallback = void (*)();

    explicit Framework(const InitParam& param);
    ~Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    static Framework* Instance() { return framework; }
    ui::Environment* GetEnvironmentInstance() const override { return m_env; }
    void* GetSoundInstance() const { return sound_output; }
    memory::HeapAllocator* GetDecodeHeap() const override { return decode_heap; }
    Locale GetLocale() const override { return m_locale; }
    uint32_t GetOption() const { return m_option; }

    void RequestShutdown() { shutdown_requested = true; }
    bool IsShutdownDone() const;
    static void SampleInit(InitParam* param);
    void JobInit();
    static int32_t PlaySoundForWidget(uint32_t sound_id, float volume, bool force, void* usrdata);

    // The main loop and the draw modes.
    int32_t Run();
    int32_t Main();
    int32_t Return();
    void Update(void* param);
    // One-frame mode: the Run loops waiting for or drawing a frame the host asks for.
    uint32_t GetRunLoopCount() const;
    int32_t Draw();
    int32_t SetMode(uint32_t mode);
    uint32_t GetMode() const { return m_mode; }
    bool IsCommonDialogMode() const override { return m_mode == Mode_CommonDialog; }
    int32_t GetMode_ApplicationC() const;

    // Plugin requests.
    void RequestLoadPlugin(const Plugin::InitParam& plugin_init_param,
                           Plugin::LoadFinishCallback finish_callback, int32_t option) override;
    void RequestUnloadPlugin(Plugin* plugin, const char* name,
                             Plugin::UnloadFinishCallback finish_callback, int32_t option) override;
    // Counts a load request until its finish step.
    void LoadInitAction() { ++loading_plugin_count; }
    void UnloadInitAction(Plugin* plugin, const char* name, int32_t option);
    Plugin* FindPlugin(const char* name) const override;
    void UnloadPreaction(Plugin* plugin);
    void LoadRunAction(ConstructPluginData* data);
    void LoadFinishedAction(ConstructPluginData* data);
    void UnloadRunAction(DestructPluginData* data);
    void UnloadFinishedAction(DestructPluginData* data);
    const std::vector<Plugin*>& GetPlugins() const { return plugin_list; }
    int32_t GetLoadingPluginCount() const { return loading_plugin_count; }
    void SetActivePlugin(Plugin* plugin) { active_plugin = plugin; }
    Plugin* GetActivePlugin() const { return active_plugin; }

    // Locale.
    void SetLocale(Locale locale);
    void SetLocaleAllPlugin(Locale locale) override;

    // The common resource.
    void LoadCommonResourceAsync(const char* path, LoadCRFinishCallback finish_callback);
    void LoadCommonResourceAsync(CommonResourceInitParam& param,
                                 LoadCRFinishCallback finish_callback);
    void UnLoadCommonResourceAsync(UnloadCRFinishCallback finish_callback);
    static void CRLoadFinishCallback(Plugin* plugin);
    static void CRUnLoadFinishCallback(const char* name);
    Plugin* GetCommonResourcePlugin() const override { return common_resource_plugin; }
    static int32_t GetCommonResourceStyles(const char* widget_type,
                                           std::vector<quv::string>* style_ids);
    static int32_t GetCommonResourceTextures(std::vector<quv::string>* texture_ids);
    Locale GetCommonResourceLocale() const;
    int32_t SetCommonResourceLocale(Locale locale);
    int32_t InitCommonSE() { return 0; }
    int32_t PlayCommonSE(int, float, bool) { return 0; }

    // The shared frame buffer of the shared draw modes.
    static KivSharedFbInfo s_shared_fb_info_core;
    static gutil::FrameBufferSharedInfo s_shared_fb_info;
    static const ui::ResolutionInfo s_default_resolution_info[4];
    static fwsys::InitParam s_wutil_param;

private:
    // The per-frame steps of Run's step b and of Main.
    void FrameSteps();
    // One frame with its environment passes, draw and swap (Run's steps c to h).
    void FrameBody();
    // One-frame mode: the loop's wait for the host's next frame request.
    void WaitFrameRequest();
    void FinishServedFrame();
    void DrawShell();
    void DrawShared();
    void DrawGiven();
    void DrawEnvironmentAndOverlay();

    static Framework* framework;

    uint32_t run_loop_count = 0;
    bool allready_init = false;
    bool end_request = false;
    std::vector<Plugin*> plugin_list;
    Plugin* active_plugin = nullptr;
    int32_t loading_plugin_count = 0;
    Plugin* common_resource_plugin = nullptr;
    LoadCRFinishCallback load_finish_callback = nullptr;
    UnloadCRFinishCallback unload_finish_callback = nullptr;
    memory::HeapAllocator* decode_heap = nullptr;
    bool decode_heap_created = false;
    void* surface_pool_addr = nullptr;
    graph::SurfacePool* surface_pool = nullptr;
    ui::Environment* m_env = nullptr;
    ui::Screen* m_scr = nullptr;
    uint32_t m_mode = Mode_Normal;
    uint32_t m_option = FrameworkOption_None;
    Locale m_locale = Locale_JP;
    thread::Mutex* update_mutex = nullptr;
    thread::Cond* update_cond = nullptr;
    // One-frame mode, under update_mutex: frames the host asked for and frames drawn for it.
    uint64_t frames_requested = 0;
    uint64_t frames_served = 0;
    bool serving_frame = false;
    void* sound_output = nullptr;
    bool shutdown_requested = false;
};

}  // namespace quv

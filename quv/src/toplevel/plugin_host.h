// What a plugin asks of the application object that loads it: the program's mode, environment,
// locale, common resource and plugin list. The framework implements it and registers itself for
// its lifetime, so that plugins stand below the application object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/surface/surface.h"
#include "resource/resource/library/locale.h"
#include "toplevel/idparam.h"
#include "toplevel/plugin.h"

namespace quv {

namespace ui {
class Environment;
}
namespace memory {
class HeapAllocator;
}

class PluginHost {
public:
    // The registered host; null while no framework lives.
    static PluginHost* Current() { return s_current; }
    // Registers the host plugins ask, or withdraws it with null.
    static void SetCurrent(PluginHost* host) { s_current = host; }

    // The common resource's string, texture or sound; the empty string, no texture or -1 while
    // there is no host or no common resource.
    static const char16_t* GetCommonString(const IDParam& id);
    static graph::SurfacePtr GetCommonTexture(const IDParam& id);
    static int32_t GetCommonSound(const IDParam& id, void** addr, size_t* size, void** addr2,
                                  size_t* size2, uint32_t* type);

    // Whether the program runs as a common dialog, whose heaps and modules are of their own kind.
    virtual bool IsCommonDialogMode() const = 0;
    virtual ui::Environment* GetEnvironmentInstance() const = 0;
    // The decode heap of a plugin that neither makes nor is given one.
    virtual memory::HeapAllocator* GetDecodeHeap() const = 0;
    virtual Locale GetLocale() const = 0;
    virtual Plugin* GetCommonResourcePlugin() const = 0;
    virtual void RequestLoadPlugin(const Plugin::InitParam& plugin_init_param,
                                   Plugin::LoadFinishCallback finish_callback, int32_t option) = 0;
    virtual void RequestUnloadPlugin(Plugin* plugin, const char* name,
                                     Plugin::UnloadFinishCallback finish_callback,
                                     int32_t option) = 0;
    virtual Plugin* FindPlugin(const char* name) const = 0;
    virtual void SetLocaleAllPlugin(Locale locale) = 0;

protected:
    PluginHost() = default;
    virtual ~PluginHost() = default;

private:
    static PluginHost* s_current;
};

}  // namespace quv

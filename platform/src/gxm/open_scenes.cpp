// Open scenes by their colour-surface record. The record is only compared, never read through
// the kept pointer: the caller may have begun the scene with a record that no longer exists.
#include "gxm/open_scenes.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "gxm/context.h"

namespace kivhost::gxm {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<std::pair<KivGxmContext*, const KivGxmColorSurface*>> open;
};

Registry& Scenes() {
    static Registry registry;
    return registry;
}

}  // namespace

void NoteOpenScene(KivGxmContext* context, const KivGxmColorSurface* record) {
    Registry& r = Scenes();
    std::lock_guard<std::mutex> hold(r.lock);
    for (auto& entry : r.open) {
        if (entry.first == context) {
            entry.second = record;
            return;
        }
    }
    r.open.emplace_back(context, record);
}

void ForgetOpenScene(KivGxmContext* context) {
    Registry& r = Scenes();
    std::lock_guard<std::mutex> hold(r.lock);
    std::erase_if(r.open, [context](const auto& entry) { return entry.first == context; });
}

void ApplyClipToOpenScenes(const KivGxmColorSurface* record) {
    Registry& r = Scenes();
    std::lock_guard<std::mutex> hold(r.lock);
    for (const auto& [context, began_with] : r.open) {
        if (began_with != record) continue;
        KivGxmColorSurface& clip = context->scene.color;
        clip.clipMinX = record->clipMinX;
        clip.clipMinY = record->clipMinY;
        clip.clipMaxX = record->clipMaxX;
        clip.clipMaxY = record->clipMaxY;
    }
}

}  // namespace kivhost::gxm

// The renderer type table, renderer construction and the per-frame animation step.
#include "Ui/GadgetRendererFactory.h"

#include <cstring>

#include "Kernel/AppKernel.h"
#include "Ui/BackdropRenderer.h"
#include "Ui/BannerLayoutRenderer.h"
#include "Ui/BgWibbleRenderer.h"
#include "Ui/BookmarkThumbPictureRenderer.h"
#include "Ui/ButtonLegendRenderer.h"
#include "Ui/CarouselHighlightRenderer.h"
#include "Ui/ComboRenderer.h"
#include "Ui/ComicAudioRenderer.h"
#include "Ui/ComicLabelGadgetRenderer.h"
#include "Ui/ComicThumbPictureGadgetRenderer.h"
#include "Ui/ConstructedBoxRenderer.h"
#include "Ui/CtrlsTmpltRenderer.h"
#include "Ui/DialogRenderer.h"
#include "Ui/LabelGadgetRenderer.h"
#include "Ui/MediaitemRenderer.h"
#include "Ui/MenuItemRenderer.h"
#include "Ui/MenuScrollRenderers.h"
#include "Ui/PasswordDialogRenderer.h"
#include "Ui/PictureGadgetRenderer.h"
#include "Ui/ProgressbarGadgetRenderer.h"
#include "Ui/RendererComicCover.h"
#include "Ui/ScrollbarGadgetRenderer.h"
#include "Ui/SeriesCountRenderer.h"
#include "Ui/SliderRenderer.h"
#include "Ui/TabSetRenderer.h"
#include "Ui/TitleBarRenderer.h"
#include "Ui/ViewGadgetRenderer.h"

// Creates renderers from type names and steps the animations they share. A name's index in this
// table is its code, and Construct switches on the same numbers, so an entry inserted in the
// middle shifts every later case. Initialise has to run before renderers are created, since it
// supplies the pool and the list that CreateGadgetRenderer hands to each of them. UpdateAnimations
// then walks that one list, removes the handlers that have ended and runs their callbacks.
char const* const GadgetRendererFactory::s_typeIds[kTypeCount] = {
    "unknown",
    "view",
    "picture",
    "comicthumbpicture",
    "bkmkthumbpicture",
    "carouselhighlight",
    "label",
    "menuscrollup",
    "menuscrolldown",
    "menuitem",
    "menuitemfilters",
    "seriescount",
    "comiclabel",
    "comicscrolllabel",
    "bkmklabel",
    "consbox",
    "tabset",
    "scrollbar",
    "jumpbar",
    "buttonlegend",
    "bgwibble",
    "backdrop",
    "combo",
    "slider",
    "ctrlstmplt",
    "mediacredits",
    "dialog",
    "mediaprogressbar",
    "bkmkcomicpreview",
    "mediaitem",
    "titlebar",
    "bkmkcarouselhighlight",
    "passworddialog",
    "comicaudio",
    "progressbar",
    "dbupdateprogressbar",
    "comiccover",
    "bannerlayout",
};

namespace {

// Returns the common base, so that Construct can return whichever class a case names.
template <class T>
ViewerGadgetRendererBase* Make(Memory::MemoryPoolID pool) {
    return UiSystem::PoolNew<T>(pool);
}

}  // namespace

GadgetRendererFactory::~GadgetRendererFactory() {
    // The list was made from m_pool and goes back to the same pool.
    UiSystem::PoolDelete(m_pool, m_runningAnimations);
}

void GadgetRendererFactory::Initialise(Memory::MemoryPoolID pool) {
    m_pool = pool;
    // A repeated call keeps the existing list, because renderers created so far hold a pointer to
    // it.
    if (!m_runningAnimations) m_runningAnimations = UiSystem::PoolNew<AnimationList>(pool);
}

void GadgetRendererFactory::Shutdown() {
    // The list is emptied but not freed: renderers may still point to it, and the destructor
    // deletes it.
    if (m_runningAnimations) m_runningAnimations->Clear();
}

// The match is exact, including case: "dialog" gives 26. A null name, a name not in the table and
// "unknown" itself all give 0.
int GadgetRendererFactory::GetCodeFromTypeId(char const* typeName) const {
    if (!typeName) return 0;
    for (int code = 0; code < kTypeCount; ++code)
        if (std::strcmp(s_typeIds[code], typeName) == 0) return code;
    return 0;
}

ViewerGadgetRendererBase* GadgetRendererFactory::Construct(int code) const {
    // The numbers are indices into s_typeIds, so a new type needs its name, a case here and a
    // larger kTypeCount. The order of the cases does not matter; 3 stands after 14.
    switch (code) {
        case 1:
            return Make<ViewGadgetRenderer>(m_pool);
        case 2:
            return Make<PictureGadgetRenderer>(m_pool);
        case 4:
            return Make<BookmarkThumbPictureRenderer>(m_pool);
        case 5:
            return Make<CarouselHighlightRenderer>(m_pool);
        case 6:
            return Make<LabelGadgetRenderer>(m_pool);
        case 7:
            return Make<MenuScrollUpRenderer>(m_pool);
        case 8:
            return Make<MenuScrollDownRenderer>(m_pool);
        case 9:
            return Make<MenuItemRenderer>(m_pool);
        case 10:
            return Make<MenuItemFiltersRenderer>(m_pool);
        case 11:
            return Make<SeriesCountRenderer>(m_pool);
        case 12:
            return Make<ComicLabelGadgetRenderer>(m_pool);
        case 13:
            return Make<ComicScrollLabelGadgetRenderer>(m_pool);
        case 14:
            return Make<BookmarkLabelGadgetRenderer>(m_pool);
        case 3:
            return Make<ComicThumbPictureGadgetRenderer>(m_pool);
        case 15:
            return Make<ConstructedBoxRenderer>(m_pool);
        case 16:
            return Make<TabSetRenderer>(m_pool);
        case 17:
            return Make<ScrollbarGadgetRenderer>(m_pool);
        case 18:
            return Make<JumpbarGadgetRenderer>(m_pool);
        case 19:
            return Make<ButtonLegendRenderer>(m_pool);
        case 20:
            return Make<BgWibbleRenderer>(m_pool);
        case 21:
            return Make<BackdropRenderer>(m_pool);
        case 22:
            return Make<ComboRenderer>(m_pool);
        case 23:
            return Make<SliderRenderer>(m_pool);
        case 24:
            return Make<CtrlsTmpltRenderer>(m_pool);
        case 25:
            return Make<MediaCreditsRenderer>(m_pool);
        case 26:
            return Make<DialogRenderer>(m_pool);
        case 27:
            return Make<MediaProgressbarRenderer>(m_pool);
        case 28:
            return Make<BkmkComicPreviewRenderer>(m_pool);
        case 29:
            return Make<MediaitemRenderer>(m_pool);
        case 30:
            return Make<TitleBarRenderer>(m_pool);
        case 31:
            return Make<BkmkCarouselHighlightRenderer>(m_pool);
        case 32:
            return Make<PasswordDialogRenderer>(m_pool);
        case 33:
            return Make<ComicAudioRenderer>(m_pool);
        case 34:
            return Make<ProgressbarGadgetRenderer>(m_pool);
        case 35:
            return Make<DbUpdateProgressBarRenderer>(m_pool);
        case 36:
            return Make<RendererComicCover>(m_pool);
        case 37:
            return Make<BannerLayoutRenderer>(m_pool);
        // Reached by code 0 and by numbers outside the table.
        default:
            return nullptr;
    }
}

UiSystem::IGadgetRenderer* GadgetRendererFactory::CreateGadgetRenderer(char const* typeName) const {
    const int code = GetCodeFromTypeId(typeName);
    // An unknown type yields null, so the caller must be ready for a gadget without a renderer.
    if (code == 0) return nullptr;
    ViewerGadgetRendererBase* renderer = Construct(code);
    // Every renderer gets the same list pointer, which is how its animations come to be stepped by
    // UpdateAnimations.
    if (renderer) renderer->SetAnimActiveList(m_runningAnimations);
    return renderer;
}

void GadgetRendererFactory::DestroyGadgetRenderer(UiSystem::IGadgetRenderer* renderer) const {
    // Must be the pool that Make allocated from, so a renderer goes back to the factory that
    // created it.
    UiSystem::PoolDelete(m_pool, renderer);
}

void GadgetRendererFactory::UpdateAnimations() const {
    if (!m_runningAnimations) return;
    // Converts milliseconds to seconds, 16 becoming 0.016. It is set before the loop because all
    // handlers of this pass share it; without a kernel the previous value stays.
    if (AppKernel* kernel = AppKernel::ms_pSingleton)
        AnimationHandler::ms_frameSeconds = kernel->GetFrameTime() * 0.001f;
    AnimationList& running = *m_runningAnimations;
    // Handlers triggered while this pass runs (by a callback) step from the next frame, so a
    // zero-length animation that re-triggers itself cannot loop within one frame.
    // Indices as wide as pointers, so that none is widened per handler; the storage is read
    // again for each handler, as a step may grow the list.
    size_t count = running.Size();
    size_t i = 0;
    // Two bounds are needed: count keeps out handlers added during the pass, and the current size
    // guards against a step that removes entries.
    while (i < count && i < running.Size()) {
        AnimationHandler* const* handlers = running.begin();
        // Handlers and their animations sit in scattered pool blocks: reading the next handler's
        // animation pointer brings that handler in, and the animation is fetched while this one
        // steps (fetching the handler two ahead as well gained nothing).
        if (i + 1 < count) handlers[i + 1]->PrefetchAnimation();
        // Kept in a local because the slot is erased before the callback needs the handler.
        AnimationHandler* handler = handlers[i];
        // A handler in neither of the two modes below counts as not ended and stays in the list.
        bool ended = false;
        if (handler->GetMode() == AnimationHandler::kForward)
            ended = handler->Play(false);
        else if (handler->GetMode() == AnimationHandler::kReverse)
            ended = handler->Rewind(false);
        if (!ended) {
            ++i;
            continue;
        }
        // The entry goes before the callback runs, so the callback can start the same handler
        // again as a new entry. The index stays put: if B ends in A, B, C at i = 1, count drops
        // from 3 to 2 and C is now at 1. Should the callback add D, the size is 3 again but count
        // is still 2, so D waits for the next frame.
        running.Erase(unsigned(i));
        --count;
        handler->Callback();
        // A callback that cancels entries shortens the pass.
        if (count > running.Size()) count = running.Size();
    }
}

// The builders of the front-end gadgets under their type names.
#include "Frontend/FrontendGadgets.h"

#include "Frontend/BackdropGadget.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/BookmarksMenuGadget.h"
#include "Frontend/CarouselBaseGadget.h"
#include "Frontend/DialogGadget.h"
#include "Frontend/EndOfComicGadget.h"
#include "Frontend/IndicatorGadgets.h"
#include "Frontend/LibraryMenuGadgets.h"
#include "Frontend/ListMenuGadget.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Frontend/MediaitemGadget.h"
#include "Frontend/MetadataMenuGadget.h"
#include "Frontend/OptionsGroupGadget.h"
#include "Frontend/PageValueGadget.h"
#include "Frontend/PasswordDialogGadget.h"
#include "Frontend/ScrollbarGadgets.h"
#include "Frontend/TabSetGadget.h"
#include "Frontend/TimedLifeGadget.h"

namespace {

// Each builder is allocated from the given pool and handed to the factory under a type string.
// When an allocation fails, that one type is left out and the remaining registrations still go
// ahead. The string is the key the factory gets, and several differ from their class names, so
// renaming a class must leave its string alone.
template <class Builder>
void Register(UiSystem::UiFactory& factory, Memory::MemoryPoolID pool, const char* type) {
    if (Builder* builder = UiSystem::PoolNew<Builder>(pool))
        factory.RegisterGadgetBuilder(type, builder);
}

}  // namespace

void RegisterFrontendGadgets(UiSystem::UiFactory& factory, Memory::MemoryPoolID pool) {
    Register<MediaItemCarouselGadgetBuilder>(factory, pool, "comiccarousel");
    Register<CarouselBaseGadgetBuilder>(factory, pool, "carouselbase");
    Register<BookmarkSelectorGadgetBuilder>(factory, pool, "bookmarkselector");
    // The key is shortened here; it has to match the factory's type name, not the class name.
    Register<BookmarksMenuGadgetBuilder>(factory, pool, "bkmkmenu");
    Register<ListMenuGadgetBuilder>(factory, pool, "listmenu");
    // One type serves several filter levels: FilterMenuGadget tells them apart by gadget id, such
    // as "menu2" and "tertiarygroup".
    Register<FilterMenuGadgetBuilder>(factory, pool, "filtermenu");
    Register<CriteriaMenuGadgetBuilder>(factory, pool, "criteriamenu");
    Register<ListItemGadgetBuilder>(factory, pool, "listitem");
    Register<ScrollbarGadgetBuilder>(factory, pool, "scrollbar");
    Register<JumpbarGadgetBuilder>(factory, pool, "jumpbar");
    Register<ScrollTextMonitorGadgetBuilder>(factory, pool, "scrolltextmon");
    Register<PageValueGadgetBuilder>(factory, pool, "setpagevalue");
    Register<TimedLifeGadgetBuilder>(factory, pool, "timedlife");
    Register<TabSetGadgetBuilder>(factory, pool, "tabset");
    // This builder lists the showable and activatable abilities but not the focusable one, unlike
    // the busy icon's.
    Register<WibblerGadgetBuilder>(factory, pool, "wibbler");
    Register<OptionsGroupGadgetBuilder>(factory, pool, "optionsgroup");
    Register<ComboGadgetBuilder>(factory, pool, "combo");
    Register<SliderGadgetBuilder>(factory, pool, "slider");
    Register<ChaptersMenuGadgetBuilder>(factory, pool, "chaptersmenu");
    Register<ExtrasMenuGadgetBuilder>(factory, pool, "extrasmenu");
    Register<ComicPageJumpbarGadgetBuilder>(factory, pool, "comicpagejumpbar");
    // The dialog reads its sockets and button ids from attributes during its parse, so the builder
    // needs no further set-up.
    Register<DialogGadgetBuilder>(factory, pool, "dialog");
    Register<BusyIconGadgetBuilder>(factory, pool, "busyicon");
    Register<MediaitemGadgetBuilder>(factory, pool, "media");
    Register<PasswordDialogGadgetBuilder>(factory, pool, "passworddialog");
    Register<ResumeThumbnailGadgetBuilder>(factory, pool, "resumethumbnail");
    // Gadgets of this type refuse events until SetViewer has been called on them.
    Register<EndOfComicGadgetBuilder>(factory, pool, "endofcomic");
    Register<BackdropGadgetBuilder>(factory, pool, "backdrop");
}

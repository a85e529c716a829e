// The report of a renderer whose gadget lacks the view it needs, and the front end's gadgets by
// id.
#include "Ui/GadgetViews.h"

#include "Fp/FwBaseAssert.h"
#include "Ui/FrontendServices.h"
#include "UiSystem/source/UiManager.h"

UiSystem::GadgetBase* FindFrontendGadget(char const* id) {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::UiManager* ui = frontend ? frontend->GetUiManager() : nullptr;
    return ui ? ui->FindGadget(id) : nullptr;
}

IBookmarkSelectorView* FindBookmarkSelector(char const* owner, bool& logged) {
    return FindView<IBookmarkSelectorView>(FindFrontendGadget("bmselector"), owner, logged);
}

void LogMissingView(char const* owner) {
    FwBasePrintf("%s: the gadget is not of the kind this renderer draws; nothing is drawn\n",
                 owner ? owner : "renderer");
}

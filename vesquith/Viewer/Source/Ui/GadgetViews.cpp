// The report of a renderer whose gadget lacks the view it needs.
#include "Ui/GadgetViews.h"

#include "Fp/FwBaseAssert.h"

void LogMissingView(char const* owner) {
    FwBasePrintf("%s: the gadget is not of the kind this renderer draws; nothing is drawn\n",
                 owner ? owner : "renderer");
}

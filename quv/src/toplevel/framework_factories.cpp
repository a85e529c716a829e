// The widget and draw-object factory registrations of framework start-up.
#include "toplevel/framework_factories.h"

#include "widget/factory.h"

namespace quv {

void RegisterFrameworkFactories() {
    ui::RegistFactories();
}

}  // namespace quv

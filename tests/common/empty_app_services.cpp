// The application's services as the renderers see them when no application runs. The library,
// metadata, bookmarks, banners, locales and options are all the application's own classes now
// (linked from vesquith_app), so nothing is answered here; the renderer benchmarks and the
// renderer fuzz target still list this unit.
#include "Ui/FrontendServices.h"

// What the front-end screens ask of the reader application: its one front-end manager and the
// application module's interfaces.
#pragma once

#include "App/FrontendManager.h"
#include "Frontend/FrontendViewer.h"

// The per-resolution value of a layout field, as the widgets define it.
#pragma once

#include "widget/core/anim_listener.h"

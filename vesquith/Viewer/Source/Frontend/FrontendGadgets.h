// Registers the front-end screens' gadget builders with the UI factory, in the reader's order.
#pragma once

#include "UiSystem/source/UiFactory.h"

// The builders come from `pool`; the factory frees them when it shuts down.
void RegisterFrontendGadgets(UiSystem::UiFactory& factory, Memory::MemoryPoolID pool);

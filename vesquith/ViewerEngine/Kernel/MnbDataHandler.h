// The book-container data handler singleton; it holds nothing and offers nothing yet.
#pragma once

#include "Fp/FwSingleton.h"

class MnbDataHandler : public FwSingleton<MnbDataHandler> {};

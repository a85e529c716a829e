// What the renderers use of the reader application: the front-end manager (UI archive, locales,
// options, dates), the library's browse model and metadata, and bookmarks and banners as far as
// they draw them.
#pragma once

#include "App/BannersDataSource.h"
#include "App/BookmarkManager.h"
#include "App/FrontendManager.h"
#include "App/MediaLoadedSet.h"
#include "App/MetadataInfo.h"
#include "App/NetworkImageLoader.h"
#include "Fp/FwCrc.h"
#include "Fp/FwSingleton.h"
#include "Fp/String.h"
#include "Textures/Texture.h"

// The text form of the save images: one directive a line, '#' starts a comment.
//   options:  NAME VALUE | 0xKEY VALUE                 (a name is hashed into its key)
//   rel1:     mark N | values V1 ... V11
//   sysm:     id 0xID | type NAME SIZE [FILL]
//   header:   version N | sizes COUNTRY BANNERS FEED0 FEED1 BINMETA
//   binmeta:  version N | count N | entry URL SIZE
#pragma once

#include <string>

#include "save_images.h"

namespace kivsave {

// Builds the image of a kind from its text; false with a message for a bad line or kind.
bool BuildFromText(const std::string& kind, const std::string& text, Bytes& out,
                   std::string& error);
// The text of an image of a kind ("options" lists keys in hex); false when it cannot be read.
bool DumpToText(const std::string& kind, const Bytes& bytes, std::string& out);

}  // namespace kivsave

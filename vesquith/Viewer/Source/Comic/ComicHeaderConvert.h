// Conversion of a "0.20" comic binary (mips followed by tile records) into the "0.21" layout
// the engine reads. The source must have passed ComicBinaryCheck::CheckV0_20.
#pragma once

#include "Comic/ComicHeader.h"

// Writes the "0.21" file into target and returns its size; a null target only counts.
unsigned ConvertV0_20ToV0_21(ComicHeaderV0_20 const* source, ComicHeaderV0_21* target);
// The byte size of the converted file: exactly what the conversion writes.
unsigned ComputeNeededV0_21HdrSize(ComicHeaderV0_20 const* source, int sourceSize);

// Reading positions between the reader's stored form and the form the screens pass on: the
// spread and the animation step travel; the rest starts from a cleared position.
#pragma once

#include "Comic/MediaPosition.h"
#include "Frontend/FrontendReader.h"

inline FrontendReader::Position ToFrontendPosition(const MediaPosition& position) {
    FrontendReader::Position out;
    out.index = position.spreadIndex;
    out.detail[0] = position.kind;
    out.detail[1] = unsigned(position.animIndex);
    out.detail[2] = unsigned(position.animMode);
    return out;
}

inline MediaPosition ToMediaPosition(const FrontendReader::Position& position) {
    MediaPosition out;
    out.ClearData();
    out.kind = position.detail[0];
    out.spreadIndex = position.index;
    out.animIndex = int32_t(position.detail[1]);
    out.animMode = int32_t(position.detail[2]);
    return out;
}

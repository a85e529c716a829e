// Reading positions between the reader's stored form and the form the screens pass on: the
// spread, the animation step and the view on the spread travel (a comic reopened from either
// shows what was left); the page numbers the reader works out again from the spread.
#pragma once

#include "Comic/MediaPosition.h"
#include "Frontend/FrontendReader.h"

inline FrontendReader::Position ToFrontendPosition(const MediaPosition& position) {
    FrontendReader::Position out;
    out.index = position.spreadIndex;
    out.detail[0] = position.kind;
    out.detail[1] = unsigned(position.animIndex);
    out.detail[2] = unsigned(position.animMode);
    out.view[0] = position.x;
    out.view[1] = position.y;
    out.view[2] = position.height;
    out.animAtEnd = position.animAtEnd != 0;
    return out;
}

inline MediaPosition ToMediaPosition(const FrontendReader::Position& position) {
    MediaPosition out;
    out.ClearData();
    out.kind = position.detail[0];
    out.spreadIndex = position.index;
    out.animIndex = int32_t(position.detail[1]);
    out.animMode = int32_t(position.detail[2]);
    out.animAtEnd = position.animAtEnd ? 1 : 0;
    out.x = position.view[0];
    out.y = position.view[1];
    out.height = position.view[2];
    return out;
}

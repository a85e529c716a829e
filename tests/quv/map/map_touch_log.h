// A map listener that writes each touch it hears as "down X Y", "move X Y" or "up X Y".
#pragma once

#include <string>
#include <vector>

#include "widget/w_map.h"

namespace quv_map_test {

struct TouchLog : quv::ui::MapEventListener {
    using MapView = quv::ui::MapView;
    using MapPixelPoint = quv::ui::MapPixelPoint;
    void OnMapTouchDown(MapView*, MapPixelPoint* p, int) override { Add("down", p); }
    void OnMapTouchUp(MapView*, MapPixelPoint* p, int) override { Add("up", p); }
    void OnMapTouchMove(MapView*, MapPixelPoint* p, MapPixelPoint*, int) override {
        Add("move", p);
    }
    void Add(const char* what, const MapPixelPoint* p) {
        lines.push_back(std::string(what) + " " + std::to_string(p->X) + " " +
                        std::to_string(p->Y));
    }
    std::vector<std::string> lines;
};

}  // namespace quv_map_test

// Turns the lines of an input script into a frame's input actions: buttons through the reader's
// button-to-action table, front-panel touches into axis actions at their canvas point.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "UiSystem/source/UiEvents.h"

namespace ui_test {

struct ScriptFrame {
    std::vector<UiSystem::InputAction> actions;
    bool touched = false;
};

class InputScript {
public:
    // Lines "<frame> press <button>" and "<frame> touch <port> down|up <id> [<x> <y>]";
    // '#' starts a comment line.
    explicit InputScript(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            int frame;
            std::string command;
            words >> frame >> command;
            ScriptFrame& f = m_frames[frame];
            if (command == "press") {
                std::string button;
                words >> button;
                f.actions.emplace_back(ButtonToAction(button), 1.0f);
            } else if (command == "touch") {
                int port, id;
                std::string phase;
                words >> port >> phase >> id;
                if (phase == "down") words >> m_touchX >> m_touchY;
                // Front-panel pixels (960 x 544, y down) to canvas units (480 x 272, y up).
                const float x = m_touchX / 2.0f, y = 272.0f - m_touchY / 2.0f;
                f.actions.emplace_back(UiSystem::kActionCodeAxisX, x);
                f.actions.emplace_back(UiSystem::kActionCodeAxisY, y);
                if (phase == "up") f.actions.emplace_back(0, 0.5f);  // a tap
                f.touched = true;
            }
        }
    }
    ScriptFrame Frame(int frame) const {
        auto it = m_frames.find(frame);
        return it == m_frames.end() ? ScriptFrame() : it->second;
    }
    static UiSystem::Action ButtonToAction(const std::string& button) {
        static const std::map<std::string, UiSystem::Action> table = {
            {"cross", 0}, {"square", 1}, {"triangle", 2}, {"circle", 7},
            {"up", 12},   {"down", 13},  {"left", 14},    {"right", 15}};
        auto it = table.find(button);
        return it == table.end() ? UiSystem::kActionCodeNone : it->second;
    }

private:
    std::map<int, ScriptFrame> m_frames;
    float m_touchX = 0, m_touchY = 0;
};

}  // namespace ui_test

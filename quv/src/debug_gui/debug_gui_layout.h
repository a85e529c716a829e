// The debug overlay's window layout file: its text form, written whole and read whole.
#pragma once

#include <vector>

#include "common/string_types.h"

namespace quv::graph {

// "host0:" + name: a file on the development host.
quv::string DataPath(const quv::string& name);

namespace debug_gui {

// What the file keeps of one window.
struct LayoutRecord {
    quv::string m_name;
    float m_dx = 0.0f;  // the window's drag offset in pixels
    float m_dy = 0.0f;
    bool m_collapsed = true;
};

// The file text for the windows in the given order.
quv::string FormatLayout(const std::vector<LayoutRecord>& records);

// The parse of a layout text: the windows in file order, or the first fault found.
struct LayoutParse {
    bool m_ok = false;
    unsigned m_fault_line = 0;  // 1-based line of the fault
    const char* m_fault = "";
    std::vector<LayoutRecord> m_records;  // named windows only; empty when not ok
};

// Reads the whole text before anything is applied; limits: labels of 255 bytes, 1000 windows.
LayoutParse ParseLayout(const quv::string& text);

// Windows the file may hold, and the longest label.
inline constexpr size_t kMaxLayoutGroups = 1000;
inline constexpr size_t kMaxLayoutLabel = 255;

void SaveLayout();
void LoadLayout();

}  // namespace debug_gui
}  // namespace quv::graph

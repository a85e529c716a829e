// The session's save and load of its window layout on the development host.
#include "debug_gui/debug_gui_layout.h"

#include <algorithm>

#include "common/mem_to_file.h"
#include "debug_gui/debug_gui_session.h"
#include "misc/file/file_to_mem.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::graph {

quv::string DataPath(const quv::string& name) {
    return "host0:" + name;
}

namespace debug_gui {

namespace {
const char kLayoutFileName[] = "_debug_gui.xml";
}  // namespace

// Windows are written in the order of OrderByAge, not of the map. The sort is stable, so windows
// that compare equal keep the map's order and the same state gives the same file.
void Session::save_layout(quv::string filename) {
    std::vector<GroupData*> groups;
    groups.reserve(m_group_map.size());
    for (auto& entry : m_group_map) groups.push_back(entry.second);
    std::stable_sort(groups.begin(), groups.end(), GroupData::OrderByAge);
    std::vector<LayoutRecord> records;
    records.reserve(groups.size());
    for (const GroupData* g : groups)
        records.push_back(
            {g->m_name, g->m_trans.extract_x(), g->m_trans.extract_y(), g->m_collapsed});
    common::MemToFile(FormatLayout(records), filename, true, false);
}

bool Session::load_layout(quv::string filename, bool overwrite) {
    quv::string text;
    // A file that can't be read ends the load without a message and leaves the windows as they
    // are.
    if (!common::FileToMem(text, filename, true, false)) return false;
    const LayoutParse parse = ParseLayout(text);
    // The text is parsed completely before any window is touched, so a fault anywhere in the file
    // changes nothing; the message names the file and the line.
    if (!parse.m_ok) {
        kiv_quv_printf("%s:%u: %s\n", filename.c_str(), parse.m_fault_line, parse.m_fault);
        return false;
    }
    for (const LayoutRecord& r : parse.m_records) {
        GroupData record(r.m_name);
        record.m_trans = math::v2(r.m_dx, r.m_dy);
        record.m_collapsed = r.m_collapsed;
        auto found = m_group_map.find(r.m_name);
        // Windows not known yet are created either way, so a layout can be loaded before they are
        // first shown. `overwrite` matters only for those that exist: without it they keep their
        // current state.
        if (found == m_group_map.end()) {
            create_group(r.m_name, record);
        } else if (overwrite) {
            *found->second = record;
        }
    }
    return true;
}

void SaveLayout() {
    g_default_session.save_layout(DataPath(kLayoutFileName));
}
void LoadLayout() {
    // The result is dropped, so a start without a saved layout just goes on with the windows as
    // they are.
    g_default_session.load_layout(DataPath(kLayoutFileName), true);
}

}  // namespace debug_gui
}  // namespace quv::graph

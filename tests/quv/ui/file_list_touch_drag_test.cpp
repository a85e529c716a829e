// A file list driven by touches: a cell pressed and dragged two places down moves there, its
// source hearing of each move before the list's callback.
#include "file_list_fixture.h"

namespace quv_ui_test {
namespace {

class FileListTouchDragTest : public FileListFixture {};

TEST_F(FileListTouchDragTest, APressAndDragTwoPlacesDownReordersTheCells) {
    ScriptedCellSource* a = Cells("a", 6);
    a->m_draggable = true;
    a->m_visualize = true;
    Feed({a});
    LogCallbacks();
    calls.clear();
    // Cell 1's centre: 60 below the list's top edge (150 above the screen's centre row 272).
    RunFrame({"touch 0 down 0 480 182"});
    list->BeginDrag(0, 1, 0);
    for (int y = 192; y <= 262; y += 10) {
        std::string line = "touch 0 move 0 480 " + std::to_string(y);
        RunFrame({line.c_str()});
    }
    RunFrame({"touch 0 up 0"});
    Frames(2);
    EXPECT_EQ(calls, (CallLog{"a drag 1", "CB start 0,1,0", "a moved 1,2", "CB moved 0,1,2",
                              "a moved 2,3", "CB moved 0,2,3", "a drop 3", "CB stop 0,3,0"}));
    EXPECT_EQ(quv::ui::filelist::GetCellID(list->GetListItem(0, 3)), 1);
}

}  // namespace
}  // namespace quv_ui_test

// The accessors through which sources change a file list, and the frame's focus request.
#include "misc/timer/timer.h"
#include "widget/w_file_list.h"
#include "widget/w_list_item.h"

namespace quv::ui::filelist {
namespace {

// Sources edit a file list through these accessors, which pass structural changes straight to the
// list view; the cell accessor adds its fixed segment index. GetExists reports what currently has
// items, as pairs of id and index. Focus is not set at once but recorded in a shared request,
// which FileList::Update applies after the sources are done.
constexpr size_t kGrowStep = 10;

// Asks for room in steps of ten: an empty list reserves 10, and an eleventh entry raises that to
// 20.
void Append(std::vector<IDPair>& list, IDPair pair) {
    if (list.size() == list.capacity()) list.reserve(list.capacity() + kGrowStep);
    list.push_back(pair);
}

}  // namespace

// --- focus request ---

CellFocusParam::~CellFocusParam() {
    // Frees the timer of a request that was never applied.
    delete m_timer;
}

void CellFocusParam::Set(int32_t segment_index, int32_t cell_index,
                         ListViewTypes::FocusAlignType align, Timer* timer) {
    // The request owns its timer, so a replaced one is deleted. Setting the same timer again must
    // keep it, or the stored pointer would dangle.
    if (m_timer != timer) delete m_timer;
    m_segment_index = segment_index;
    m_cell_index = cell_index;
    m_align_type = align;
    m_timer = timer;
}

void CellFocusParam::Apply(FileList* list) {
    // A negative segment index means that no request is pending.
    if (m_segment_index < 0) return;
    list->SetFocus(m_segment_index, m_cell_index, m_align_type, m_timer);
    m_segment_index = -1;
    // The list has been given the timer, so it is let go here to keep the destructor from deleting
    // it.
    m_timer = nullptr;
}

// --- segments ---

void SegmentListAccessor::Insert(int32_t index, uint32_t num) {
    m_file_list->InsertSegment(index, num);
}

void SegmentListAccessor::Delete(int32_t index, uint32_t num) {
    m_file_list->DeleteSegment(index, num);
}

uint32_t SegmentListAccessor::GetNum() {
    return static_cast<uint32_t>(m_file_list->GetSegmentNum());
}

void SegmentListAccessor::GetExists(std::vector<IDPair>& list) {
    // Swapping with an empty vector drops the caller's old capacity as well as its entries.
    std::vector<IDPair>().swap(list);
    int32_t last = -1;
    for (int32_t i = 0; i < m_file_list->GetGeneratedNum(); ++i) {
        const ListView::ListPos p = m_file_list->GetGeneratedPos(i);
        if (!m_file_list->GetListItem(p.m_segment_index, p.m_cell_index)) continue;
        // Compares with the previous hit only, which relies on positions of one segment being
        // adjacent: segments 0, 0, 1, 1 give two pairs.
        if (p.m_segment_index == last) continue;
        last = p.m_segment_index;
        Append(list, {m_file_list->GetSegmentID(p.m_segment_index), p.m_segment_index});
    }
}

void SegmentListAccessor::SetOption(int32_t segment_index, OptionParam& option) {
    m_file_list->SetSegmentLayoutType(segment_index, option.m_layout_type);
    m_file_list->SetSegmentHeader(segment_index, option.m_header, option.m_header_floating,
                                  option.m_header_disappearance);
}

// --- cells ---

void CellListAccessor::Insert(int32_t index, uint32_t num) {
    m_file_list->InsertCell(m_segment_index, index, num);
}

void CellListAccessor::Delete(int32_t index, uint32_t num) {
    m_file_list->DeleteCell(m_segment_index, index, num);
}

uint32_t CellListAccessor::GetNum() {
    return static_cast<uint32_t>(m_file_list->GetCellNum(m_segment_index));
}

void CellListAccessor::GetExists(std::vector<IDPair>& list) {
    std::vector<IDPair>().swap(list);
    for (int32_t i = 0; i < m_file_list->GetGeneratedNum(); ++i) {
        const ListView::ListPos p = m_file_list->GetGeneratedPos(i);
        if (p.m_segment_index != m_segment_index) continue;
        ListItem* item = m_file_list->GetListItem(p.m_segment_index, p.m_cell_index);
        if (item) Append(list, {GetCellID(item), item->GetCellIndex()});
    }
}

void CellListAccessor::SetFocus(int32_t cell_index, ListViewTypes::FocusAlignType align,
                                Timer* timer) {
    m_focus_param->Set(m_segment_index, cell_index, align, timer);
}

}  // namespace quv::ui::filelist

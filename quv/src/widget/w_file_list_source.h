// What feeds a file list: the segment source, the cell sources it hands out per segment and
// the visualizers that build one cell's item, with the plain records they exchange.
#pragma once

#include <cstdint>
#include <vector>

#include "common/intrusive_ptr.h"
#include "common/ref_obj.h"
#include "math/vector.h"
#include "widget/w_list_view_model.h"

namespace quv {
class Timer;
}

namespace quv::ui {

class FileList;
class ListItem;
class Widget;

namespace filelist {

class CellListAccessor;
class SegmentListAccessor;

// The size a cell source gives its cells unless it says otherwise.
constexpr float DEFAULT_VISUAL_SIZE = 64.0f;

struct VisualizerBindParam {
    int32_t m_index;
    int64_t m_id;
    Widget* m_parent;
};

struct IDPair {
    int64_t m_id;
    int32_t m_index;
};

// One cell's item: made, started and stopped for the cell; it decides what becomes of its
// item once the file list lets go of it.
class Visualizer : public common::RefObj {
public:
    static const char* const m_type_name;
    virtual bool IsInherit(const char* type) const { return type == m_type_name; }
    virtual const char* GetTypeName() const { return m_type_name; }
    virtual void Start() {}
    virtual void Stop() {}
    virtual ListItem* GetListItem() { return nullptr; }
};
using VisualizerPtr = intrusive_ptr<Visualizer>;

// The cells of one segment. A source that is dirty applies its changes through the accessor
// in Update during the file list's next frame.
class CellSource : public common::RefObj {
public:
    static const char* const m_type_name;
    virtual bool IsInherit(const char* type) const { return type == m_type_name; }
    virtual const char* GetTypeName() const { return m_type_name; }
    virtual bool IsDirty() { return false; }
    virtual void Update(CellListAccessor&) {}
    virtual int64_t GetID(int32_t) { return -1; }
    virtual VisualizerPtr GetVisualizer(VisualizerBindParam&) { return VisualizerPtr(); }
    virtual math::v4 GetVisualSize() {
        return math::v4(DEFAULT_VISUAL_SIZE, DEFAULT_VISUAL_SIZE, DEFAULT_VISUAL_SIZE,
                        DEFAULT_VISUAL_SIZE);
    }
    virtual bool IsDraggable() { return false; }
    virtual void OnMoved(int32_t, int32_t) {}
    virtual void OnDragStart(int32_t) {}
    virtual void OnDragStop(int32_t) {}
    virtual void OnUpdated() {}
};
using CellSourcePtr = intrusive_ptr<CellSource>;

// The segments of a file list and the cell source of each.
class SegmentSource : public common::RefObj {
public:
    static const char* const m_type_name;
    virtual bool IsInherit(const char* type) const { return type == m_type_name; }
    virtual const char* GetTypeName() const { return m_type_name; }
    virtual bool IsDirty() { return false; }
    virtual void Update(SegmentListAccessor&) {}
    virtual int64_t GetID(int32_t) { return -1; }
    virtual CellSourcePtr GetCellSource(int32_t, int64_t) { return CellSourcePtr(); }
    virtual void OnUpdated() {}
};
using SegmentSourcePtr = intrusive_ptr<SegmentSource>;

// A focus request collected during one frame's updates; the last one made wins.
struct CellFocusParam {
    CellFocusParam() = default;
    CellFocusParam(const CellFocusParam&) = delete;
    CellFocusParam& operator=(const CellFocusParam&) = delete;
    ~CellFocusParam();

    // Takes over `timer`; a timer of an earlier request is deleted.
    void Set(int32_t segment_index, int32_t cell_index, ListViewTypes::FocusAlignType align,
             Timer* timer);
    // Hands the request and its timer to the list, if there is one.
    void Apply(FileList* list);

    int32_t m_segment_index = -1;
    int32_t m_cell_index = 0;
    ListViewTypes::FocusAlignType m_align_type = ListViewTypes::FOCUS_ALIGN_TYPE_HEAD;
    Timer* m_timer = nullptr;
};

// Short-lived views of a file list handed to a segment source's Update.
class SegmentListAccessor {
public:
    struct OptionParam {
        ListViewTypes::LayoutType m_layout_type = ListViewTypes::LAYOUT_TYPE_LIST;
        Widget* m_header = nullptr;
        bool m_header_floating = false;
        bool m_header_disappearance = false;
    };

    explicit SegmentListAccessor(FileList* list) : m_file_list(list) {}
    virtual ~SegmentListAccessor() = default;
    virtual void Insert(int32_t index, uint32_t num);
    virtual void Delete(int32_t index, uint32_t num);
    virtual uint32_t GetNum();
    // {segment id, segment index} of every segment with a generated item, in order.
    virtual void GetExists(std::vector<IDPair>& list);
    virtual void SetOption(int32_t segment_index, OptionParam& option);

    FileList* m_file_list;
};

// ... and to a cell source's Update, for its own segment.
class CellListAccessor {
public:
    CellListAccessor(FileList* list, int32_t segment_index, CellFocusParam* focus)
        : m_file_list(list), m_segment_index(segment_index), m_focus_param(focus) {}
    virtual ~CellListAccessor() = default;
    virtual void Insert(int32_t index, uint32_t num);
    virtual void Delete(int32_t index, uint32_t num);
    virtual uint32_t GetNum();
    // {cell id, cell index} of every generated item of the segment, in order.
    virtual void GetExists(std::vector<IDPair>& list);
    // Takes over `timer`.
    virtual void SetFocus(int32_t cell_index, ListViewTypes::FocusAlignType align, Timer* timer);

    FileList* m_file_list;
    int32_t m_segment_index;
    CellFocusParam* m_focus_param;
};

}  // namespace filelist
}  // namespace quv::ui

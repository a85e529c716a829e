// The file list widget: the per-frame pass over its sources, the item steps and the drag gate.
#include "widget/w_file_list.h"

#include <new>

#include "misc/timer/timer.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/w_file_list_manager.h"
#include "widget/w_list_item.h"
#include "widget/w_list_view_param.h"

namespace quv::ui {

using common::property_list::PropertyElement;
using common::property_list::PropertyList;
using common::property_list::PropertyValue;
using filelist::CellSource;
using filelist::CellSourcePtr;
using filelist::Visualizer;
using filelist::VisualizerPtr;

// Each frame, changes from dirty segment and cell sources are pulled into the base list view
// before its own update runs. A segment's id and cell source are kept in its property list and
// looked up there by index, and a segment with no stored id counts as not yet read. The item
// factory forwards its steps to the owning list, which asks the cell source for a visualizer and
// leaves one counted reference to it in the item. Disposing the item gives that reference back.
const char* const FileList::m_widget_type = "file_list";
const char* const filelist::SegmentSource::m_type_name = "segment_source";
const char* const filelist::CellSource::m_type_name = "cell_source";
const char* const filelist::Visualizer::m_type_name = "visualizer";

namespace {

// Keeps a segment's cell source alive as long as the segment's property list.
class CellSourceElement : public PropertyElement {
public:
    static const char* const m_type_name;
    explicit CellSourceElement(const CellSourcePtr& value) : m_value(value) {}
    // Type names are compared by address, so a caller has to pass this very constant; equal text
    // stored elsewhere need not match.
    bool IsInherit(const char* type) const override {
        return type == m_type_name || PropertyElement::IsInherit(type);
    }
    const char* GetTypeName() const override { return m_type_name; }

    CellSourcePtr m_value;
};
const char* const CellSourceElement::m_type_name = "cell_source_element";

PropertyValue Value(int64_t v) {
    PropertyValue value;
    value.l = v;
    return value;
}

PropertyValue Pointer(void* p) {
    PropertyValue value;
    value.l = 0;
    value.p = p;
    return value;
}

// The cast is unchecked. It holds because FileList installs FileItemFactory on itself in its
// constructor.
FileList* Owner(listview::ItemFactory::CreateParam& param) {
    return static_cast<FileList*>(param.list_view);
}

FileList* Owner(listview::ItemFactory::StartParam& param) {
    return static_cast<FileList*>(param.list_view);
}

}  // namespace

// --- construction ---

FileList::FileList(Widget* parent, CreateParam* param) : ListView(parent, param) {
    // A list built before Manager::Initialize is not counted. Without the flag its destructor
    // would take one off the count of a manager started later.
    m_counted = filelist::Manager::RetainFileList();
    SetItemFactory(new filelist::FileItemFactory);
}

FileList::~FileList() {
    // The list view's destructor would dispose the cells through the file item factory into a
    // file list already gone: they go now, while the file list is whole.
    Clear();
    m_segment_source = filelist::SegmentSourcePtr();
    if (m_counted) filelist::Manager::ReleaseFileList();
}

// --- sources ---

void FileList::SetSegmentSource(const filelist::SegmentSourcePtr& source) {
    // The old source is still held here while its segments and items go.
    Clear();
    if (source.get() != m_segment_source.get()) m_segment_source = source;
}

// The index is checked before the property list is touched. A source that hands out -1 as a real
// id cannot be told apart from a missing or unread segment.
int64_t FileList::GetSegmentID(int32_t segment) {
    if (segment < 0 || segment >= GetSegmentNum()) return -1;
    PropertyList& props = GetSegmentPropertyList(segment);
    return props.HasValue(static_cast<size_t>(PROPERTY_VAL_INDEX_ID))
               ? props.GetValue(static_cast<size_t>(PROPERTY_VAL_INDEX_ID)).l
               : -1;
}

// Builds a counted pointer from the raw one in the value slot, which stays valid because the
// CellSourceElement in the same property list holds a reference. The slot can also hold null, when
// the segment source had no cell source to give, so callers test the result.
CellSourcePtr FileList::GetCellSource(int32_t segment) {
    if (segment < 0 || segment >= GetSegmentNum()) return CellSourcePtr();
    PropertyList& props = GetSegmentPropertyList(segment);
    if (!props.HasValue(static_cast<size_t>(PROPERTY_VAL_INDEX_CELL_SOURCE)))
        return CellSourcePtr();
    return CellSourcePtr(static_cast<CellSource*>(
        props.GetValue(static_cast<size_t>(PROPERTY_VAL_INDEX_CELL_SOURCE)).p));
}

void FileList::ReadNewSegments() {
    for (int32_t i = 0; i < GetSegmentNum(); ++i) {
        PropertyList& props = GetSegmentPropertyList(i);
        // The stored id marks a segment as read, so each one is asked for its id and cell source
        // once. A source cannot change either by reporting dirty again; it has to delete the
        // segment and insert a new one.
        if (props.HasValue(static_cast<size_t>(PROPERTY_VAL_INDEX_ID))) continue;
        const int64_t id = m_segment_source->GetID(i);
        CellSourcePtr cells = m_segment_source->GetCellSource(i, id);
        if (cells) SetCellSizeDefault(i, cells->GetVisualSize());
        props.SetValue(static_cast<size_t>(PROPERTY_VAL_INDEX_ID), Value(id));
        // The value slot is a plain pointer for lookup and owns nothing; the element set next
        // carries the reference.
        props.SetValue(static_cast<size_t>(PROPERTY_VAL_INDEX_CELL_SOURCE), Pointer(cells.get()));
        props.SetElement(static_cast<size_t>(PROPERTY_ELEM_INDEX_CELL_SOURCE),
                         common::SharedPtr<PropertyElement>(new CellSourceElement(cells)));
    }
}

// Segments come first because the cell pass walks whatever segments remain afterwards, so a
// segment added now is also filled now if its cell source is dirty. `blocked` makes the two passes
// share a single BlockSync, matched by one UnblockSync, and a frame with nothing dirty calls
// neither.
void FileList::Update() {
    bool blocked = false;
    if (m_segment_source && m_segment_source->IsDirty()) {
        BlockSync();
        blocked = true;
        filelist::SegmentListAccessor accessor(this);
        // This local reference keeps the source alive through OnUpdated even if its own update
        // replaces the list's source. The member is tested again afterwards for the same reason.
        filelist::SegmentSourcePtr source = m_segment_source;
        source->Update(accessor);
        source->OnUpdated();
        if (m_segment_source) ReadNewSegments();
    }
    // Shared by all segments of this pass, so the last request wins: if segments 0 and 2 both ask
    // for focus, segment 2 gets it.
    filelist::CellFocusParam focus;
    for (int32_t i = 0; i < GetSegmentNum(); ++i) {
        CellSourcePtr cells = GetCellSource(i);
        if (!cells || !cells->IsDirty()) continue;
        if (!blocked) {
            BlockSync();
            blocked = true;
        }
        filelist::CellListAccessor accessor(this, i, &focus);
        cells->Update(accessor);
        cells->OnUpdated();
    }
    if (blocked) UnblockSync();
    // Waits until every source has finished and syncing is unblocked, since later insertions or
    // deletions could shift the requested position.
    focus.Apply(this);
    ListView::Update();
}

// --- item steps ---

ListItem* FileList::CreateItem(listview::ItemFactory::CreateParam& param) {
    CellSourcePtr cells = GetCellSource(param.segment_index);
    int64_t id = -1;
    VisualizerPtr visualizer;
    ListItem* item = nullptr;
    if (cells) {
        id = cells->GetID(param.cell_index);
        filelist::VisualizerBindParam bind{param.cell_index, id, param.parent};
        visualizer = cells->GetVisualizer(bind);
        if (visualizer) item = visualizer->GetListItem();
        // A visualizer that has no item is dropped, so the slot ends up null and DisposeItem knows
        // that it must destroy the plain item made below.
        if (!item) visualizer = VisualizerPtr();
    }
    if (!item) item = new (std::nothrow) ListItem(param.parent, nullptr);
    if (!item) return nullptr;
    item->m_property_list.SetValue(static_cast<size_t>(PROPERTY_VAL_INDEX_ID), Value(id));
    // The item holds its own reference until it is disposed.
    if (visualizer) visualizer->AddRef();
    // Written even when null, because DisposeItem and GetVisualizer read this slot without asking
    // HasValue first.
    item->m_property_list.SetValue(static_cast<size_t>(PROPERTY_VAL_INDEX_VISUALIZER),
                                   Pointer(visualizer.get()));
    return item;
}

// The temporary reference keeps the visualizer alive during the call; plain items have none and
// are skipped.
void FileList::StartItem(listview::ItemFactory::StartParam& param) {
    if (VisualizerPtr v = filelist::GetVisualizer(param.list_item)) v->Start();
}

void FileList::StopItem(listview::ItemFactory::StopParam& param) {
    if (VisualizerPtr v = filelist::GetVisualizer(param.list_item)) v->Stop();
}

// There are two ownership cases. A plain item is destroyed here, while an item that came from a
// visualizer is left to it and only the reference taken in CreateItem is returned.
void FileList::DisposeItem(listview::ItemFactory::DisposeParam& param) {
    ListItem* item = param.list_item;
    if (!item) return;
    PropertyList& props = item->m_property_list;
    auto* visualizer = static_cast<Visualizer*>(
        props.GetValue(static_cast<size_t>(PROPERTY_VAL_INDEX_VISUALIZER)).p);
    if (!visualizer) {
        item->DestroyWidget();
        return;
    }
    // The slot must not keep naming a visualizer whose reference is gone.
    props.SetValue(static_cast<size_t>(PROPERTY_VAL_INDEX_VISUALIZER), Pointer(nullptr));
    // This may be the last reference and the item may go with it, so `item` and `props` must not
    // be used after this call.
    visualizer->Release();
}

// --- drag ---

void FileList::BeginDrag(int32_t segment, int32_t cell, int32_t touch_id) {
    CellSourcePtr cells = GetCellSource(segment);
    // A segment without a cell source refuses the drag, just as one whose source is not draggable
    // does.
    if (cells && cells->IsDraggable()) ListView::BeginDrag(segment, cell, touch_id);
}

// The source hears of the move before the base class does. The local reference keeps it alive even
// if its callback clears the list; the drag start and stop handlers follow the same pattern.
void FileList::OnCellMoved(int32_t segment, int32_t from, int32_t to) {
    CellSourcePtr cells = GetCellSource(segment);
    if (cells) cells->OnMoved(from, to);
    ListView::OnCellMoved(segment, from, to);
}

void FileList::OnCellDragStart(int32_t segment, int32_t cell) {
    CellSourcePtr cells = GetCellSource(segment);
    if (cells) cells->OnDragStart(cell);
    ListView::OnCellDragStart(segment, cell);
}

void FileList::OnCellDragStop(int32_t segment, int32_t cell) {
    CellSourcePtr cells = GetCellSource(segment);
    if (cells) cells->OnDragStop(cell);
    ListView::OnCellDragStop(segment, cell);
}

// --- the item factory and item lookups ---

namespace filelist {

ListItem* FileItemFactory::Create(CreateParam& param) {
    return Owner(param)->CreateItem(param);
}
void FileItemFactory::Start(StartParam& param) {
    Owner(param)->StartItem(param);
}
void FileItemFactory::Stop(StopParam& param) {
    Owner(param)->StopItem(param);
}
void FileItemFactory::Dispose(DisposeParam& param) {
    Owner(param)->DisposeItem(param);
}

VisualizerPtr GetVisualizer(ListItem* item) {
    if (!item) return VisualizerPtr();
    return VisualizerPtr(static_cast<Visualizer*>(
        item->m_property_list.GetValue(static_cast<size_t>(FileList::PROPERTY_VAL_INDEX_VISUALIZER))
            .p));
}

// Also gives -1 for a plain item made without a cell source, since CreateItem stores that value.
int64_t GetCellID(ListItem* item) {
    const size_t slot = FileList::PROPERTY_VAL_INDEX_ID;
    if (!item || !item->m_property_list.HasValue(slot)) return -1;
    return item->m_property_list.GetValue(slot).l;
}

}  // namespace filelist

// --- factory record ---

Widget* FactoryFileList(Widget* parent) {
    return new (std::nothrow) FileList(parent, nullptr);
}

namespace {
// The parameter and style records are the list view's own classes, so a file list adds no
// parameters of its own.
WidgetParam* FactoryFileListParam() {
    return new (std::nothrow) ListViewParam();
}
WidgetLayoutParam* FactoryFileListLayout() {
    return new (std::nothrow) WidgetLayoutParam();
}
WidgetStyleParam* FactoryFileListStyle() {
    return new (std::nothrow) ListViewStyleParam();
}
WidgetHandlerParam* FactoryFileListHandler() {
    return new (std::nothrow) WidgetHandlerParam();
}
}  // namespace

// The type name is a constant-initialised pointer, so TypeName() already returns it when this
// table is set up at start-up.
FactoryFuncTable g_factoryFileList = {FileList::TypeName(), FactoryFileList,
                                      FactoryFileListParam, FactoryFileListLayout,
                                      FactoryFileListStyle, FactoryFileListHandler};

}  // namespace quv::ui

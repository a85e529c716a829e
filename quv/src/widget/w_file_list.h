// The file list ("file_list"): a list view whose segments and cells come from data sources,
// brought up to date once a frame, with items built by the cells' visualizers.
#pragma once

#include <cstdint>

#include "toplevel/factory_records.h"
#include "widget/w_file_list_source.h"
#include "widget/w_list_view.h"

namespace quv::ui {

class FileList : public ListView {
public:
    // Property slots of a segment's list and of an item's list.
    enum : uint32_t {
        PROPERTY_VAL_INDEX_ID = 0,
        PROPERTY_VAL_INDEX_CELL_SOURCE = 1,
        PROPERTY_ELEM_INDEX_CELL_SOURCE = 1,
        PROPERTY_VAL_INDEX_VISUALIZER = 1,
    };

    FileList(Widget* parent, CreateParam* param);
    ~FileList() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ListView::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    void Update() override;

    void BeginDrag(int32_t segment, int32_t cell, int32_t touch_id) override;
    void OnCellMoved(int32_t segment, int32_t from, int32_t to) override;
    void OnCellDragStart(int32_t segment, int32_t cell) override;
    void OnCellDragStop(int32_t segment, int32_t cell) override;

    // Clears the list whatever `source` is; nothing is read from it until it reports dirty.
    void SetSegmentSource(const filelist::SegmentSourcePtr& source);
    const filelist::SegmentSourcePtr& GetSegmentSource() const { return m_segment_source; }
    // -1 for a segment that does not exist or was not read yet.
    int64_t GetSegmentID(int32_t segment);
    filelist::CellSourcePtr GetCellSource(int32_t segment);

    // The item steps of the file list's item factory.
    ListItem* CreateItem(listview::ItemFactory::CreateParam& param);
    void StartItem(listview::ItemFactory::StartParam& param);
    void StopItem(listview::ItemFactory::StopParam& param);
    void DisposeItem(listview::ItemFactory::DisposeParam& param);

protected:
    static const char* const m_widget_type;

private:
    // Reads the segments new since the last pass.
    void ReadNewSegments();

    filelist::SegmentSourcePtr m_segment_source;
    // Whether the manager counted this list (it was running at construction).
    bool m_counted = false;
};

namespace filelist {

// The list view's factory for file lists: every step goes to the file list.
class FileItemFactory : public listview::ItemFactory {
public:
    ListItem* Create(CreateParam& param) override;
    void Start(StartParam& param) override;
    void Stop(StopParam& param) override;
    void Dispose(DisposeParam& param) override;
};

// A new reference to the item's visualizer, or null.
VisualizerPtr GetVisualizer(ListItem* item);
// The item's cell id; -1 for a null item or one without an id.
int64_t GetCellID(ListItem* item);

}  // namespace filelist

Widget* FactoryFileList(Widget* parent);
extern FactoryFuncTable g_factoryFileList;

}  // namespace quv::ui

// DbObserver: hears the browse model's database status (checks, rebuilds, their progress, a
// corrupt database, changed media) and hands each to the Viewer's database-status handling.
#pragma once

#include "App/MediaLoadedSet.h"

class Viewer;
class ViewerLibrary;

class DbObserver : public MediaLoadedSetObserver {
public:
    // The browse model's events this observer handles (11: the database is corrupt).
    enum Handled : int {
        kUpdateStarted = 3,
        kUpdateFinished = 4,
        kCheckStarted = 5,
        kCheckFinished = 6,
        kMediaChanged = 7,
        kCorrupt = 11,
        kUpdateProgress = 12,
    };
    // Updates of more items than this show the rebuild popup.
    static constexpr unsigned kRebuildPopupItems = 30;

    DbObserver() = default;
    ~DbObserver() override { Terminate(); }
    DbObserver(const DbObserver&) = delete;
    DbObserver& operator=(const DbObserver&) = delete;

    void Initialise(Viewer* viewer, ViewerLibrary* library);
    void Terminate();
    // The parameter carries an unsigned integer (an item count or a percentage).
    void OnDatabaseStatusUpdate(Event event, void* parameter) override;
    void SetDbUpdateProgress(unsigned percentage);

    Viewer* GetViewer() const { return m_viewer; }

private:
    Viewer* m_viewer = nullptr;
    ViewerLibrary* m_library = nullptr;
};

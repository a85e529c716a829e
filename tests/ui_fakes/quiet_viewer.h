// The application module as front-end screens see it when no reader stands behind them: it
// keeps the state it is given, opens no comic, and answers every other request with nothing.
#pragma once

#include "Frontend/FrontendViewer.h"

namespace ui_fakes {

class QuietViewer : public FrontendViewer {
public:
    int GetState() const override { return state; }
    void SetState(int s) override { state = s; }
    bool IsComicOpen() const override { return false; }
    bool CloseReader() override { return true; }
    void DropReader(bool, bool) override {}
    void CancelLoadedSetTasks() override {}
    void JumpToTopMenu(bool) override {}
    void ResetMusicScreen() override {}
    void ResetTopMenuAnimations() override {}
    void SetClosedForLanguageChange() override {}
    void ShowDialog(int, const char*, const char*) override {}
    int InitReader(const char*, unsigned, const FrontendReader::Position*) override {
        return openResult;
    }
    bool OpenReader() override { return true; }
    int GetNumMediaTypes() const override { return mediaTypes; }
    const char* GetSingleMediaTypeTag() const override { return "metadata_doctype_Comics"; }
    bool HasPendingMediaInsertion() const override { return false; }
    void RequestRebuildDb() override {}
    void RequestDropToTopMenu() override {}
    void RequestNextIssue() override {}
    int AddBookmark(int, int) override { return -1; }
    bool BookmarkExists(int*) const override { return false; }
    int ConvertActionToInputId(int action) const override { return action < 23 ? action : 22; }
    const char* GetMediaDir() const override { return "comics"; }
    bool HasLastReadMedia() const override { return false; }
    bool GetLastReadMedia(const MediaItem**) override { return false; }

    int state = STATE_FRONTEND_UI;
    int mediaTypes = 1;
    int openResult = -1;  // what opening a comic gives: it fails unless a screen needs otherwise
};

}  // namespace ui_fakes

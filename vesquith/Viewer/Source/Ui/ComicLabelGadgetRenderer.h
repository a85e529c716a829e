// The metadata labels: "comiclabel" (an element of the comic at the plugged index), "bkmklabel"
// (the title of a bookmarked comic), "comicscrolllabel" (the summary, wrapped
// and scrolled line by line) and "mediacredits" (publisher, first publication and credits).
#pragma once

#include "Ui/LabelGadgetRenderer.h"

class MediaLoadedSet;
class MetadataInfo;

class ComicLabelGadgetRenderer : public LabelGadgetRenderer {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool Update() override;
    void NotifyNewContent(UiSystem::DataHeader const* socket) override;

    bool RefreshPending() const { return m_refreshPending; }

private:
    MediaLoadedSet* m_loadedSet = nullptr;
    int m_element = 0;
    bool m_refreshPending = false;
};

class BookmarkLabelGadgetRenderer : public LabelGadgetRenderer {
public:
    void NotifyNewContent(UiSystem::DataHeader const* socket) override;
    bool Update() override;

private:
    bool m_titleShown = false;
    bool m_notSelectorLogged = false;
};

class ComicScrollLabelGadgetRenderer : public LabelGadgetRenderer {
public:
    ~ComicScrollLabelGadgetRenderer() override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Render() const override;
    void SetModification(float m) override { m_scroll = m; }

private:
    int m_fieldWidth = 0;
    int m_visibleLines = 0;
    float m_scroll = 0;
    UiSystem::DataPlugHelper* m_curLinePlug = nullptr;
    mutable bool m_notScrollbarLogged = false;
};

class MediaCreditsRenderer : public LabelGadgetRenderer {
public:
    static constexpr unsigned kCreditsSize = 1024;

    MediaCreditsRenderer();
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;
    void SetModification(float m) override { m_scroll = m; }
    void NotifyNewContent(UiSystem::DataHeader const* socket) override;
    // Composes the credits text of the held metadata.
    void PreRender();

    char const* Credits() const { return m_creditsBuffer; }

private:
    UiSystem::DataPlugHelper* CountPlug(char const* name) const;
    void WriteCount(char const* name, int value) const;
    int ReadCount(char const* name) const;

    MediaLoadedSet* m_loadedSet = nullptr;
    bool m_refreshPending = false;
    MetadataInfo const* m_metadata = nullptr;
    int m_visibleLines = 0;
    float m_scroll = 0;
    char m_creditsBuffer[kCreditsSize] = {};
    String m_credits;
};

// Prints a text wrapped to `field` in a scissored box of `visibleLines` lines at (x, y),
// starting at line `curLine` and moved by `scroll` lines (-1 to 1: a slide, which brings in the
// line above or below); the printed-line count is capped at visibleLines.
void PrintScrolledText(Font const& font, String const& text, float x, float y, int field,
                       int visibleLines, int curLine, float scroll);

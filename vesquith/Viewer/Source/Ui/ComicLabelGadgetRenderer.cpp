// The metadata label renderers.
#include "Ui/ComicLabelGadgetRenderer.h"

#include <cstring>

#include "Fonts/Font.h"
#include "Fonts/FontManager.h"
#include "Graphics/Graphics.h"
#include "Ui/FrontendServices.h"
#include "Ui/GadgetViews.h"
#include "Ui/RendererInputs.h"
#include "Ui/RendererText.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/Gadget.h"
#include "UiSystem/source/HashedString.h"
#include "UiSystem/source/UiManager.h"

namespace {

// Fills and draws the text labels that describe comics. A change of the plugged index arrives in
// NotifyNewContent, which blanks the old text and looks the new one up. For the comic and credits
// labels, a hidden gadget or metadata that is not there yet sets a pending flag, and Update
// repeats the notification. The bookmark label shows a stored path first and polls for the title
// in Update. The summary and the credits share PrintScrolledText, which leaves its line counts in
// FontManager's statics; the credits renderer copies them to its scroll plugs, so it must print
// before it reads them.
bool IsIntSocket(UiSystem::DataHeader const* socket) {
    return socket && socket->type == UiSystem::kDataTypeInt;
}

// The publisher is stored as plain text, not as a locale key.
char const* PublisherOf(MetadataInfo const& metadata) {
    return static_cast<char const*>(metadata.GetElementData(MetadataInfo::kElementPublisher, 0));
}

}  // namespace

void PrintScrolledText(Font const& font, String const& text, float x, float y, int field,
                       int visibleLines, int curLine, float scroll) {
    Graphics* g = Graphics::ms_pSingleton;
    const int lineHeight = int(float(font.GetLineHeight()) * FontManager::kTextNewlineOffset);
    if (g) {
        // The box's last line keeps its descenders, which reach below the step it stands on.
        g->SetScissorRegion(FwFloatToInt(x),
                            FwFloatToInt(float(Platform::ms_screenHeight) - y - float(lineHeight)),
                            field, lineHeight * visibleLines + font.GetDepthBelowLine(), false);
        g->SetScissorTest(true);
    }
    // At rest only the box's lines are drawn: the line above would hang its descenders into the
    // box's top, the one below show its top under the box's last line. A slide brings in the
    // line on its side: the one above going back, the one below going on.
    int first = curLine, lines = visibleLines;
    float ty = y + scroll * float(lineHeight);
    if (scroll < 0 && first != 0) {
        first -= 1;
        ty += float(lineHeight);
        ++lines;
    } else if (scroll > 0) {
        ++lines;
    }
    // The font's own layout is keyed by the text's address, and these texts change in place:
    // the text is laid out afresh.
    Font::PrintCache layout;
    font.PrintWrappedAt(FwFloatToInt(x), FwFloatToInt(ty), field, first, lines, 0xFFFFFFFFu, text,
                        FontDef::kLeft, FontDef::kTopUnchanged, &layout);
    // A slide prints one line more than the box holds. The cap keeps that line out of the count
    // that MediaCreditsRenderer::Render writes to its plug.
    if (FontManager::ms_numWrappedLinesLastPrinted >= visibleLines)
        FontManager::ms_numWrappedLinesLastPrinted = visibleLines;
    // Left on, the scissor test would go on clipping whatever is drawn next.
    if (g) g->SetScissorTest(false);
}

bool ComicLabelGadgetRenderer::Parse(UiSystem::UiAttributeParser* p) {
    LabelGadgetRenderer::Parse(p);
    m_loadedSet = MediaLoadedSet::ms_pSingleton;
    m_element = p->FindAttribute("element") ? p->GetAttributeValueS32(0) : 0;
    return true;
}

// The socket serves as a type check; the index itself is read from m_plug.
void ComicLabelGadgetRenderer::NotifyNewContent(UiSystem::DataHeader const* socket) {
    if (!IsGadgetVisible()) {
        m_refreshPending = true;
        return;
    }
    if (!IsIntSocket(socket)) return;
    m_scroller.SetText(nullptr, m_field);
    // The blank goes in before the lookup, so a failed lookup does not leave the previous comic's
    // name on the label.
    TakeText(" ");
    MetadataInfo const* metadata = nullptr;
    // Result 2 with a metadata pointer is the one outcome accepted here. Otherwise the label stays
    // blank and the flag asks Update for another try.
    if (!m_loadedSet || m_loadedSet->GetNumFilteredItems() < 1 ||
        m_loadedSet->GetItem(PlugInt(m_plug), &metadata, nullptr) != 2 || !metadata) {
        m_refreshPending = true;
        return;
    }
    char buffer[kTextSize] = {};
    // The String writes into buffer, so whichever branch runs, the test of buffer[0] below sees
    // its result.
    String text(buffer, kTextSize);
    switch (m_element) {
        case -1:
            if (m_loadedSet->GetFilterType() == 2)
                metadata->GetElementLocalised(m_loadedSet->GetFilterKeyElement(), text, 0, nullptr);
            else
                metadata->MakeDisplayName(text);
            break;
        case MetadataInfo::kElementPublisher:
            CopyText(buffer, sizeof buffer, PublisherOf(*metadata));
            break;
        case MetadataInfo::kElementType:
            metadata->MakeDisplayName(text);
            break;
        default:
            break;
    }
    // An element that yields no text keeps the blank set above.
    if (buffer[0]) TakeText(buffer);
    m_textPending = true;
}

bool ComicLabelGadgetRenderer::Update() {
    if (IsGadgetVisible() && m_refreshPending) {
        // The flag is cleared before the call because the call sets it again while the metadata is
        // still missing. Cleared afterwards, it would end the retries.
        m_refreshPending = false;
        NotifyNewContent(m_plug ? m_plug->GetTyped()->GetHeader() : nullptr);
    }
    return LabelGadgetRenderer::Update();
}

void BookmarkLabelGadgetRenderer::NotifyNewContent(UiSystem::DataHeader const* socket) {
    if (!IsIntSocket(socket)) return;
    TakeText(" ");
    // A new index needs a new title, so Update starts to ask for one again, even if the old title
    // was already shown.
    m_titleShown = false;
    const int index = PlugInt(m_plug);
    if (index < 0) return;
    BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton;
    Bookmark const* bookmark = bookmarks ? bookmarks->GetBookmark(index, 0) : nullptr;
    // The record keeps the comic's media path; it stands until the comic's own title is loaded
    // (and stays when the comic is not on the card).
    if (bookmark && bookmark->path[0]) {
        // One character longer than the record's field, so a path that fills the field still has
        // room for its terminator.
        char path[sizeof bookmark->path + 1] = {};
        CopyText(path, sizeof path, bookmark->path);
        TakeText(path);
    }
    m_textPending = true;
}

bool BookmarkLabelGadgetRenderer::Update() {
    const int index = PlugInt(m_plug);
    // Runs on each update until a title is found; a null title leaves m_titleShown false and the
    // path on the label.
    if (!m_titleShown && index >= 0 && CanRender()) {
        // On the selector itself, or on the add mode's single cover.
        auto* selector = dynamic_cast<IBookmarkSelectorView*>(GetGadget());
        if (!selector) selector = FindBookmarkSelector(GetId(), m_notSelectorLogged);
        if (const char* title = selector ? selector->GetBookmarkTitle(index) : nullptr) {
            TakeText(title);
            m_textPending = true;
            m_titleShown = true;
        }
    }
    return LabelGadgetRenderer::Update();
}

ComicScrollLabelGadgetRenderer::~ComicScrollLabelGadgetRenderer() {
    // The plug was created by this renderer in Parse, so it is released here.
    if (m_curLinePlug) UiSystem::ReleaseDataPlugHelper(m_curLinePlug);
}

bool ComicScrollLabelGadgetRenderer::Parse(UiSystem::UiAttributeParser* p) {
    LabelGadgetRenderer::Parse(p);
    m_fieldWidth = p->FindAttribute("field") ? p->GetAttributeValueS32(0) : 0;
    if (!IsRelative()) m_fieldWidth = FwFloatToInt(ScreenX(float(m_fieldWidth)));
    m_visibleLines = p->FindAttribute("vislines") ? p->GetAttributeValueS32(0) : 0;
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::UiManager* ui = frontend ? frontend->GetUiManager() : nullptr;
    // The null check keeps a second Parse from creating another plug and losing the first.
    if (ui && !m_curLinePlug) {
        m_curLinePlug = ui->CreateDataPlug(UiSystem::UiPoolFinder::s_pool,
                                           "textscrollsummarycurline", nullptr, nullptr);
        if (m_curLinePlug) m_curLinePlug->Subscribe();
    }
    return true;
}

bool ComicScrollLabelGadgetRenderer::PostParse() {
    m_font = LookUpFont();
    m_scroll = 0;
    return true;
}

// The summary is fetched again on each call, so no text is held that could go stale. Without a
// font or a summary nothing is printed, the scroll view is not refreshed, and the result is still
// true.
bool ComicScrollLabelGadgetRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    MetadataInfo const* metadata = nullptr;
    char buffer[kTextSize] = {};
    String summary(buffer, kTextSize);
    if (!m_font || !set || set->GetItem(PlugInt(m_plug), &metadata, nullptr) != 2 || !metadata ||
        !metadata->GetElementLocalised(MetadataInfo::kElementSummary, summary, 0, nullptr))
        return true;
    PrintScrolledText(*m_font, TextView(buffer), m_x, m_y, m_fieldWidth, m_visibleLines,
                      PlugInt(m_curLinePlug), m_scroll);
    if (auto* bar = FindView<ITextScrollView>(GetGadget(), GetId(), m_notScrollbarLogged))
        bar->Refresh();
    return true;
}

// m_creditsBuffer is declared before m_credits and so is zeroed before the String is set over it;
// keep that order.
MediaCreditsRenderer::MediaCreditsRenderer() : m_credits(m_creditsBuffer, kCreditsSize) {}

bool MediaCreditsRenderer::Parse(UiSystem::UiAttributeParser* p) {
    LabelGadgetRenderer::Parse(p);
    m_loadedSet = MediaLoadedSet::ms_pSingleton;
    m_visibleLines = p->FindAttribute("vislines") ? p->GetAttributeValueS32(0) : 0;
    if (!IsRelative()) m_visibleLines = FwFloatToInt(ScreenY(float(m_visibleLines)));
    return true;
}

bool MediaCreditsRenderer::PostParse() {
    m_font = LookUpFont();
    m_scroll = 0;
    return true;
}

UiSystem::DataPlugHelper* MediaCreditsRenderer::CountPlug(char const* name) const {
    return GetGadget() ? GetGadget()->FindDataPlug(UiSystem::HashedString(name)) : nullptr;
}

// Does nothing when the gadget has no int plug of that name, so a layout may leave the counts out.
void MediaCreditsRenderer::WriteCount(char const* name, int value) const {
    UiSystem::DataPlugHelper* plug = CountPlug(name);
    UiSystem::DataPlug<int>* typed = plug ? plug->GetPlug<int>() : nullptr;
    if (!typed) return;
    typed->SetValue(value);
    plug->Commit();
}

int MediaCreditsRenderer::ReadCount(char const* name) const {
    return PlugInt(CountPlug(name));
}

void MediaCreditsRenderer::NotifyNewContent(UiSystem::DataHeader const* socket) {
    if (!IsGadgetVisible()) {
        m_refreshPending = true;
        return;
    }
    // New content starts at its first line. This happens before the type check, so it applies to
    // any notification that reaches a visible gadget.
    WriteCount("creditsscrollsummarycurline", 0);
    if (!IsIntSocket(socket)) return;
    TakeText(" ");
    MetadataInfo const* metadata = nullptr;
    if (!m_loadedSet || m_loadedSet->GetNumFilteredItems() < 1 ||
        m_loadedSet->GetItem(PlugInt(m_plug), &metadata, nullptr) != 2 || !metadata) {
        // Dropping the pointer makes Render draw nothing, rather than the credits of the previous
        // comic.
        m_metadata = nullptr;
        m_refreshPending = true;
        return;
    }
    m_metadata = metadata;
    PreRender();
}

bool MediaCreditsRenderer::Update() {
    if (IsGadgetVisible() && m_refreshPending) {
        m_refreshPending = false;
        NotifyNewContent(m_plug ? m_plug->GetTyped()->GetHeader() : nullptr);
    }
    return LabelGadgetRenderer::Update();
}

void MediaCreditsRenderer::PreRender() {
    m_creditsBuffer[0] = 0;
    // The String is made anew over the emptied buffer, so appending starts at its beginning.
    m_credits = String(m_creditsBuffer, kCreditsSize);
    if (!m_metadata) return;
    // Two fixed rows, publisher and date, come before the credits: 5 credits give 7. This is a
    // first value for the plug; Render replaces it with the wrapped line count.
    const int count = 2 + m_metadata->GetElementCount(MetadataInfo::kElementCredit);
    WriteCount("creditsscrollsummarymaxlines", count);
    char looked[256];
    char previousRole[256] = {};
    bool hadRole = false;
    for (int i = 0; i < count; ++i) {
        if (i < 2) {
            looked[0] = 0;
            const char* key = i == 0 ? "details_publisher" : "details_origpubdate";
            // A key without a translation is shown as it is, so the heading is not empty.
            if (!LookUpText(key, looked, sizeof looked)) CopyText(looked, sizeof looked, key);
            m_credits.AppendColour(int(0xFFAAAAAAu));
            m_credits.Append(looked);
            m_credits.Append("\n");
            m_credits.AppendColour(int(0xFFFFFFFFu));
            if (i == 0) {
                m_credits.Append(PublisherOf(*m_metadata));
                m_credits.Append("\n\n");
            } else {
                char date[15] = {};
                if (FrontendManager* frontend = FrontendManager::ms_pSingleton)
                    frontend->GetFormattedDate(m_metadata->GetFirstPublicationDate(), date,
                                               sizeof date);
                m_credits.Append(date);
                m_credits.Append("\n");
            }
            continue;
        }
        const int k = i - 2;
        char roleBuffer[256] = {};
        String role(roleBuffer, sizeof roleBuffer);
        if (m_metadata->GetElementLocalised(MetadataInfo::kElementCredit, role, k, nullptr) &&
            roleBuffer[0]) {
            // Neighbouring credits with the same role share one heading. Writer A, Writer B,
            // Artist C gives the heading Writer, the line "A, B", an empty line, the heading
            // Artist and the line "C". Equal roles that are not neighbours get a heading each.
            if (!hadRole || std::strcmp(roleBuffer, previousRole) != 0) {
                m_credits.Append("\n");
                m_credits.AppendColour(int(0xFFAAAAAAu));
                m_credits.Append(roleBuffer);
                m_credits.Append("\n");
                m_credits.AppendColour(int(0xFFFFFFFFu));
            } else {
                // The newline after the previous name is overwritten in place by a comma. The
                // length stays the same, so the String can go on appending behind it.
                const unsigned n = m_credits.CountBytes();
                if (n > 0 && m_creditsBuffer[n - 1] == '\n') {
                    m_creditsBuffer[n - 1] = ',';
                    m_credits.Append(" ");
                }
            }
            CopyText(previousRole, sizeof previousRole, roleBuffer);
            hadRole = true;
        }
        // For a credit the localised text is the role, while the element's data holds the name.
        const auto* credit = static_cast<const MetadataInfo::IterableElement*>(
            m_metadata->GetElementData(MetadataInfo::kElementCredit, k));
        m_credits.Append(credit ? credit->data : "");
        m_credits.Append("\n");
    }
    WriteCount("creditsscrollsummaryvislines", 1);
}

bool MediaCreditsRenderer::Render() const {
    // The metadata belongs to the loaded set and may have been cleared since PreRender, hence the
    // IsCleared check.
    if (!IsGadgetVisible() || !m_metadata || m_metadata->IsCleared() || !m_font) return false;
    PrintScrolledText(*m_font, m_credits, m_x, m_y, m_field, m_visibleLines,
                      ReadCount("creditsscrollsummarycurline"), m_scroll);
    // The plugs are written after the print, which sets the counts, and just when a value differs,
    // so a text at rest does not commit them on every frame.
    if (ReadCount("creditsscrollsummaryvislines") != FontManager::ms_numWrappedLinesLastPrinted)
        WriteCount("creditsscrollsummaryvislines", FontManager::ms_numWrappedLinesLastPrinted);
    if (ReadCount("creditsscrollsummarymaxlines") !=
        FontManager::ms_numTotalWrappedLinesInLastPrint)
        WriteCount("creditsscrollsummarymaxlines", FontManager::ms_numTotalWrappedLinesInLastPrint);
    return true;
}

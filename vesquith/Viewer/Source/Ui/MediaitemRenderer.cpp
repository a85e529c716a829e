// The "mediaitem" renderer.
#include "Ui/MediaitemRenderer.h"

#include "Fonts/Font.h"
#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/GadgetViews.h"
#include "Ui/RendererText.h"
#include "UiSystem/source/Gadget.h"

namespace {

// Half the thumbnail's width puts the texts' left edge on the cover's right edge, where a
// light cover swallows their first letters: they keep a small gap from it.
constexpr float kGapFromCover = 6.0f;

float TextOffsetX() {
    return float(Platform::ms_screenWidth) * 0.0625f + kGapFromCover;
}
float TextOffsetY1() {
    return float(Platform::ms_screenHeight) * 0.099f;
}
float TextOffsetY2() {
    return float(Platform::ms_screenHeight) * 0.0575f;
}
float TextOffsetY3() {
    return 0;
}

// The publisher line and the summary sit below the title at fixed offsets; a title font taller
// than the gap between the title and publisher offsets would run into both, so they move down
// by what the title line lacks.
float LinesBelowTitleDrop(Font const* titleFont) {
    const float gap = TextOffsetY1() - TextOffsetY2();
    const float title = titleFont ? float(titleFont->GetLineHeight()) : 0.0f;
    return title > gap ? title - gap : 0.0f;
}

Font* FontOf(UiSystem::GadgetBase* gadget, char const* id) {
    UiResources::IResource* resource = gadget ? gadget->FindResource(id) : nullptr;
    return resource ? static_cast<Font*>(resource->Get()) : nullptr;
}

}  // namespace

MediaitemRenderer::MediaitemRenderer() {
    m_titleField.Bind(this, &m_animations);
    m_publisherField.Bind(this, &m_animations);
    // Two lines in one bank: each scrolls and fades on its own, neither through the picture's
    // own modification and alpha (which would fade the cover).
    m_titleField.SetOwnCycle("internalScrollTitle");
    m_publisherField.SetOwnCycle("internalScrollPublisher");
}

IMediaItemView* MediaitemRenderer::Item() const {
    return FindView<IMediaItemView>(GetGadget(), GetId(), m_notItemLogged);
}

bool MediaitemRenderer::Parse(UiSystem::UiAttributeParser* p) {
    PictureGadgetRenderer::Parse(p);
    m_fieldWidth = p->FindAttribute("field") ? p->GetAttributeValueS32(0) : 0;
    return true;
}

bool MediaitemRenderer::PostParse() {
    PictureGadgetRenderer::PostParse();
    m_state = kEmpty;
    m_titleFont = FontOf(GetGadget(), "fontHeading1");
    m_publisherFont = FontOf(GetGadget(), "fontHeading2");
    m_bodyFont = FontOf(GetGadget(), "fontBody");
    if (m_fieldWidth != 0) {
        // A relative renderer's position is still a fraction of the canvas here.
        const int x =
            FwFloatToInt(m_x * float(Platform::ms_screenWidth)) + FwFloatToInt(TextOffsetX());
        const float y = m_y * float(Platform::ms_screenHeight);
        m_titleField.Define(m_titleFont, x, FwFloatToInt(y) + FwFloatToInt(TextOffsetY1()),
                            m_fieldWidth, FontDef::kLeft, nullptr, FontDef::kTop);
        m_publisherField.Define(
            m_publisherFont, x,
            FwFloatToInt(y) + FwFloatToInt(TextOffsetY2() - LinesBelowTitleDrop(m_titleFont)),
            m_fieldWidth, FontDef::kLeft, nullptr, FontDef::kTop);
        m_titleField.SetColour(0xFFFFFFFFu);
        m_publisherField.SetColour(0xFFFFFFFFu);
    }
    return true;
}

void MediaitemRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    PictureGadgetRenderer::SetRelativePosition(c);
    m_titleField.SetAbsolutePosition(FwVector4(m_x + TextOffsetX(), m_y + TextOffsetY1(), 0, 0));
    m_publisherField.SetAbsolutePosition(FwVector4(
        m_x + TextOffsetX(), m_y + TextOffsetY2() - LinesBelowTitleDrop(m_titleFont), 0, 0));
}

void MediaitemRenderer::SetSize(FwVector4 const& v) {
    m_pictureWidth = v.x;
    m_pictureHeight = v.y;
}

void MediaitemRenderer::Notify() {
    IMediaItemView* item = Item();
    if (!item) return;
    if (item->GetMediaState() == 0) {
        m_titleText[0] = 0;
        m_cover = FwStd::IntrusivePtr<Texture>();
        m_state = kEmpty;
        return;
    }
    m_cover = item->GetCover();
    if (!m_cover.Get()) {
        m_state = kNoCover;
    } else if (!m_cover->IsReady()) {
        m_state = kLoading;
    } else {
        if (m_fieldWidth != 0) {
            // Read whole, then cut to the fields on a character boundary.
            char text[sizeof m_summary];
            CopyText(m_titleText, kTextSize, item->GetDisplayName(text, sizeof text) ? text : "");
            m_titleField.SetText(m_titleText, m_fieldWidth);
            CopyText(m_publisherText, kTextSize,
                     item->GetPublisherName(text, sizeof text) ? text : "");
            m_publisherField.SetText(m_publisherText, m_fieldWidth);
            CopyText(m_summary, sizeof m_summary, item->GetSummary(text, sizeof text) ? text : "");
        }
        m_state = kReady;
    }
}

bool MediaitemRenderer::Update() {
    if (!IsGadgetVisible()) {
        if (m_fieldWidth != 0) {
            m_titleField.StopScroll();
            m_publisherField.StopScroll();
        }
        return false;
    }
    // The texts are filled only by Notify.
    if (m_state == kLoading && m_cover.Get() && m_cover->IsReady()) m_state = kReady;
    if (m_fieldWidth != 0) {
        m_titleField.StartScroll();
        m_publisherField.StartScroll();
    }
    return true;
}

bool MediaitemRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    switch (m_state) {
        case kNoCover:
            DrawResource("bkmkNoArchive", false);
            break;
        case kLoading:
            DrawResource("busybig", true);
            break;
        case kReady:
            if (!m_cover.Get() || !m_cover->IsReady()) {
                Draw(false, false, false, false);
                break;
            }
            DrawTexture(*m_cover, false, false);
            if (m_fieldWidth != 0) {
                m_titleField.Render();
                m_publisherField.Render();
                if (m_bodyFont)
                    m_bodyFont->PrintWrappedAt(
                        FwFloatToInt(m_x + TextOffsetX()),
                        FwFloatToInt(m_y + TextOffsetY3() - LinesBelowTitleDrop(m_titleFont)),
                        m_fieldWidth, 0, 4, 0xFFFFFFFFu, TextView(m_summary), FontDef::kLeft,
                        FontDef::kTopUnchanged, nullptr);
            }
            break;
        default:
            break;
    }
    return true;
}

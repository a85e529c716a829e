// The "buttonlegend" renderer.
#include "Ui/ButtonLegendRenderer.h"

#include <cstring>

#include "Fonts/Font.h"
#include "Fp/FwBaseAssert.h"
#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/FrontendServices.h"
#include "Ui/RendererInputs.h"
#include "Ui/RendererText.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/Gadget.h"
#include "UiSystem/source/UiManager.h"

namespace {

// Builds and draws a row of button hints, each an icon chosen by action and a text looked up by
// key. Parse fills m_items from the child elements, and PostParse then resolves the names it
// stored into gadgets and data plugs. On each visible frame Update decides which hints are shown,
// takes new keys from the plugs and measures the texts. Render depends on those widths to align
// the whole row before it draws the first icon. The plugs belong to the renderer and are released
// in its destructor.
char const* const kActionNames[] = {"kPrimary", "kSecondary", "kTertiary", "kBack", "kCancel"};
// Runs parallel to kActionNames: "kBack" is at index 3 and so gets "buttonO", which "kCancel" at
// index 4 shares. Both arrays must keep the same order and length, and the literal 5 in IconOf and
// Parse must match them.
char const* const kIcons[] = {"buttonX", "buttonSq", "buttonTri", "buttonO", "buttonO"};

// The attribute's text when it is shorter than the key buffer, else empty.
void ReadKey(UiSystem::UiAttributeParser* p, char* key, unsigned size) {
    // With a 30 byte buffer, 29 characters still fit beside the terminator; a text of 30 or more
    // is dropped whole, not cut.
    const char* value = p->GetAttributeValue();
    key[0] = 0;
    if (value && std::strlen(value) < size) std::strcpy(key, value);
}

}  // namespace

ButtonLegendRenderer::~ButtonLegendRenderer() {
    for (Item& item : m_items)
        if (item.plug) UiSystem::ReleaseDataPlugHelper(item.plug);
}

char const* ButtonLegendRenderer::IconOf(int action) {
    return action >= 0 && action < 5 ? kIcons[action] : nullptr;
}

bool ButtonLegendRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    // `numactions` is not used: the row has as many items as there are item elements.
    if (p->FindAttribute("align")) m_align = p->GetAttributeValueS32(0);
    if (!p->FindNextChildElement("item")) return true;
    p->IntoElement();
    do {
        // In a do-while loop `continue` jumps to the condition, so a foreign element is skipped
        // and the walk still moves on to the next one.
        if (std::strcmp(p->GetTagName(), "item") != 0) continue;
        // Leaves the loop, not the method, so OutOfElement below still balances IntoElement when
        // there are too many items.
        if (m_count == kMaxItems) break;
        Item& item = m_items[m_count++];
        if (p->FindAttribute("action")) {
            const char* name = p->GetAttributeValue();
            for (int a = 0; a < 5; ++a)
                if (name && std::strcmp(name, kActionNames[a]) == 0) item.action = a;
        }
        // A socket takes precedence over a legend: with both present the legend is not read, and
        // the key stays empty until the plug delivers one.
        if (p->FindAttribute("socket")) {
            item.hasSocket = true;
            ReadKey(p, item.socket, kKeySize);
        } else if (p->FindAttribute("legend")) {
            ReadKey(p, item.key, kKeySize);
        }
        if (p->FindAttribute("shownwith")) ReadKey(p, item.shownWith, kKeySize);
    } while (p->FindNextElement(nullptr));
    p->OutOfElement();
    return true;
}

bool ButtonLegendRenderer::PostParse() {
    UiSystem::GadgetBase* gadget = GetGadget();
    UiResources::IResource* font = gadget ? gadget->FindResource("fontBody") : nullptr;
    m_font = font ? static_cast<Font*>(font->Get()) : nullptr;
    if (!m_font) FwBasePrintf("%s: no font \"fontBody\"; the hints print no text\n", GetId());
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::UiManager* ui = frontend ? frontend->GetUiManager() : nullptr;
    for (int i = 0; i < m_count; ++i) {
        Item& item = m_items[i];
        // A name that finds no gadget leaves the pointer null, and Update then keeps that hint
        // hidden.
        if (ui && item.shownWith[0]) item.shownWithGadget = ui->FindGadget(item.shownWith);
        if (!item.hasSocket || !ui || !item.socket[0]) continue;
        item.plug =
            ui->CreateDataPlug(UiSystem::UiPoolFinder::s_pool, item.socket, nullptr, nullptr);
        if (item.plug) item.plug->Subscribe();
    }
    return true;
}

bool ButtonLegendRenderer::Update() {
    if (!IsGadgetVisible()) return false;
    for (int i = 0; i < m_count; ++i) {
        Item& item = m_items[i];
        if (item.shownWith[0]) {
            auto* show = item.shownWithGadget
                             ? item.shownWithGadget->Find<UiSystem::IShowableAbility>()
                             : nullptr;
            item.shown = show && show->IsVisible();
        }
        // The plug's text replaces the key only when there is one; otherwise the last key stays in
        // use.
        if (const char* value = PlugText(item.plug)) CopyText(item.key, kKeySize, value);
        // Cleared before the lookup, so a key without a text, or a missing font, adds no width to
        // the row.
        item.textWidth = 0;
        if (!LookUpText(item.key, item.text, kTextSize)) continue;
        if (m_font) {
            FwVector2 extent;
            m_font->GetExtent(TextView(item.text), extent);
            item.textWidth = FwFloatToInt(extent.x);
        }
    }
    return true;
}

bool ButtonLegendRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    Graphics* g = Graphics::ms_pSingleton;
    const float sx = IsRelative() ? 1.0f : ScreenX(1), sy = IsRelative() ? 1.0f : ScreenY(1);
    const float iconStep = 18 * sx, gap = 15 * sx;
    int shown = 0, textWidths = 0;
    for (int i = 0; i < m_count; ++i)
        if (m_items[i].shown) ++shown, textWidths += m_items[i].textWidth;
    // One icon step per shown hint, a gap between neighbours, and all text widths. With sx = 1 and
    // three hints 40, 50 and 60 wide: 54 + 30 + 150 = 234, so a centred row starts 117 left of m_x
    // and a right-aligned one 234 left.
    const int rowWidth =
        int(float(int(iconStep * float(shown))) + gap * float(shown - 1)) + textWidths;
    float start;
    switch (m_align) {
        case 0:
            start = float(FwFloatToInt(m_x));
            break;
        case 1:
            start = float(FwFloatToInt(m_x - float(rowWidth) / 2));
            break;
        case 2:
            start = float(FwFloatToInt(m_x - float(rowWidth)));
            break;
        default:
            start = 0;
            break;
    }
    UiSystem::GadgetBase* gadget = GetGadget();
    for (int i = 0; i < m_count; ++i) {
        Item const& item = m_items[i];
        if (!item.shown) continue;
        // An item without an icon (unknown action or missing resource) ends the row.
        const char* icon = IconOf(item.action);
        UiResources::IResource* resource = icon && gadget ? gadget->FindResource(icon) : nullptr;
        Texture* texture = resource ? static_cast<Texture*>(resource->Get()) : nullptr;
        if (!texture) {
            if (!m_missingLogged) {
                FwBasePrintf("%s: hint %d has no icon; the row ends there\n", GetId(), i);
                m_missingLogged = true;
            }
            return false;
        }
        if (g) {
            g->SetTexture(&texture->GetMetaData());
            g->SetAlphaBlendState(true);
            g->DrawTexturedRectangle(FwPoint(start, m_y + 8 * sy, 0),
                                     FwPoint(start + 16 * sx, m_y - 8 * sy, 0), FwVector2(0, 0),
                                     FwVector2(1, 1), 0xFFFFFFFFu, false);
            g->SetAlphaBlendState(false);
        }
        const float textX = start + iconStep;
        if (m_font && item.text[0])
            m_font->PrintAt(FwFloatToInt(textX), FwFloatToInt(m_y - 8), 0xFFFFFFFFu,
                            TextView(item.text), FontDef::kLeft, FontDef::kTop, -1);
        start = float(FwFloatToInt(textX) + item.textWidth + 15);
    }
    return true;
}

// Places the row at a fraction of the context's rectangle: x 100, width 400 and m_relX 0.25 give
// m_x = 200.
void ButtonLegendRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    m_x = c->x + c->width * m_relX;
    m_y = c->y + c->height * m_relY;
}

// Dialog gadget: plugs made at parse time, buttons following show and hide, alerts forwarded.
#include "Frontend/DialogGadget.h"

#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "Frontend/FrontendManager.h"
#include "UiSystem/source/Renderer.h"

using namespace UiSystem;

// Parse sets the dialog up from its attributes: up to three text plugs, created with this gadget
// as the listener, and the ids of two buttons. The buttons are looked up by id at each show or
// hide, so they need not exist when the dialog is parsed. Alerts go straight on to the renderers.
// A plug may stay null after Parse, so the destructor tests each one before releasing it.
DialogGadget::~DialogGadget() {
    for (DataPlugHelper* plug : {m_headingPlug, m_bodyPlug, m_legendPlug})
        if (plug) ReleaseDataPlugHelper(plug);
}

// A missing attribute gives null silently, since the text is optional; a plug that can't be made
// also gives null, but is logged. Subscribe runs only on a plug that exists.
DataPlugHelper* DialogGadget::MakePlug(UiAttributeParser* parser, const char* attribute) {
    if (!parser->FindAttribute(attribute)) return nullptr;
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    UiManager* ui = manager ? manager->GetUiManager() : nullptr;
    DataPlugHelper* plug =
        ui ? ui->CreateDataPlug(UiPoolFinder::GetPool(), parser->GetAttributeValue(), nullptr, this)
           : nullptr;
    if (plug)
        plug->Subscribe();
    else
        FwBasePrintf("[DialogGadget] no socket '%s' for %s: that text stays blank\n",
                     parser->GetAttributeValue(), attribute);
    return plug;
}

// The length test leaves room for the terminator: 127 characters fit in the 128 bytes, 128 do not.
// A rejected id stays empty, which HandToButton takes as no button.
void DialogGadget::ReadId(UiAttributeParser* parser, const char* attribute, char* id) {
    if (!parser->FindAttribute(attribute)) return;
    const char* value = parser->GetAttributeValue();
    if (value && std::strlen(value) < kIdSize)
        std::strcpy(id, value);
    else
        FwBasePrintf("[DialogGadget] %s longer than %u characters ignored\n", attribute,
                     kIdSize - 1);
}

bool DialogGadget::Parse(UiAttributeParser* parser) {
    m_headingPlug = MakePlug(parser, "hdgplug");
    m_bodyPlug = MakePlug(parser, "bodyplug");
    m_legendPlug = MakePlug(parser, "legendplug");
    ReadId(parser, "idconfirm", m_confirmId);
    ReadId(parser, "idcancel", m_cancelId);
    return true;
}

void DialogGadget::HandToButton(const char* id, IGadget* source, EventType event) {
    if (!id[0]) return;
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    UiManager* ui = manager ? manager->GetUiManager() : nullptr;
    GadgetBase* button = ui ? ui->FindGadget(id) : nullptr;
    if (button)
        button->HandoffEvent(source, event);
    else
        FwBasePrintf("[DialogGadget] button '%s' not found\n", id);
}

bool DialogGadget::HandoffEvent(IGadget* source, EventType event) {
    // Other events, such as focus, do not reach the buttons from here.
    if (event == kShow || event == kHide) {
        HandToButton(m_confirmId, source, event);
        HandToButton(m_cancelId, source, event);
    }
    return GadgetBase::HandoffEvent(source, event);
}

void DialogGadget::OnAlert(const DataHeader* header, bool force) {
    for (unsigned i = 0; i < Renderers().Size(); ++i) Renderers()[i]->OnAlert(header, force);
}

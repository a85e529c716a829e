// Countdown, timeout, held hide; the track notice's texts and stretched life.
#include "Frontend/TimedLifeGadget.h"

#include <algorithm>

#include "Fp/FwBaseAssert.h"
#include "Frontend/FrontendManager.h"
#include "Frontend/PlugText.h"
#include "Frontend/RendererAnimations.h"

using namespace UiSystem;

bool TimedLifeGadget::Parse(UiAttributeParser* parser) {
    GadgetBase::Parse(parser);
    m_lifeTime = parser->FindAttribute("time") ? parser->GetAttributeValueFloat(0.0f) : 0.0f;
    return true;
}

bool TimedLifeGadget::Update() {
    if (!IsActive()) return false;
    m_remaining -= FrontendManager::FrameSeconds();
    if (m_remaining < 0.0f) HandoffEvent(this, kActionTimeout);
    return true;
}

bool TimedLifeGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kActivate) m_remaining = m_lifeTime;
    if (event == kPreHide && Find<IShowableAbility>() && RendererAnim::HoldHideForFadeOut(this))
        return true;
    return GadgetBase::HandoffEvent(source, event);
}

bool TrackNotifyGadget::PostParse() {
    m_majorData = FindDataPlug(HashedString("text_trackMajor"));
    m_minorData = FindDataPlug(HashedString("text_trackMinor"));
    if (!m_majorData || !m_minorData)
        FwBasePrintf("[TrackNotifyGadget] missing text_trackMajor/text_trackMinor plugs\n");
    m_baseLifeTime = m_lifeTime > 0.0f ? static_cast<unsigned>(m_lifeTime) : 0u;
    return true;
}

void TrackNotifyGadget::UpdateForNewPlaylistItem(const char* major, const char* minor) {
    m_lifeTime = static_cast<float>(m_baseLifeTime);
    if (major && major[0]) PlugText::Write(m_majorData, major);
    PlugText::Write(m_minorData, minor && minor[0] ? minor : " ");
    NotifyRenderers();
}

void TrackNotifyGadget::RendererLabelAnimScrollTime(float seconds) {
    m_lifeTime = std::max(m_lifeTime, seconds);
    if (IsActive()) m_remaining = m_lifeTime;
}

bool TrackNotifyGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kActivate) NotifyRenderers();
    return TimedLifeGadget::HandoffEvent(source, event);
}

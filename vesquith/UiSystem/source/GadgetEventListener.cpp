// The rule-driven listener: rules matched by event and source, handed on to targets.
#include "UiSystem/source/GadgetEventListener.h"

namespace UiSystem {

GadgetEventListener::~GadgetEventListener() {
    Release();
    m_rules.Free();
    m_subjects.Free();
}

void GadgetEventListener::Release() {
    for (unsigned i = m_rules.Size(); i-- > 0;) PoolFree(UiPoolFinder::s_pool, m_rules[i]);
    m_rules.Clear();
    m_subjects.Clear();
}

bool GadgetEventListener::OnEvent(IGadget* source, EventType event) {
    for (unsigned r = 0; r < m_rules.Size(); ++r) {
        EventListenerRule* rule = m_rules[r];
        if (rule->eventType != event || (rule->sourceMode != 1 && rule->source != source)) continue;
        if (rule->target) {
            rule->target->HandoffEvent(source, rule->action);
        } else {
            // Mode and list end are read afresh after each hand-off: a hand-off may change both.
            for (unsigned i = 0; i < m_subjects.Size(); ++i) {
                IGadget* subject = m_subjects[i];
                const int32_t mode = rule->targetMode;
                if (mode == kTargetAll || (mode == kTargetOthers && subject != source)) {
                    subject->HandoffEvent(source, rule->action);
                } else if (mode == kTargetSource && subject == source) {
                    subject->HandoffEvent(source, rule->action);
                    break;
                }
            }
        }
        if (rule->consume) return true;
    }
    return false;
}

}  // namespace UiSystem

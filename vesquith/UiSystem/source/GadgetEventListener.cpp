// The rule-driven listener: rules matched by event and source, handed on to targets.
#include "UiSystem/source/GadgetEventListener.h"

#include <functional>

namespace UiSystem {

GadgetEventListener::~GadgetEventListener() {
    Release();
    m_rules.Free();
    m_subjects.Free();
    m_ruleBlocks.Free();
}

void GadgetEventListener::Release() {
    for (unsigned i = m_rules.Size(); i-- > 0;)
        if (!InRuleBlock(m_rules[i])) PoolFree(UiPoolFinder::s_pool, m_rules[i]);
    for (unsigned i = m_ruleBlocks.Size(); i-- > 0;)
        PoolFree(UiPoolFinder::s_pool, m_ruleBlocks[i]);
    m_rules.Clear();
    m_subjects.Clear();
    m_ruleBlocks.Clear();
    m_ruleBlockUsed = 0;
}

EventListenerRule* GadgetEventListener::NewRule() {
    const unsigned blocks = m_ruleBlocks.Size();
    if (blocks == 0 || m_ruleBlockUsed == RuleBlockCapacity(blocks - 1)) {
        const unsigned capacity = RuleBlockCapacity(blocks);
        auto* block = static_cast<EventListenerRule*>(
            PoolAllocate(UiPoolFinder::s_pool, unsigned(capacity * sizeof(EventListenerRule))));
        if (!block) return nullptr;
        if (!m_ruleBlocks.PushBack(block)) {
            PoolFree(UiPoolFinder::s_pool, block);
            return nullptr;
        }
        m_ruleBlockUsed = 0;
    }
    return new (m_ruleBlocks[m_ruleBlocks.Size() - 1] + m_ruleBlockUsed++) EventListenerRule();
}

bool GadgetEventListener::InRuleBlock(const EventListenerRule* rule) const {
    for (unsigned i = 0; i < m_ruleBlocks.Size(); ++i) {
        const EventListenerRule* block = m_ruleBlocks[i];
        if (std::less_equal<>()(block, rule) && std::less<>()(rule, block + RuleBlockCapacity(i)))
            return true;
    }
    return false;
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

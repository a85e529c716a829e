// Event listeners: the interface gadgets offer their events to, and the rule-driven listener
// the UI description builds.
#pragma once

#include "UiSystem/source/Gadget.h"

namespace UiSystem {

class IGadgetEventListener {
public:
    virtual ~IGadgetEventListener() = default;
    virtual void AddSubject(IGadget* subject) = 0;
    virtual bool OnEvent(IGadget* source, EventType event) = 0;
    virtual void Release() = 0;
};

enum RuleTargetMode : int32_t {
    kTargetNamed = 0,
    kTargetAll = 1,
    kTargetOthers = 2,
    kTargetSource = 3,
};

struct EventListenerRule {
    EventType eventType = kShow;
    int32_t sourceMode = 1;  // 1: any source, 0: only `source`
    IGadget* source = nullptr;
    int32_t targetMode = kTargetNamed;
    IGadget* target = nullptr;
    EventType action = kShow;
    bool consume = false;
};

class GadgetEventListener : public IGadgetEventListener {
public:
    GadgetEventListener() = default;
    explicit GadgetEventListener(bool managed) : m_managed(managed) {}
    ~GadgetEventListener() override;
    void AddSubject(IGadget* subject) override { m_subjects.PushBack(subject); }
    bool OnEvent(IGadget* source, EventType event) override;
    void Release() override;
    virtual void RemoveSubject(IGadget* subject) { m_subjects.EraseFirst(subject); }
    virtual bool IsSubject(IGadget* subject) { return m_subjects.IndexOf(subject) >= 0; }
    virtual bool IsManaged() const { return m_managed; }
    void AddRule(EventListenerRule* rule) { m_rules.PushBack(rule); }
    unsigned GetRuleCount() const { return m_rules.Size(); }
    // A fresh rule in blocks of rules the listener keeps, for a rule about to be added (null when
    // the pool is exhausted); such a rule goes with the listener's rules and is not freed alone.
    EventListenerRule* NewRule();

private:
    // Block i holds 4 << i rules.
    static unsigned RuleBlockCapacity(unsigned i) { return 4u << i; }
    bool InRuleBlock(const EventListenerRule* rule) const;

    Vector<EventListenerRule*> m_rules;
    Vector<IGadget*> m_subjects;
    Vector<EventListenerRule*> m_ruleBlocks;
    unsigned m_ruleBlockUsed = 0;  // rules handed out from the last block
    bool m_managed = false;
};

}  // namespace UiSystem

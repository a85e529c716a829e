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

private:
    Vector<EventListenerRule*> m_rules;
    Vector<IGadget*> m_subjects;
    bool m_managed = false;
};

}  // namespace UiSystem

// Abilities: the show, activate, focus, select, group, resource and data behaviour of a gadget,
// with the toolkit's own run-time type records.
#pragma once

#include "UiSystem/source/Gadget.h"
#include "UiSystem/source/UiDataSource.h"

namespace UiSystem {

struct RuntimeType {
    const char* name;
    const RuntimeType* parent;
};

class IGadgetAbility {
public:
    explicit IGadgetAbility(GadgetBase* owner) : m_owner(owner) {}
    virtual ~IGadgetAbility() = default;
    virtual const RuntimeType* GetType() const = 0;
    GadgetBase* GetOwner() const { return m_owner; }
    static const RuntimeType ms_Type;

protected:
    GadgetBase* m_owner;
};

#define UI_ABILITY_TYPE()                         \
    const RuntimeType* GetType() const override { \
        return &ms_Type;                          \
    }                                             \
    static const RuntimeType ms_Type

class IShowableAbility : public IGadgetAbility {
public:
    using IGadgetAbility::IGadgetAbility;
    UI_ABILITY_TYPE();
    virtual void Show();
    virtual void Hide() { *m_owner->GetState() &= ~kStateVisible; }
    virtual bool IsVisible() const { return (*m_owner->GetState() & kStateVisible) != 0; }
};

class IActivatableAbility : public IGadgetAbility {
public:
    using IGadgetAbility::IGadgetAbility;
    UI_ABILITY_TYPE();
    virtual void Activate(bool quiet);
    virtual void Deactivate() { *m_owner->GetState() &= ~kStateActive; }
    virtual bool IsActive() const { return (*m_owner->GetState() & kStateActive) != 0; }
};

class IFocusableAbility : public IGadgetAbility {
public:
    using IGadgetAbility::IGadgetAbility;
    UI_ABILITY_TYPE();
    virtual void Focus();
    virtual void Blur() { *m_owner->GetState() &= ~kStateFocused; }
    virtual bool IsFocused() const { return (*m_owner->GetState() & kStateFocused) != 0; }
};

class ISelectableAbility : public IGadgetAbility {
public:
    using IGadgetAbility::IGadgetAbility;
    UI_ABILITY_TYPE();
    virtual void Select() { *m_owner->GetState() |= kStateSelected; }
    virtual void Deselect() { *m_owner->GetState() &= ~kStateSelected; }
    virtual bool IsSelected() const { return (*m_owner->GetState() & kStateSelected) != 0; }
};

class IGroupAbility : public IGadgetAbility {
public:
    using iterator = unsigned;
    using IGadgetAbility::IGadgetAbility;
    UI_ABILITY_TYPE();
    virtual void Add(IGadget* child);
    virtual void Remove(IGadget*) {}
    virtual int IsChild(IGadget* child) const { return m_children.IndexOf(child); }
    virtual IGadget* GroupBegin(iterator& it) {
        it = 0;
        return GroupNext(it);
    }
    virtual IGadget* GroupNext(iterator& it) {
        return it < m_children.Size() ? m_children[it++] : nullptr;
    }
    virtual void SetFocusedItemIdx(unsigned index);
    unsigned GetFocusedItemIdx() const { return m_focusedIdx; }
    unsigned GetChildCount() const { return m_children.Size(); }
    IGadget* GetChild(unsigned i) const { return i < m_children.Size() ? m_children[i] : nullptr; }

private:
    Vector<IGadget*> m_children;
    unsigned m_focusedIdx = 0;
};

struct TaggedResource {
    uint32_t key;
    UiResources::IResource* resource;
};

class IResourceAbility : public IGadgetAbility {
public:
    using IGadgetAbility::IGadgetAbility;
    ~IResourceAbility() override;
    UI_ABILITY_TYPE();
    virtual void Setup(const UiResources::IFactory* factory);
    virtual void Add(TaggedResource* record);
    virtual UiResources::IResource* GetResource(const char* id) const;
    virtual TaggedResource* ResourceFirst() {
        m_cursor = 0;
        return ResourceNext();
    }
    virtual TaggedResource* ResourceNext() {
        return m_cursor < m_resources.Size() ? m_resources[m_cursor++] : nullptr;
    }
    UiResources::IManager* GetManager() const { return m_manager; }
    bool IsSetUp() const { return m_factory != nullptr; }

private:
    const UiResources::IFactory* m_factory = nullptr;
    UiResources::IManager* m_manager = nullptr;
    Vector<TaggedResource*> m_resources;
    unsigned m_cursor = 0;
};

class IDataAbility : public IGadgetAbility, public UiData::IDataSource {
public:
    using IGadgetAbility::IGadgetAbility;
    UI_ABILITY_TYPE();
    void SetMode(HashedString mode) override;
    int GetNumRows() override { return m_source ? m_source->GetNumRows() : 0; }
    void* GetRowDataVoid(int row) override {
        return m_source ? m_source->GetRowDataVoid(row) : nullptr;
    }
    void* GetNullRowVoid() override { return m_source ? m_source->GetNullRowVoid() : nullptr; }
    void Bind(UiData::IDataSource* source) { m_source = source; }
    UiData::IDataSource* GetSource() const { return m_source; }
    uint32_t GetMode() const { return m_mode; }

private:
    UiData::IDataSource* m_source = nullptr;
    uint32_t m_mode = 0xFFFFFFFFu;
};

#undef UI_ABILITY_TYPE

}  // namespace UiSystem

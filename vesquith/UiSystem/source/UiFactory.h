// The gadget factory: builders registered by type name, gadget creation and the recursive drop.
#pragma once

#include "UiSystem/source/Gadget.h"

namespace UiSystem {

class UiParser;

class IGadgetBuilder {
public:
    virtual ~IGadgetBuilder() = default;
    virtual GadgetBase* Build(Memory::MemoryPoolID pool, UiAttributeParser* parser) = 0;
    virtual void Destroy(Memory::MemoryPoolID pool, GadgetBase* gadget) = 0;
};

// Destroys a gadget's abilities last first, then the gadget, all to `pool`.
void DestroyGadgetAndAbilities(Memory::MemoryPoolID pool, GadgetBase* gadget);

// A builder of gadget class G with the abilities As, added in that order.
template <class G, class... As>
class AbilityGadgetBuilder : public IGadgetBuilder {
public:
    GadgetBase* Build(Memory::MemoryPoolID pool, UiAttributeParser*) override {
        G* gadget = PoolNew<G>(pool);
        if (!gadget) return nullptr;
        gadget->Abilities().Reserve(sizeof...(As));
        (AddOne<As>(pool, gadget), ...);
        return gadget;
    }
    void Destroy(Memory::MemoryPoolID pool, GadgetBase* gadget) override {
        DestroyGadgetAndAbilities(pool, gadget);
    }

private:
    template <class A>
    static void AddOne(Memory::MemoryPoolID pool, G* gadget) {
        if (A* ability = PoolNew<A>(pool, gadget)) gadget->AddAbility(ability);
    }
};

class UiFactory {
public:
    struct Entry {
        const char* typeName;
        IGadgetBuilder* builder;
    };

    int Initialise(Memory::MemoryPoolID pool, const UiParser* parser);
    void RegisterGadgetBuilder(const char* typeName, IGadgetBuilder* builder);
    Entry GetBuilderFromGadgetType(const char* type) const;
    GadgetBase* CreateGadget(const char* id, const char* type);
    void DropGadget(GadgetBase* gadget, const char* type);
    void Shutdown();
    // Forgets the table without freeing (after the pool itself was reset).
    void Forget() { m_builders.Forget(); }

private:
    Memory::MemoryPoolID m_pool;
    const UiParser* m_parser = nullptr;
    Vector<Entry> m_builders;
};

}  // namespace UiSystem

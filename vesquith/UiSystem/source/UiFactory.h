// The gadget factory: builders registered by type name, gadget creation and the recursive drop.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "UiSystem/source/Gadget.h"

namespace UiSystem {

class UiParser;

class IGadgetBuilder {
public:
    virtual ~IGadgetBuilder() = default;
    virtual GadgetBase* Build(Memory::MemoryPoolID pool, UiAttributeParser* parser) = 0;
    virtual void Destroy(Memory::MemoryPoolID pool, GadgetBase* gadget) = 0;
};

// Destroys a gadget's abilities last first, then the gadget, and returns its block to `pool`:
// abilities that lie in [block, block + blockSize) live in the gadget's block, any other one has
// a block of its own.
void DestroyGadgetAndAbilities(Memory::MemoryPoolID pool, GadgetBase* gadget, void* block,
                               size_t blockSize);

// A builder of gadget class G with the abilities As, added in that order. The gadget, its
// abilities, its list of them and room for its first listener and renderer are built in one
// block, the gadget first.
template <class G, class... As>
class AbilityGadgetBuilder : public IGadgetBuilder {
public:
    GadgetBase* Build(Memory::MemoryPoolID pool, UiAttributeParser*) override {
        void* block = PoolAllocate(pool, unsigned(kLayout.back()));
        if (!block) return nullptr;
        G* gadget = new (block) G();
        char* bytes = static_cast<char*>(block);
        gadget->Abilities().UseStorage(reinterpret_cast<IGadgetAbility**>(bytes + kLayout[kCount]),
                                       kCount);
        gadget->UseListStorage(
            reinterpret_cast<IGadgetEventListener**>(bytes + kLayout[kCount + 1]),
            reinterpret_cast<IGadgetRenderer**>(bytes + kLayout[kCount + 2]));
        AddAbilities(bytes, gadget, std::index_sequence_for<As...>());
        return gadget;
    }
    void Destroy(Memory::MemoryPoolID pool, GadgetBase* gadget) override {
        DestroyGadgetAndAbilities(pool, gadget, static_cast<G*>(gadget), kLayout.back());
    }

private:
    static constexpr size_t kCount = sizeof...(As);
    // The offset of each ability in the block, then of the ability list, of the listener and of
    // the renderer slots, then the block's size.
    static constexpr std::array<size_t, kCount + 4> Layout() {
        constexpr std::array<size_t, kCount + 3> sizes{sizeof(As)..., kCount * sizeof(void*),
                                                       sizeof(void*), sizeof(void*)};
        constexpr std::array<size_t, kCount + 3> alignments{alignof(As)..., alignof(void*),
                                                            alignof(void*), alignof(void*)};
        std::array<size_t, kCount + 4> layout{};
        size_t end = sizeof(G);
        for (size_t i = 0; i < sizes.size(); ++i) {
            end = (end + alignments[i] - 1) / alignments[i] * alignments[i];
            layout[i] = end;
            end += sizes[i];
        }
        layout[sizes.size()] = end;
        return layout;
    }
    static constexpr std::array<size_t, kCount + 4> kLayout = Layout();

    template <size_t... I>
    static void AddAbilities(char* block, G* gadget, std::index_sequence<I...>) {
        (AddOne<As>(block + kLayout[I], gadget), ...);
    }
    template <class A>
    static void AddOne(char* at, G* gadget) {
        A* ability = new (at) A(gadget);
        if (!gadget->Abilities().PushBack(ability)) ability->~A();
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

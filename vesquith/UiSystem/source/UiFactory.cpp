// The gadget factory's builder table, creation and recursive drop.
#include "UiSystem/source/UiFactory.h"

#include <cstring>

#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/UiParser.h"

namespace UiSystem {

void DestroyGadgetAndAbilities(Memory::MemoryPoolID pool, GadgetBase* gadget, void* block,
                               size_t blockSize) {
    const auto begin = reinterpret_cast<uintptr_t>(block);
    Vector<IGadgetAbility*>& abilities = gadget->Abilities();
    for (unsigned i = abilities.Size(); i-- > 0;) {
        IGadgetAbility* ability = abilities[i];
        if (reinterpret_cast<uintptr_t>(ability) - begin < blockSize)
            ability->~IGadgetAbility();
        else
            PoolDelete(pool, ability);
    }
    abilities.Free();
    gadget->~GadgetBase();
    PoolFree(pool, block);
}

int UiFactory::Initialise(Memory::MemoryPoolID pool, const UiParser* parser) {
    m_pool = pool;
    m_parser = parser;
    m_builders.Free();
    RegisterGadgetBuilder("group", PoolNew<GroupGadgetBuilder>(pool));
    RegisterGadgetBuilder("view", PoolNew<ViewGadgetBuilder>(pool));
    RegisterGadgetBuilder("multistate", PoolNew<MultistateValueGadgetBuilder>(pool));
    RegisterGadgetBuilder("button", PoolNew<ButtonGadgetBuilder>(pool));
    RegisterGadgetBuilder("data", PoolNew<DataboundGadgetBuilder>(pool));
    RegisterGadgetBuilder("deco", PoolNew<DecorativeGadgetBuilder>(pool));
    return 0;
}

void UiFactory::RegisterGadgetBuilder(const char* typeName, IGadgetBuilder* builder) {
    if (!builder || !typeName) return;
    if (!m_builders.PushBack(Entry{typeName, builder})) PoolDelete(m_pool, builder);
}

UiFactory::Entry UiFactory::GetBuilderFromGadgetType(const char* type) const {
    if (type)
        for (const Entry& entry : m_builders)
            if (entry.typeName[0] == type[0] && std::strcmp(entry.typeName, type) == 0)
                return entry;
    return Entry{nullptr, nullptr};
}

GadgetBase* UiFactory::CreateGadget(const char*, const char* type) {
    IGadgetBuilder* builder = GetBuilderFromGadgetType(type).builder;
    return builder ? builder->Build(m_pool, const_cast<UiParser*>(m_parser)) : nullptr;
}

void UiFactory::DropGadget(GadgetBase* gadget, const char* type) {
    IGadgetBuilder* builder = GetBuilderFromGadgetType(type).builder;
    if (!gadget || !builder) return;
    if (auto* group = gadget->Find<IGroupAbility>()) {
        for (unsigned i = 0; i < group->GetChildCount(); ++i) {
            auto* child = static_cast<GadgetBase*>(group->GetChild(i));
            DropGadget(child,
                       m_parser ? m_parser->GetGadgetTable().FindGadgetType(child) : nullptr);
        }
    }
    builder->Destroy(m_pool, gadget);
}

void UiFactory::Shutdown() {
    for (unsigned i = m_builders.Size(); i-- > 0;) PoolDelete(m_pool, m_builders[i].builder);
    m_builders.Free();
}

}  // namespace UiSystem

// The detail screen's chapters and extras menus: the selected comic's list element in rows;
// primary makes the next launch start at the chosen entry.
#pragma once

#include "Frontend/FrontendManager.h"
#include "Frontend/ListMenuGadget.h"

class MetadataMenuGadget : public ListMenuGadget {
public:
    explicit MetadataMenuGadget(MetadataInfo::Element element) : m_element(element) {}
    bool PostParse() override;
    bool Update() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void Refresh() override;
    int GetNumItems() const override;

private:
    // The entry at a row of the list element; null past its end.
    const MetadataInfo::IterableElement* Entry(int row) const;

    const MetadataInfo::Element m_element;
    const MetadataInfo* m_metadata = nullptr;
    UiSystem::DataPlug<int>* m_selectorPlug = nullptr;
    int m_shownItem = -1;
};

class ChaptersMenuGadget : public MetadataMenuGadget {
public:
    static constexpr MetadataInfo::Element kElement = MetadataInfo::kElementChapter;
    ChaptersMenuGadget() : MetadataMenuGadget(kElement) {}
};

class ExtrasMenuGadget : public MetadataMenuGadget {
public:
    static constexpr MetadataInfo::Element kElement = MetadataInfo::kElementExtra;
    ExtrasMenuGadget() : MetadataMenuGadget(kElement) {}
};

using ChaptersMenuGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<ChaptersMenuGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IGroupAbility>;
using ExtrasMenuGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<ExtrasMenuGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IGroupAbility>;

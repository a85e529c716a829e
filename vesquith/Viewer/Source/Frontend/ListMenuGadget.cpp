// List menu navigation and window, list item sounds and breadcrumbs.
#include "Frontend/ListMenuGadget.h"

#include <algorithm>
#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/FrontendManager.h"

using namespace UiSystem;

// Shows a window of rows onto a longer list. The chosen item's index lives in an int plug and the
// window's start in m_firstVisibleItem; navigation keeps the focused row equal to the difference
// of the two. Parse stores the plug's socket name and PostParse binds it, so parsing has to come
// first. A navigation event writes the plug, then either moves the window and calls Refresh or
// lets the group handle the step. Row gadgets add sounds and breadcrumbs to their own input.
bool ListMenuGadget::Parse(UiAttributeParser* parser) {
    GroupGadget::Parse(parser);
    if (parser->FindAttribute("indexplug")) {
        const char* name = parser->GetAttributeValue();
        // A longer name would be cut to another socket's name: refuse it.
        if (name && std::strlen(name) < kPlugNameSize)
            std::strcpy(m_indexPlugName, name);
        else
            FwBasePrintf("[ListMenuGadget] indexplug name too long: menu stays inert\n");
    }
    return true;
}

// With an empty name or no matching plug the pointer ends up null; SetPlugs then does nothing and
// HandoffEvent consumes navigation without moving.
void ListMenuGadget::BindIndexPlug() {
    m_indexPlug = nullptr;
    if (!m_indexPlugName[0]) return;
    if (DataPlugHelper* helper = FindDataPlug(HashedString(m_indexPlugName)))
        m_indexPlug = helper->GetPlug<int>();
}

bool ListMenuGadget::PostParse() {
    BindIndexPlug();
    return true;
}

int ListMenuGadget::GetRowCount() const {
    IGroupAbility* group = Group();
    return group ? static_cast<int>(group->GetChildCount()) : 0;
}

void ListMenuGadget::SetPlugs(int index) {
    if (!m_indexPlug) return;
    m_indexPlug->SetValue(index);
    m_indexPlug->Commit();
}

void ListMenuGadget::Reset(bool refresh) {
    SetPlugs(0);
    m_firstVisibleItem = 0;
    SetFocusedItemIdx(0);
    if (refresh) Refresh();
}

bool ListMenuGadget::Update() {
    // A visible menu starts over at item 0 when the focused row number is not below the item
    // count: with 2 items and focus on row 3, 2 <= 3 holds.
    if (Find<IShowableAbility>() && IsVisible() &&
        GetNumItems() <= static_cast<int>(GetFocusedItemIdx()))
        Reset(true);
    return true;
}

bool ListMenuGadget::HandoffEvent(IGadget* source, EventType event) {
    const bool up = event == kActionNavigateUp || event == kActionNavigateLeft;
    const bool down = event == kActionNavigateDown || event == kActionNavigateRight;
    if (!up && !down) return GroupGadget::HandoffEvent(source ? source : this, event);
    const int n = GetNumItems(), r = GetRowCount();
    if (n < 2 || !m_indexPlug) return true;
    const int i = m_indexPlug->GetValue(), f = static_cast<int>(GetFocusedItemIdx());
    if (up) {
        if (i - 1 < 0) {
            const int w = std::min(n, r);
            SetPlugs(n - 1);
            // Wrapping upwards shows the last full window: 10 items on 4 rows give first item 6
            // and focus on row 3, while 3 items on 4 rows give first item 0 and row 2.
            m_firstVisibleItem = n - w;
            Refresh();
            SetFocusedItemIdx(static_cast<unsigned>(std::max(w - 1, 0)));
            return true;
        }
        SetPlugs(i - 1);
        // On the top row the window moves instead of the focus, so the event ends here and is not
        // passed to the group.
        if (f == 0 && m_firstVisibleItem > 0) {
            --m_firstVisibleItem;
            Refresh();
            return true;
        }
        return GroupGadget::HandoffEvent(source ? source : this, event);
    }
    if (i + 1 < n) {
        SetPlugs(i + 1);
        // On the bottom row the window moves: with 4 rows, going from item 3 to item 4 takes the
        // first item from 0 to 1 and leaves the focus on row 3.
        if (f == r - 1) {
            ++m_firstVisibleItem;
            Refresh();
            return true;
        }
        return GroupGadget::HandoffEvent(source ? source : this, event);
    }
    SetPlugs(0);
    m_firstVisibleItem = 0;
    Refresh();
    SetFocusedItemIdx(0);
    return true;
}

void ListItemGadget::HandleInput(InputActions& actions) {
    for (unsigned i = 0; i < actions.Size(); ++i) {
        const Action code = actions[i]->action;
        if (code == kActionCodeNavigateUp || code == kActionCodeNavigateDown) {
            FrontendManager::PlaySound("UpDown_Scroll");
        } else if (code == 0) {
            FrontendManager::PlaySound("Accept");
            DataPlugHelper* crumb = FindDataPlug(HashedString("breadcrumb"));
            DataPlug<String>* text = crumb ? crumb->GetPlug<String>() : nullptr;
            if (text) {
                DataPlug<String>* entry = text;
                if (HasId("crit_label1"))
                    if (DataPlugHelper* all = FindDataPlug(HashedString("crit1")))
                        if (DataPlug<String>* allText = all->GetPlug<String>()) entry = allText;
                const char* chars = entry->GetValue().Begin();
                if (FrontendManager* manager = FrontendManager::ms_pSingleton)
                    manager->GetBreadcrumbStack().Push(chars ? chars : "");
                // The shown crumb is the one pushed (the "all" row's is the text of "crit1").
                if (entry != text) text->SetValue(entry->GetValue());
                text->Commit();
            }
        } else if (code == 7) {
            GadgetBase* parent = GetParent();
            FrontendManager::PlaySound(parent && parent->HasId("menu1") ? "Error" : "Back");
        }
    }
    // The base class still gets the whole batch; the loop above only adds sounds and breadcrumbs.
    GadgetBase::HandleInput(actions);
}

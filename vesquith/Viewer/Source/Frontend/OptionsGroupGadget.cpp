// Options group: rows from the option set, value changes, the two-group walk, saving on leave,
// the language change and the rebuild-database confirmation.
#include "Frontend/OptionsGroupGadget.h"

#include <cstdio>
#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/LocaleFormat.h"
#include "UiSystem/source/Renderer.h"

using namespace UiSystem;

namespace {

// Runs the settings with two groups of the same class that take turns: going forward or back gives
// the sibling its set number and then the focus. HandleInput changes values and follows an
// option's forward and back codes; HandoffEvent resets or keeps the position on focus, and on blur
// deals with a language change or a save. Refresh fills the rows, guarded by m_lastRefreshedFirst,
// where -1 forces a new pass. It needs the row arrays from PostParse, while the walk between
// groups and the rebuild dialog need Setup.
constexpr int kLanguageSet = 5;
constexpr int kAutosaveSet = 4;

}  // namespace

void OptionRebuildListener::Init(UiManager* manager, UiContext* context, ConfirmCallback callback,
                                 uintptr_t value) {
    m_confirmCallback = callback;
    m_callbackValue = value;
    CancelContextListener::Init("dialogOptionRebuildDb", manager, context, kActionCancel);
    if (GetGadget()) AddEventRule(kActionPrimary);
}

bool OptionRebuildListener::OnEvent(IGadget* source, EventType event) {
    if (event != kActionPrimary) return CancelContextListener::OnEvent(source, event);
    // Both option groups listen to the one dialog, each with a context of its own: only the
    // group whose context is up answers, so that this context closes.
    if (!IsOwnContextStacked()) return false;
    CancelOwnContext();
    if (m_confirmCallback) m_confirmCallback(m_callbackValue);
    return true;
}

OptionsGroupGadget::~OptionsGroupGadget() {
    for (int k = 0; k < m_rowLabelPlugCount; ++k)
        if (m_rowLabelPlugs[k]) ReleaseDataPlugHelper(m_rowLabelPlugs[k]);
    if (m_versionPlug) ReleaseDataPlugHelper(m_versionPlug);
    PoolFree(UiPoolFinder::GetPool(), m_rowLabelPlugs);
    PoolFree(UiPoolFinder::GetPool(), m_rowKinds);
    if (m_uiManager && m_rebuildContext) m_uiManager->DropContext(m_rebuildContext);
}

// The manager given to Setup comes first; the front-end manager's stands in until then, so
// PostParse can make its plugs before Setup has run.
UiManager* OptionsGroupGadget::Ui() const {
    if (m_uiManager) return m_uiManager;
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    return manager ? manager->GetUiManager() : nullptr;
}

bool OptionsGroupGadget::Parse(UiAttributeParser* parser) {
    ListMenuGadget::Parse(parser);
    if (parser->FindAttribute("idprefix")) {
        const char* prefix = parser->GetAttributeValue();
        // Strictly shorter, to leave room for the terminator. A refused prefix leaves m_idPrefix
        // as it was, and with an empty one PostParse makes no row arrays.
        if (prefix && std::strlen(prefix) < kPrefixSize)
            std::strcpy(m_idPrefix, prefix);
        else
            FwBasePrintf("[OptionsGroupGadget] idprefix too long: rows stay unnamed\n");
    }
    return true;
}

bool OptionsGroupGadget::PostParse() {
    const int rows = GetRowCount();
    UiManager* ui = Ui();
    if (rows > 0 && m_idPrefix[0] && ui) {
        m_rowLabelPlugs = static_cast<DataPlugHelper**>(
            PoolAllocate(UiPoolFinder::GetPool(), sizeof(DataPlugHelper*) * rows));
        // Two flags per row: index 2k says that the row shows a combo, 2k + 1 a slider. For k = 3
        // these are 6 and 7.
        m_rowKinds =
            static_cast<bool*>(PoolAllocate(UiPoolFinder::GetPool(), sizeof(bool) * 2 * rows));
        if (m_rowLabelPlugs && m_rowKinds) {
            m_rowLabelPlugCount = rows;
            std::memset(m_rowKinds, 0, sizeof(bool) * 2 * rows);
            for (int k = 0; k < rows; ++k) {
                char name[64];
                std::snprintf(name, sizeof name, "text%sopt%d", m_idPrefix, k + 1);
                m_rowLabelPlugs[k] =
                    ui->CreateDataPlug(UiPoolFinder::GetPool(), name, nullptr, nullptr);
            }
        }
    }
    if (ui)
        m_versionPlug =
            ui->CreateDataPlug(UiPoolFinder::GetPool(), "textoptsver", nullptr, nullptr);
    return ListMenuGadget::PostParse();
}

void OptionsGroupGadget::Setup(FrontendViewer* viewer, UiManager* manager,
                               OptionsGroupGadget* sibling) {
    m_viewer = viewer;
    m_uiManager = manager;
    if (manager && !m_rebuildContext) {
        m_rebuildContext = manager->CreateContext("dialogOptionRebuildDb", nullptr);
        m_rebuildListener.Init(manager, m_rebuildContext, &OnConfirmForceRebuildDb,
                               reinterpret_cast<uintptr_t>(this));
    }
    m_sibling = sibling;
}

void OptionsGroupGadget::SetOptionsSource(OptionsSource* options) {
    m_options = options;
    Reset(true);
}

int OptionsGroupGadget::GetNumItems() const {
    return m_options ? m_options->GetNumOptions(m_currentSet) : 0;
}

FrontendOption* OptionsGroupGadget::GetOption(int row, bool& focused) {
    focused = false;
    // The row is relative to the scroll position: with first visible item 4, row 2 means item 6,
    // which exists if the set has at least 7 options.
    const int item = GetFirstVisibleItem() + row;
    if (!m_options || row < 0 || row >= GetRowCount() || item >= GetNumItems()) return nullptr;
    focused = item == GetIndex();
    return m_options->GetOptionAt(m_currentSet, item);
}

bool OptionsGroupGadget::GetOptionRow(int row, OptionRowView& view, bool& focused) const {
    FrontendOption* option = const_cast<OptionsGroupGadget*>(this)->GetOption(row, focused);
    if (!option) return false;
    // Cleared so that a reused view keeps no range or text of another kind of option: only sliders
    // fill the range and only combos the text.
    view = OptionRowView();
    view.kind = option->GetKind();
    view.canDecrement = option->CanDecrement();
    view.canIncrement = option->CanIncrement();
    option->GetValue(view.current);
    if (view.kind == FrontendOption::kSlider) option->GetRange(view.minimum, view.maximum);
    if (view.kind == FrontendOption::kCombo) option->GetCurrentText(view.text, sizeof view.text);
    return true;
}

FrontendOption* OptionsGroupGadget::CurrentOption() {
    if (!m_options || GetIndex() < 0 || GetIndex() >= GetNumItems()) return nullptr;
    return m_options->GetOptionAt(m_currentSet, GetIndex());
}

FrontendOption* OptionsGroupGadget::FindOption(int set, const char* tag) const {
    return m_options ? m_options->GetOption(set, tag) : nullptr;
}

void OptionsGroupGadget::WriteText(DataPlugHelper* plug, const char* text) const {
    DataPlug<String>* strings = plug ? plug->GetPlug<String>() : nullptr;
    if (!strings) return;
    const char* current = strings->GetValue().Begin();
    // Unchanged text is not committed again; Update writes the version text on its visible passes
    // and would otherwise commit it each time.
    if (current && std::strcmp(current, text) == 0) return;
    strings->SetValue(String(text, static_cast<unsigned>(std::strlen(text)) + 1));
    strings->Commit();
}

void OptionsGroupGadget::WriteSocket(const char* socket, const char* text) const {
    UiManager* ui = Ui();
    DataPlugHelper* plug =
        ui ? ui->CreateDataPlug(UiPoolFinder::GetPool(), socket, nullptr, nullptr) : nullptr;
    if (!plug) return;
    WriteText(plug, text);
    ReleaseDataPlugHelper(plug);
}

void OptionsGroupGadget::ShowOrHide(const char* id, bool show) {
    UiManager* ui = Ui();
    if (GadgetBase* gadget = ui ? ui->FindGadget(id) : nullptr)
        gadget->HandoffEvent(this, show ? kShow : kHide);
}

bool OptionsGroupGadget::Update() {
    if (!IsVisible()) return false;
    ShowOrHide("optsviewcpyrt", m_currentSet == 7);
    ShowOrHide("optsviewctrls", m_currentSet == 2);
    if (m_versionPlug) {
        char format[128] = "Version %s", text[128];
        if (FrontendManager* manager = FrontendManager::ms_pSingleton)
            manager->LookupText("main_version", format, sizeof format);
        FormatLocaleText(text, sizeof text, format, "%s", kVersion);
        WriteText(m_versionPlug, text);
    }
    return true;
}

void OptionsGroupGadget::Refresh() {
    // Rows are refilled only when the first visible item differs from the one remembered. A new
    // set at the same scroll position therefore needs m_lastRefreshedFirst set to -1 to be shown.
    // Without the arrays from PostParse nothing is done.
    if (GetFirstVisibleItem() == m_lastRefreshedFirst || !m_rowKinds) return;
    m_lastRefreshedFirst = GetFirstVisibleItem();
    IGroupAbility* group = Group();
    const int rows = GetRowCount(), count = GetNumItems();
    for (int k = 0; k < rows; ++k) {
        GadgetBase* row = static_cast<GadgetBase*>(group->GetChild(static_cast<unsigned>(k)));
        const int item = GetFirstVisibleItem() + k;
        FrontendOption* option =
            m_options && item < count ? m_options->GetOptionAt(m_currentSet, item) : nullptr;
        // Both flags start false, so a row without an option hides both of its value gadgets in
        // the second loop.
        m_rowKinds[k * 2] = m_rowKinds[k * 2 + 1] = false;
        if (option) {
            WriteText(k < m_rowLabelPlugCount ? m_rowLabelPlugs[k] : nullptr, option->GetTag());
            if (row) row->HandoffEvent(this, kShow);
            m_rowKinds[k * 2] = option->GetKind() == FrontendOption::kCombo;
            m_rowKinds[k * 2 + 1] = option->GetKind() == FrontendOption::kSlider;
        } else if (row) {
            row->HandoffEvent(this, kHide);
        }
    }
    UiManager* ui = Ui();
    for (int k = 0; k < rows && ui; ++k) {
        const int item = GetFirstVisibleItem() + k;
        FrontendOption* option =
            m_options && item < count ? m_options->GetOptionAt(m_currentSet, item) : nullptr;
        for (int which = 0; which < 2; ++which) {
            char id[64];
            // With a prefix of "a", k = 1 looks for "aopt2combo" and then "aopt2slider"; a missing
            // gadget, or one of another type, is skipped.
            std::snprintf(id, sizeof id, "%sopt%d%s", m_idPrefix, k + 1,
                          which ? "slider" : "combo");
            auto* value = dynamic_cast<OptionValueGadget*>(ui->FindGadget(id));
            if (!value) continue;
            const bool shown = m_rowKinds[k * 2 + which];
            if (shown) value->SetData(option);
            value->HandoffEvent(this, shown ? kShow : kHide);
        }
    }
}

void OptionsGroupGadget::EnterSibling(int set) {
    if (!m_sibling) return;
    m_sibling->m_currentSet = set;
    m_sibling->m_lastRefreshedFirst = -1;
    // Passed on because the sibling's blur may be the one that leaves the options and decides
    // about saving.
    m_sibling->m_valuesChanged = m_valuesChanged;
    // This group is the source, by which the sibling knows that the focus came from inside the
    // options and keeps the set written above; a source outside the pair would put it back to set
    // 0.
    m_sibling->HandoffEvent(this, kFocus);
}

void OptionsGroupGadget::HandleInput(InputActions& actions) {
    IGroupAbility* group = Group();
    if (GadgetBase* first = group && group->GetChildCount()
                                ? static_cast<GadgetBase*>(group->GetChild(0))
                                : nullptr) {
        if (!first->Renderers().Empty()) {
            IGadgetRenderer* r = first->Renderers()[0];
            // While the first row slides, the actions are left in the list untouched and the base
            // class is not given them either.
            if (r->IsAnimating(const_cast<char*>("SlideAnimLeft")) ||
                r->IsAnimating(const_cast<char*>("SlideAnimRight")))
                return;
        }
    }
    // No increment here: erasing moves the next action to index i, so i advances only past an
    // action that is kept.
    for (unsigned i = 0; i < actions.Size();) {
        FrontendOption* option = CurrentOption();
        const Action code = actions[i]->action;
        bool consume = true;
        int value = 0;
        if (code == kActionCodeNavigateLeft || code == kActionCodeNavigateRight) {
            const bool left = code == kActionCodeNavigateLeft;
            if (option && option->GetValue(value) &&
                (left ? option->CanDecrement() : option->CanIncrement())) {
                // One step per action, as far as CanDecrement and CanIncrement allow. At a limit
                // nothing changes, yet the action is still consumed.
                option->SetValue(left ? value - 1 : value + 1);
                FrontendManager::PlaySound("Settings");
                m_valuesChanged = true;
            }
        } else if (code == 0) {
            // The forward code chooses the way: 100 opens the rebuild dialog, 101 to 103 open
            // pages, other values from 0 up name the sibling's next set, and a negative one does
            // nothing. For 102 the index is 1, which gives STATE_INIT_EULA.
            const int forward = option ? option->GetForward() : -1;
            if (forward == 100) {
                if (UiManager* ui = Ui()) ui->SwitchContext(m_rebuildContext);
            } else if (forward >= 101 && forward <= 103) {
                static const int states[] = {FrontendViewer::STATE_INIT_CREDITS,
                                             FrontendViewer::STATE_INIT_EULA,
                                             FrontendViewer::STATE_INIT_CHANGELOG};
                m_pageOpen = m_viewer != nullptr;
                if (m_viewer) m_viewer->SetState(states[forward - 101]);
            } else if (forward >= 0) {
                FrontendManager::PlaySound("Accept");
                EnterSibling(forward);
            }
        } else if (code == 7) {
            const int back = option ? option->GetBack() : -1;
            // -1 leaves the options, and so does a missing option. The return gadget serves once;
            // without one the focus goes to "menu1". The action stays in the list, so the base
            // class gets it as well.
            if (back == -1) {
                IGadget* target = m_returnGadget;
                m_returnGadget = nullptr;
                if (!target && Ui()) target = Ui()->FindGadget("menu1");
                if (target) target->HandoffEvent(nullptr, kFocus);
                consume = false;
            } else {
                FrontendManager::PlaySound("Back");
                EnterSibling(back);
            }
        } else {
            consume = false;
        }
        if (consume)
            actions.Erase(i);
        else
            ++i;
    }
    GroupGadget::HandleInput(actions);
}

// Tells a move within the pair from a real leave: on blur, HandoffEvent skips the saving and the
// language check when the source is the sibling or one of its rows.
bool OptionsGroupGadget::IsSiblingRow(IGadget* gadget) const {
    if (!m_sibling || !gadget) return false;
    IGroupAbility* group = m_sibling->Find<IGroupAbility>();
    return gadget == m_sibling || (group && group->IsChild(gadget) >= 0);
}

bool OptionsGroupGadget::ReturnFromPage() {
    if (!m_pageOpen) return false;
    // Cleared first, so one opened page gives the focus back once. Passing this group as the
    // source makes the focus branch keep set and row.
    m_pageOpen = false;
    HandoffEvent(this, kFocus);
    return true;
}

bool OptionsGroupGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kFocus) {
        if (source == this) {
            // Back from a page it opened: the set and row stay.
        } else if (source && source == m_sibling) {
            // EnterSibling has already written m_currentSet. Coming from a lower set number starts
            // at the top: from 0 to 5 the row becomes 0, while from 5 back to 0 the earlier row
            // stays.
            if (m_sibling->m_currentSet < m_currentSet) {
                SetFirstVisibleItem(0);
                SetFocusedItemIdx(0);
                SetPlugs(0);
            }
        } else {
            // Entered from outside: the present values become the reference that EqualToStored
            // compares with on leaving.
            if (m_options) m_options->Store();
            m_valuesChanged = false;
            SetFirstVisibleItem(0);
            SetFocusedItemIdx(0);
            SetPlugs(0);
            m_currentSet = 0;
            m_lastRefreshedFirst = 0;
        }
        int language = 0;
        // Read only while still -1, so later changes are measured against the language found at
        // the first focus that could read it.
        if (m_knownLanguage == -1)
            if (FrontendOption* option = FindOption(kLanguageSet, "options_applanguage"))
                if (option->GetValue(language)) m_knownLanguage = language;
    } else if (event == kPostFocus) {
        m_lastRefreshedFirst = -1;
        Refresh();
    } else if (event == kBlur && !IsSiblingRow(source) && m_options) {
        // The language check comes first: when it finds a change it does its own saving, and the
        // comparison below is skipped.
        if (!CheckChangedLanguage()) {
            if (!m_options->EqualToStored()) {
                FrontendOption* autosave = FindOption(kAutosaveSet, "options_autosave");
                int on = 1;
                // A difference alone is not enough: a value must have been changed here or in the
                // sibling, and the autosave option must read 0.
                if (m_valuesChanged && autosave && autosave->GetValue(on) && on == 0)
                    m_options->Save();
            } else {
                m_valuesChanged = false;
            }
        }
    }
    return ListMenuGadget::HandoffEvent(source, event);
}

bool OptionsGroupGadget::CheckChangedLanguage() {
    FrontendOption* option = FindOption(kLanguageSet, "options_applanguage");
    int language = 0;
    if (!option || !option->GetValue(language) || language == m_knownLanguage) return false;
    if (m_viewer) {
        if (m_viewer->IsComicOpen()) {
            m_viewer->CloseReader();
            m_viewer->SetClosedForLanguageChange();
        }
        m_viewer->CancelLoadedSetTasks();
    }
    WriteSocket("vwmenu1opt1", "reading_return_to_top");
    WriteSocket("text_promptLeave", "prompts_return_to_top");
    if (m_viewer) m_viewer->ResetMusicScreen();
    FrontendOption* autosave = FindOption(kAutosaveSet, "options_autosave");
    int on = 1;
    if (autosave && autosave->GetValue(on) && on == 0) m_options->Save();
    // Remembered, so the next leave does not take the same language for a new change.
    m_knownLanguage = language;
    return true;
}

void OptionsGroupGadget::OnConfirmForceRebuildDb(uintptr_t value) {
    auto* group = reinterpret_cast<OptionsGroupGadget*>(value);
    if (!group) return;
    FrontendViewer* viewer = group->m_viewer;
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    if (viewer && viewer->GetState() > FrontendViewer::STATE_DEINIT_SMV) {
        viewer->DropReader(true, true);
        if (set) set->ClearFilter(true);
        if (FrontendManager* manager = FrontendManager::ms_pSingleton)
            manager->GetBreadcrumbStack().Clear();
        // Dropped with the breadcrumbs, so the next way out of the options goes to "menu1" rather
        // than to a gadget remembered from before the rebuild.
        group->m_returnGadget = nullptr;
    }
    // Tasks of the loaded set are cancelled before its database is rebuilt, and the jump to the
    // top menu comes last.
    if (viewer) viewer->CancelLoadedSetTasks();
    if (set) set->RebuildDb(true, false);
    if (viewer) viewer->JumpToTopMenu(false);
}

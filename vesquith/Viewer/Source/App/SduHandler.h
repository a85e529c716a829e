// The save-data utility handler: one client request at a time on "SduWorkerThread", with the
// consent, retry and delete dialogs opened on the main thread on the worker's behalf.
#pragma once

#include <kiv/types.h>

#include <atomic>
#include <cstdint>

#include "App/MediaState.h"
#include "UiSystem/source/GadgetEventListener.h"
#include "UiSystem/source/UiManager.h"

class Option;
class SaveDataMgr;

// A save-data request, owned by its client and kept alive until the handler marks it done.
struct ISduClient {
    static constexpr uint32_t kFlagNoLoadErrorDialog = 1;
    using Callback = void (*)(int value, intptr_t argument);

    const char* userId = nullptr;
    const char* fileName = nullptr;
    void* buffer = nullptr;
    uint32_t size = 0;
    uint32_t size2 = 0;
    uint32_t size3 = 0;
    uint32_t flags = 0;
    Callback callback = nullptr;
    intptr_t argument = 0;  // the clients pass their own object
    std::atomic<bool> done{false};
    int32_t result = -1;
    uint32_t byteCount = 0;
    bool ok = false;

    void ResetResult() {
        done = false;
        result = -1;
        byteCount = 0;
        ok = false;
    }
};

class SduHandler : public UiSystem::IDataAwareness, public IMediaStateAwareness {
public:
    enum Mode : int32_t {
        kModeNone = 0,
        kModeDescribe = 1,
        kModeDelete = 2,
        kModeLoad = 3,
        kModeCheck = 4,
        kModeSave = 5,
        kModeSize1 = 6,
        kModeSize2 = 7,
        kModeSize3 = 8,
        kModeIdle = 9,
    };
    enum UiKey : int32_t {
        kKeyDescribe = 0,
        kKeyRetryNoStick,
        kKeyNoStick,
        kKeyNoSpace,
        kKeyLoadFailed,
        kKeySaveFailed,
        kKeyOfferEnableOverwrite,
        kKeyOfferDelete,
        kKeyOfferEnableNoData,
    };
    enum eDialogLegends : int32_t {
        kLegendConfirm = 0,
        kLegendRetryCancel,
        kLegendRetryCancelDelete,
        kLegendYesNo,
    };
    enum Answer : uint32_t {
        kAnswerNone = 0,
        kAnswerPrimary = 1,
        kAnswerSecondary = 2,
        kAnswerCancel = 4
    };
    // The result of a synchronous save refused because its consent would need a dialog.
    static constexpr int32_t kResultRefused = -1;
    static constexpr int kModeStackSize = 8;
    static constexpr const char* kTitleId = "QZXW40417";
    static constexpr const char* kDialogRoot = "modalDialogSduH";
    static constexpr const char* kBlackoutGadget = "sduBlackout";

    SduHandler();
    ~SduHandler() override;
    SduHandler(const SduHandler&) = delete;
    SduHandler& operator=(const SduHandler&) = delete;

    // Without a UI manager (or its dialog) every dialog is answered "cancel" at once.
    void Init(MediaState* mediaState, UiSystem::UiManager* ui, Option* autosave);

    bool Load(ISduClient* client) { return Accept(client, kModeLoad); }
    bool Describe(ISduClient* client) { return Accept(client, kModeDescribe); }
    bool CheckSpace(ISduClient* client) { return Accept(client, kModeCheck); }
    bool CalculateSize(ISduClient* client) { return Accept(client, kModeSize1); }
    // Asynchronous: whether the request was accepted (its result comes later). Synchronous:
    // whether the data was written.
    bool Save(ISduClient* client, bool synchronous);
    bool AcceptClient(ISduClient* client, bool showBusyNow);
    void ReleaseClient();
    bool HasClient() const { return m_client.load() != nullptr; }
    void WaitUntilReady() const;
    // The main thread's part, once per frame.
    void Update();

    void SetMode(Mode mode) { m_mode = mode; }
    void SetSynchronous(bool synchronous) { m_synchronous = synchronous; }
    bool SetupFromUiState();
    unsigned LastCalcSizeOnStickInKB() const;
    bool IsSaveEnabled() const { return m_saveEnabled; }
    bool IsConfirmPending() const { return m_confirmPending; }
    // Answers the dialog that waits for its answer with cancel and closes it (main thread);
    // false when none waits. A dialog that offers no cancel is answered cancel all the same,
    // so that the request behind it ends instead of waiting for an answer no one can give.
    bool CancelDialog();
    // The worker is carrying out a request that goes on without the main thread's part of the
    // handler (no dialog is asked for or waits for its answer, the request is not yet handed
    // back); the save-data manager's completions it waits for come through its own update.
    bool IsRequestRunning() const {
        return HasClient() && m_mode != kModeIdle && !m_dialogPending && !IsDialogAwaitingAnswer();
    }
    // A dialog is shown and waits for its answer.
    bool IsDialogAwaitingAnswer() const {
        return m_modality.active && !m_dialogPending && m_modality.answer == kAnswerNone;
    }

    void OnMediaStateChange(State state) override;
    bool IsListening() const override { return true; }
    void OnAlert(const UiSystem::DataHeader* header, bool force) override;

private:
    // Records the first accepted answer of the dialog's focus gadget.
    class Modality : public UiSystem::GadgetEventListener {
    public:
        bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
        void Activate(UiSystem::UiManager* ui, UiSystem::UiContext* context, unsigned mask);
        void Cancel();

        UiSystem::UiManager* manager = nullptr;
        UiSystem::UiContext* context = nullptr;
        bool active = false;
        std::atomic<unsigned> mask{0};
        std::atomic<unsigned> answer{kAnswerNone};

    private:
        UiSystem::GadgetBase* m_subject = nullptr;
    };

    bool Accept(ISduClient* client, Mode mode);
    void TakeClient(ISduClient* client);
    void PushMode(Mode mode);
    void PopMode();
    void FinishRequest();

    static int ThreadEntry(void* self);
    void ThreadRun();
    int32_t ThreadCycleUtility();
    void ThreadLoad();
    void ThreadCheck();
    void ThreadSave();
    bool ApproveSaving();
    void Callback(int value);

    unsigned RequestDialog(UiKey key, eDialogLegends legends, unsigned mask, const unsigned* value);
    void Dialog(UiKey key, eDialogLegends legends, unsigned mask, const unsigned* value);
    void RequestUiBlackout(UiSystem::EventType event);
    void UiBlackout(UiSystem::EventType event);
    void RequestShowBusyIcon(bool now);
    static void ShowBusyIcon();
    static void HideBusyIcon();
    void SetUiHdg();
    void SetUiText(UiKey key, const unsigned* value);
    void SetUiLegends(eDialogLegends legends);
    void SetPlugText(UiSystem::DataPlugHelper* plug, const char* text);

    static void SdMgrLoadCb(int bytes, int user);
    static void SdMgrSaveCb(bool ok, int user);
    static void SdMgrDeleteCb(bool ok, int user);
    static void SdMgrChkspCb(int freeKiB, int second, int third, int existingKiB, int user);
    static void SdMgrDataszCb(int sizeKiB, int blocks, int otherKiB, int user);

    KivUID m_thread = -1;
    std::atomic<bool> m_quit{false};
    MediaState* m_mediaState = nullptr;
    SaveDataMgr* m_saveDataMgr = nullptr;
    Option* m_autosaveOption = nullptr;
    std::atomic<bool> m_autosaveOn{false};
    std::atomic<bool> m_saveEnabled{false};
    std::atomic<bool> m_confirmPending{false};
    std::atomic<int32_t> m_mode{kModeNone};
    int32_t m_modeDepth = 0;
    Mode m_modeStack[kModeStackSize] = {};
    bool m_modeStackOverflow = false;
    std::atomic<bool> m_synchronous{false};
    std::atomic<ISduClient*> m_client{nullptr};
    unsigned m_freeSpace[3] = {};
    UiSystem::UiManager* m_uiManager = nullptr;
    UiSystem::UiContext* m_dialogContext = nullptr;
    bool m_dialogOpen = false;
    UiSystem::DataPlugHelper* m_headingPlug = nullptr;
    UiSystem::DataPlugHelper* m_textPlug = nullptr;
    UiSystem::DataPlugHelper* m_legendPlug = nullptr;
    Modality m_modality;
    std::atomic<bool> m_showBusyPending{false};
    std::atomic<bool> m_blackoutPending{false};
    std::atomic<bool> m_dialogPending{false};
    std::atomic<int32_t> m_blackoutEvent{UiSystem::kHide};
    UiKey m_dialogKey = kKeyDescribe;
    eDialogLegends m_dialogLegends = kLegendConfirm;
    unsigned m_dialogMask = 0;
    bool m_dialogHasValue = false;
    unsigned m_dialogValue = 0;
};

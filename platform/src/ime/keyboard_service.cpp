// The keyboard model behind the stand-in service: method 1 opens the keyboard and shows it
// (event 0 with the keyboard's rectangle), typed text becomes pre-edit and confirmed events,
// Enter a confirmed-and-done event, close hides it (event 10); the script's single actions give
// each other event of the keyboard; method 8 keeps a key/index → value map.
#include "ime/keyboard_service.h"

#include <kiv/ces.h>
#include <kiv/ime_service.h>

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "core/run_settings.h"
#include "ime/service_host.h"
#include "session/script_runner.h"

namespace kivhost::ime {
namespace {

using ipc::Answer;
using ipc::Bytes;

constexpr uint32_t kOpen = 1, kClose = 2, kSetParam = 3, kFetch = 5, kCaret = 6, kCount = 7,
                   kConfig = 8;
constexpr uint32_t kShown = 0, kRectChanged = 10, kCloseRequest = 11, kEnterKey = 12,
                   kPreedit = 256, kConfirmed = 257, kConfirmedDone = 258, kDeleteBefore = 259,
                   kCaretLeft = 512, kCaretRight = 513, kCaretUp = 514, kCaretDown = 515;
// Where the keyboard shows: the lower half of the screen.
constexpr uint16_t kKeyboardRect[4] = {0, 272, 960, 272};
constexpr unsigned kRecordSize = 72, kMaxTextUnits = 30, kMaxPerFetch = 10;
constexpr size_t kMaxQueued = 256;
constexpr uint32_t kConnectKeyboard = 1, kConnectConfig = 2;

struct Record {
    uint8_t bytes[kRecordSize] = {};
};

Record RectRecord(uint32_t id, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    Record r;
    const uint16_t rect[4] = {x, y, w, h};
    std::memcpy(r.bytes, &id, 4);
    std::memcpy(r.bytes + 4, rect, sizeof rect);
    return r;
}

Record TextRecord(uint32_t id, const char16_t* text, uint32_t units, uint32_t caret) {
    Record r;
    std::memcpy(r.bytes, &id, 4);
    std::memcpy(r.bytes + 4, text, 2 * units);
    std::memcpy(r.bytes + 68, &caret, 4);
    return r;
}

class Keyboard : public ipc::Handler {
public:
    ipc::ConnectAnswer Connect(uint32_t, const Bytes& data) override {
        uint32_t kind = 0;
        if (data.size() == 4) std::memcpy(&kind, data.data(), 4);
        if (kind != kConnectKeyboard && kind != kConnectConfig)
            return {KIV_IME_SERVICE_ERROR_INVALID, 0};
        return {0, 0};
    }

    Answer Invoke(const ipc::Call& call) override {
        std::lock_guard lock(mutex_);
        if (call.method < sizeof calls_ / sizeof calls_[0]) ++calls_[call.method];
        const Bytes none;
        const Bytes& input = call.inputs.empty() ? none : call.inputs[0];
        switch (call.method) {
            case kOpen:
                if (refusal_ != 0) return {0, refusal_, {}};
                open_ = true;
                events_.clear();
                events_.push_back(ShownRecord());
                return {};
            case kClose:
                if (closeRefusal_ != 0) return {0, closeRefusal_, {}};
                open_ = false;
                events_.clear();
                events_.push_back(RectRecord(kRectChanged, 0, 0, 0, 0));
                return {};
            case kSetParam:
            case kCaret:
                return {};
            case kCount:
                return {0, int32_t(events_.size()), {}};
            case kFetch:
                return Fetch(call.capacities.empty() ? 0 : call.capacities[0]);
            case kConfig:
                return Configure(input);
            default:
                return {KIV_IME_SERVICE_ERROR_INVALID, 0, {}};
        }
    }

    int32_t Type(const std::u16string& text) {
        std::lock_guard lock(mutex_);
        if (!open_) return KIV_IME_SERVICE_ERROR_CLOSED;
        for (size_t at = 0; at < text.size();) {
            size_t units = std::min<size_t>(kMaxTextUnits, text.size() - at);
            // A surrogate pair stays in one run.
            if (units == kMaxTextUnits && text[at + units - 1] >= 0xD800 &&
                text[at + units - 1] < 0xDC00)
                --units;
            int32_t queued =
                Queue(TextRecord(kPreedit, text.data() + at, uint32_t(units), uint32_t(units)));
            if (queued == 0)
                queued = Queue(TextRecord(kConfirmed, text.data() + at, uint32_t(units), 0));
            if (queued < 0) return queued;
            at += units;
        }
        return 0;
    }

    int32_t Enter() {
        std::lock_guard lock(mutex_);
        if (!open_) return KIV_IME_SERVICE_ERROR_CLOSED;
        return Queue(TextRecord(kConfirmedDone, u"", 0, 0));
    }

    // One record of the open keyboard: `text` for the text events, at most 30 characters.
    int32_t Act(uint32_t id, const std::u16string& text) {
        std::lock_guard lock(mutex_);
        if (!open_) return KIV_IME_SERVICE_ERROR_CLOSED;
        if (text.size() > kMaxTextUnits) return KIV_IME_SERVICE_ERROR_INVALID;
        if (id == kShown) return Queue(ShownRecord());
        // A pre-edit's caret stands at its end.
        return Queue(TextRecord(id, text.data(), uint32_t(text.size()),
                                id == kPreedit ? uint32_t(text.size()) : 0));
    }

    int32_t QueueRaw(const Record& record) {
        std::lock_guard lock(mutex_);
        return Queue(record);
    }

    bool IsOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }

    uint32_t Calls(uint32_t method) {
        std::lock_guard lock(mutex_);
        return method < sizeof calls_ / sizeof calls_[0] ? calls_[method] : 0;
    }

    void Refuse(int32_t code) {
        std::lock_guard lock(mutex_);
        refusal_ = code;
    }

    void RefuseClose(int32_t code) {
        std::lock_guard lock(mutex_);
        closeRefusal_ = code;
    }

    void Reset() {
        std::lock_guard lock(mutex_);
        open_ = false;
        events_.clear();
        config_.clear();
        std::memset(calls_, 0, sizeof calls_);
        refusal_ = 0;
        closeRefusal_ = 0;
    }

private:
    static Record ShownRecord() {
        return RectRecord(kShown, kKeyboardRect[0], kKeyboardRect[1], kKeyboardRect[2],
                          kKeyboardRect[3]);
    }

    int32_t Queue(const Record& record) {
        if (events_.size() >= kMaxQueued) return KIV_IME_SERVICE_ERROR_FULL;
        events_.push_back(record);
        return 0;
    }

    Answer Fetch(uint32_t capacity) {
        Answer answer;
        answer.outputs.resize(1);
        unsigned count = 0;
        while (!events_.empty() && count < kMaxPerFetch && capacity >= kRecordSize * (count + 1)) {
            const Record& r = events_.front();
            answer.outputs[0].insert(answer.outputs[0].end(), r.bytes, r.bytes + kRecordSize);
            events_.pop_front();
            ++count;
        }
        answer.result = int32_t(count);
        return answer;
    }

    Answer Configure(const Bytes& input) {
        if (input.size() != 24) return {0, KIV_IME_SERVICE_ERROR_INVALID, {}};
        uint32_t operation, index;
        uint64_t key;
        int32_t value;
        std::memcpy(&operation, input.data(), 4);
        std::memcpy(&key, input.data() + 8, 8);
        std::memcpy(&index, input.data() + 16, 4);
        std::memcpy(&value, input.data() + 20, 4);
        if (operation == 0) {
            config_[{key, index}] = value;
            return {};
        }
        if (operation != 1) return {0, KIV_IME_SERVICE_ERROR_INVALID, {}};
        auto it = config_.find({key, index});
        int32_t stored = it == config_.end() ? 0 : it->second;
        Bytes out(4);
        std::memcpy(out.data(), &stored, 4);
        return {0, 0, {out}};
    }

    std::mutex mutex_;
    bool open_ = false;
    std::deque<Record> events_;
    std::map<std::pair<uint64_t, uint32_t>, int32_t> config_;
    uint32_t calls_[9] = {};
    int32_t refusal_ = 0;
    int32_t closeRefusal_ = 0;
};

struct Service {
    std::mutex mutex;
    Keyboard keyboard;
    ipc::ServiceHost host{"IME", keyboard};
    bool running = false;
};

Service& TheService() {
    static Service* service = new Service;
    return *service;
}

// UTF-8 text as UTF-16; false when it is not UTF-8.
bool ToUtf16(const char* utf8, std::u16string& text) {
    if (!utf8) return false;
    KivCesUcsContext context;
    kivCesUcsContextInit(&context);
    KivUInt32 used = 0, units = 0;
    const auto* source = reinterpret_cast<const uint8_t*>(utf8);
    if (kivCesUtf8StrGetUtf16Len(&context, source, 0, &used, &units) < 0) return false;
    text.assign(units + 1, u'\0');
    KivUInt32 written = 0;
    if (kivCesUtf8StrToUtf16Str(&context, source, 0, &used, text.data(), units + 1, &written) < 0)
        return false;
    text.resize(written);
    return true;
}

int32_t TypeUtf8(const char* utf8) {
    std::u16string text;
    if (!ToUtf16(utf8, text)) return KIV_IME_SERVICE_ERROR_INVALID;
    return TheService().keyboard.Type(text);
}

// The script's actions beyond "type" and "enter", each one event of the keyboard.
struct Action {
    const char* name;
    uint32_t id;
};
constexpr Action kActions[] = {
    {"preedit", kPreedit},      {"commit", kConfirmed},
    {"insert", kConfirmedDone}, {"backspace", kDeleteBefore},
    {"left", kCaretLeft},       {"right", kCaretRight},
    {"up", kCaretUp},           {"down", kCaretDown},
    {"return", kEnterKey},      {"close", kCloseRequest},
    {"show", kShown},
};

int32_t ActUtf8(const std::string& action, const std::string& utf8) {
    for (const Action& a : kActions) {
        if (action != a.name) continue;
        std::u16string text;
        if (!ToUtf16(utf8.c_str(), text)) return KIV_IME_SERVICE_ERROR_INVALID;
        return TheService().keyboard.Act(a.id, text);
    }
    return KIV_IME_SERVICE_ERROR_INVALID;
}

}  // namespace

std::unique_ptr<ipc::Handler> NewKeyboardModel() {
    return std::make_unique<Keyboard>();
}

void StartFromSettings() {
    if (!settings::KeyboardServiceOn()) return;
    kivImeServiceStart();
}

void Stop() {
    kivImeServiceStop();
}

}  // namespace kivhost::ime

using kivhost::ime::TheService;

extern "C" {

KivInt32 kivImeServiceStart(void) {
    auto& s = TheService();
    std::lock_guard lock(s.mutex);
    if (s.running) return 0;
    s.keyboard.Reset();
    int started = s.host.Start();
    if (started < 0) return started;
    s.running = true;
    kivhost::script::SetImeHandler([](const std::string& action, const std::string& text) {
        if (action == "type")
            kivImeServiceType(text.c_str());
        else if (action == "enter")
            kivImeServiceEnter();
        else
            kivhost::ime::ActUtf8(action, text);
    });
    return 0;
}

void kivImeServiceStop(void) {
    auto& s = TheService();
    std::lock_guard lock(s.mutex);
    if (!s.running) return;
    kivhost::script::SetImeHandler(nullptr);
    s.host.Stop();
    s.keyboard.Reset();
    s.running = false;
}

KivInt32 kivImeServiceType(const char* utf8) {
    return kivhost::ime::TypeUtf8(utf8);
}

KivInt32 kivImeServiceEnter(void) {
    return TheService().keyboard.Enter();
}

KivInt32 kivImeServiceQueueRecord(const void* record, KivSize size) {
    if (!record || size != kivhost::ime::kRecordSize) return KIV_IME_SERVICE_ERROR_INVALID;
    kivhost::ime::Record r;
    std::memcpy(r.bytes, record, size);
    return TheService().keyboard.QueueRaw(r);
}

KivInt32 kivImeServiceIsOpen(void) {
    return TheService().keyboard.IsOpen() ? 1 : 0;
}

KivUInt32 kivImeServiceMethodCalls(KivUInt32 method) {
    return TheService().keyboard.Calls(method);
}

void kivImeServiceRefuseOpen(KivInt32 code) {
    TheService().keyboard.Refuse(code);
}

void kivImeServiceRefuseClose(KivInt32 code) {
    TheService().keyboard.RefuseClose(code);
}

}  // extern "C"

// The keyboard operations: one connection to the service per operation.
#include "ipmi/ime_trell.h"

#include <kiv/ctrl.h>

#include <cstring>

#include "ipmi/ime_client.h"
#include "ipmi/ime_protocol.h"

using IPMI::Client;
namespace ime = IPMI::ime;

namespace {

struct ImeContext {
    bool open;
    bool serviceOpen;  // the service accepted the open request
    void* arg;
    KivImeTrellEventHandler handler;
    KivImeCharFilter filter;
    void* work;
    ime::EventRecord events[ime::kMaxEventsPerFetch];
    KivImeTrellParam param;
    Client* client;  // null once a refused open destroyed it
};

ImeContext s_contexti;
// Counts the opens, so that a batch knows when its handler closed (and perhaps reopened) the
// keyboard.
unsigned s_openCount = 0;
ime::ClientMemory s_ipmiClientMemory;

int32_t CheckParam(const KivImeTrellParam* param) {
    if (param->size != sizeof(KivImeTrellParam)) return KIV_IME_ERROR_BAD_SIZE;
    if (!param->work) return KIV_IME_ERROR_NO_WORK;
    if (param->languagesForced > 1 || param->type < 0 || param->type > 1 || param->option != 0 ||
        !param->handler)
        return KIV_IME_ERROR_BAD_PARAM;
    return 0;
}

ime::OpenRequest OpenRequestOf(const KivImeTrellParam& param) {
    return {param.supportedLanguages, param.languagesForced, param.type, param.option, 0};
}

// A method without output; a failed call or a negative method result is returned.
int32_t Call(unsigned method, const void* data, unsigned size) {
    int result = 0;
    int32_t code =
        s_contexti.client->invokeSyncMethod(method, data, size, &result, nullptr, nullptr, 0);
    return code < 0 ? code : result;
}

// Keeps the characters the filter accepts, in order, and terminates them; the number
// of characters removed.
unsigned FilterInPlace(char16_t* text, KivImeCharFilter filter) {
    unsigned kept = 0, seen = 0;
    for (; seen < ime::kMaxTextChars && text[seen] != 0; ++seen)
        if (filter(text[seen])) text[kept++] = text[seen];
    text[kept] = 0;
    return seen - kept;
}

void Dispatch(ime::EventRecord& record) {
    KivImeTrellEvent event{};
    event.id = record.id;
    // The service's text ends inside its record whatever the service sent.
    record.text[ime::kMaxTextChars] = 0;
    switch (record.id) {
        case KIV_IME_EVENT_OPEN:
        case KIV_IME_EVENT_UPDATE_RECT:
            event.param.rect = {record.rect[0], record.rect[1], record.rect[2], record.rect[3]};
            break;
        case KIV_IME_EVENT_PREEDIT: {
            unsigned removed =
                s_contexti.filter ? FilterInPlace(record.text, s_contexti.filter) : 0;
            event.param.preedit.str = record.text;
            event.param.preedit.caretIndex =
                record.caretIndex > removed ? record.caretIndex - removed : 0;
            break;
        }
        case KIV_IME_EVENT_CONFIRMED:
        case KIV_IME_EVENT_CONFIRMED_DONE:
            if (s_contexti.filter) FilterInPlace(record.text, s_contexti.filter);
            event.param.confirmed = record.text;
            break;
        default:
            break;
    }
    s_contexti.handler(s_contexti.arg, &event);
}

// After a refused open the client is gone: the keyboard is open only on this side, and
// the operations that need the service report it as not open.
bool HasClient() {
    return s_contexti.open && s_contexti.client;
}

}  // namespace

void InitializeImeTrell() {
    std::memset(&s_contexti, 0, sizeof s_contexti);
}

void OnProcessSuspend() {}

extern "C" {

int32_t kivImeTrellOpen(const KivImeTrellParam* param) {
    if (s_contexti.open) return KIV_IME_ERROR_ALREADY_OPEN;
    if (!param) return KIV_IME_ERROR_BAD_PARAM;
    int32_t result = CheckParam(param);
    if (result < 0) return result;
    Client* client = nullptr;
    result = ime::CreateClient(s_ipmiClientMemory, &client);
    if (result < 0) return result;
    kivCtrlSetButtonIntercept(1);
    s_contexti.client = client;
    s_contexti.work = param->work;
    s_contexti.param = *param;
    s_contexti.arg = param->arg;
    s_contexti.handler = param->handler;
    s_contexti.filter = param->filter;
    s_contexti.serviceOpen = false;
    s_contexti.open = true;
    ++s_openCount;
    return 0;
}

int32_t kivImeTrellUpdate(void) {
    if (!HasClient()) return KIV_IME_ERROR_NOT_OPEN;
    Client* client = s_contexti.client;
    if (ime::ConnectClient(client, ime::kConnectKeyboard) < 0) return 0;
    if (!s_contexti.serviceOpen) {
        ime::OpenRequest request = OpenRequestOf(s_contexti.param);
        int32_t result = Call(ime::kMethodOpen, &request, sizeof request);
        if (result < 0) {
            client->disconnect();
            client->destroy();
            s_contexti.client = nullptr;
            return result;
        }
        s_contexti.serviceOpen = true;
    }
    int pending = 0;
    int32_t code =
        client->invokeSyncMethod(ime::kMethodEventCount, nullptr, 0, &pending, nullptr, nullptr, 0);
    if (code == 0 && pending == 0) {
        client->disconnect();
        return 0;
    }
    int records = 0;
    unsigned bytes = 0;
    code = client->invokeSyncMethod(ime::kMethodFetchEvents, nullptr, 0, &records,
                                    s_contexti.events, &bytes, sizeof s_contexti.events);
    int32_t left = client->disconnect();
    if (left < 0) return left;
    if (code < 0 || records <= 0) return 0;
    // Never more records than arrived, nor than the buffer holds.
    unsigned count = unsigned(records);
    if (count > bytes / sizeof(ime::EventRecord)) count = bytes / sizeof(ime::EventRecord);
    // A handler that closes the keyboard ends the batch: the context is zeroed then.
    const unsigned session = s_openCount;
    for (unsigned i = 0; i < count && s_contexti.open && s_openCount == session; ++i)
        Dispatch(s_contexti.events[i]);
    return 0;
}

int32_t kivImeTrellSetParam(const KivImeTrellParam* param) {
    if (!HasClient()) return KIV_IME_ERROR_NOT_OPEN;
    if (!param) return KIV_IME_ERROR_BAD_PARAM;
    int32_t result = CheckParam(param);
    if (result < 0) return result;
    if (ime::ConnectClient(s_contexti.client, ime::kConnectKeyboard) < 0) return 0;
    ime::OpenRequest request = OpenRequestOf(*param);
    request.option = 0;
    result = Call(ime::kMethodSetParam, &request, sizeof request);
    s_contexti.client->disconnect();
    return result < 0 ? result : 0;
}

int32_t kivImeTrellSetCaretIndexInPreedit(int32_t index) {
    if (!HasClient()) return KIV_IME_ERROR_NOT_OPEN;
    if (ime::ConnectClient(s_contexti.client, ime::kConnectKeyboard) < 0) return 0;
    int32_t result = Call(ime::kMethodSetCaretIndex, &index, sizeof index);
    s_contexti.client->disconnect();
    return result < 0 ? result : 0;
}

int32_t kivImeTrellSetCaretGeometry(void) {
    return s_contexti.open ? 0 : KIV_IME_ERROR_NOT_OPEN;
}

int32_t kivImeTrellClose(void) {
    if (!s_contexti.open) return KIV_IME_ERROR_NOT_OPEN;
    kivCtrlSetButtonIntercept(0);
    Client* client = s_contexti.client;
    int32_t result = 0;
    if (client) {
        if (ime::ConnectClient(client, ime::kConnectKeyboard) < 0) return 0;
        if (s_contexti.serviceOpen)
            result = Call(ime::kMethodClose, &s_contexti.param, sizeof s_contexti.param);
        if (client->disconnect() == 0) client->destroy();
    }
    InitializeImeTrell();
    return result;
}

}  // extern "C"

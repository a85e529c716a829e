#include "ipmi/ipc_name.h"

#include <kiv/clib.h>

#include "ipmi/console_output.h"

namespace IPMI::impl {
namespace {

constexpr const char* kFile = "lowlayer/src/ipmi/ipc_name.cpp";

void checkClient(unsigned client, unsigned line, const char* builder) {
    if (client > kMaxClientNumber) assertionFailure(kFile, line, builder);
}

// An object that exists once per client: "<service><pid><kind><client>".
void perClient(char* name, const char* service, unsigned pid, const char* kind, unsigned client) {
    kivClibSnprintf(name, kNameSize, "%.16s%08x%s%02x", service, pid, kind, client);
}

// An object that exists once per slot, flag or queue of a client.
void perIndex(char* name, const char* service, unsigned pid, const char* kind, unsigned client,
              unsigned index) {
    kivClibSnprintf(name, kNameSize, "%.16s%08x%s%02x%02x", service, pid, kind, client, index);
}

}  // namespace

void get_name_of_client_request_msg_pipe(char* name, const char* service, unsigned pid,
                                         unsigned client) {
    perClient(name, service, pid, "RQM", client);
}

void get_name_of_client_request_counter_semaphore(char* name, const char* service, unsigned pid,
                                                  unsigned client) {
    checkClient(client, __LINE__, __func__);
    perClient(name, service, pid, "RQS", client);
}

void get_name_of_client_sync_response_msg_pipe(char* name, const char* service, unsigned pid,
                                               unsigned client) {
    checkClient(client, __LINE__, __func__);
    perClient(name, service, pid, "REM", client);
}

void get_name_of_client_sync_response_counter_semaphore(char* name, const char* service,
                                                        unsigned pid, unsigned client) {
    checkClient(client, __LINE__, __func__);
    perClient(name, service, pid, "RES", client);
}

void get_name_of_client_async_response_msg_pipe(char* name, const char* service, unsigned pid,
                                                unsigned client, unsigned slot) {
    checkClient(client, __LINE__, __func__);
    perIndex(name, service, pid, "ARM", client, slot);
}

void get_name_of_client_async_response_counter_semaphore(char* name, const char* service,
                                                         unsigned pid, unsigned client,
                                                         unsigned slot) {
    checkClient(client, __LINE__, __func__);
    perIndex(name, service, pid, "ARS", client, slot);
}

void get_name_of_client_event_flag(char* name, const char* service, unsigned pid, unsigned client,
                                   unsigned index) {
    checkClient(client, __LINE__, __func__);
    perIndex(name, service, pid, "EVF", client, index);
}

void get_name_of_client_msg_queue_pipe(char* name, const char* service, unsigned pid,
                                       unsigned client, unsigned queue) {
    checkClient(client, __LINE__, __func__);
    perIndex(name, service, pid, "MQP", client, queue);
}

void get_name_of_client_msg_queue_counter(char* name, const char* service, unsigned pid,
                                          unsigned client, unsigned queue) {
    checkClient(client, __LINE__, __func__);
    perIndex(name, service, pid, "MQC", client, queue);
}

void get_name_of_client_msg_queue_free_capacity(char* name, const char* service, unsigned pid,
                                                unsigned client, unsigned queue) {
    checkClient(client, __LINE__, __func__);
    perIndex(name, service, pid, "MQF", client, queue);
}

void get_name_of_server_msg_pipe(char* name, const char* service) {
    kivClibSnprintf(name, kNameSize, "%.16sServerMP", service);
}

void get_name_of_server_request_semaphore(char* name, const char* service) {
    kivClibSnprintf(name, kNameSize, "%.16sServerDC", service);
}

void get_name_of_server_connect_semaphore(char* name, const char* service) {
    kivClibSnprintf(name, kNameSize, "%.16sServerMC", service);
}

}  // namespace IPMI::impl

// Names of the kernel objects by which a client and its service find each other. Each
// builder writes into a 32-byte buffer; the service name is read up to 16 characters.
#pragma once

namespace IPMI::impl {

constexpr unsigned kNameSize = 32;
constexpr unsigned kMaxClientNumber = 31;

void get_name_of_client_request_msg_pipe(char* name, const char* service, unsigned pid,
                                         unsigned client);
void get_name_of_client_request_counter_semaphore(char* name, const char* service, unsigned pid,
                                                  unsigned client);
void get_name_of_client_sync_response_msg_pipe(char* name, const char* service, unsigned pid,
                                               unsigned client);
void get_name_of_client_sync_response_counter_semaphore(char* name, const char* service,
                                                        unsigned pid, unsigned client);
void get_name_of_client_async_response_msg_pipe(char* name, const char* service, unsigned pid,
                                                unsigned client, unsigned slot);
void get_name_of_client_async_response_counter_semaphore(char* name, const char* service,
                                                         unsigned pid, unsigned client,
                                                         unsigned slot);
void get_name_of_client_event_flag(char* name, const char* service, unsigned pid, unsigned client,
                                   unsigned index);
void get_name_of_client_msg_queue_pipe(char* name, const char* service, unsigned pid,
                                       unsigned client, unsigned queue);
void get_name_of_client_msg_queue_counter(char* name, const char* service, unsigned pid,
                                          unsigned client, unsigned queue);
void get_name_of_client_msg_queue_free_capacity(char* name, const char* service, unsigned pid,
                                                unsigned client, unsigned queue);

void get_name_of_server_msg_pipe(char* name, const char* service);
void get_name_of_server_request_semaphore(char* name, const char* service);
void get_name_of_server_connect_semaphore(char* name, const char* service);

}  // namespace IPMI::impl

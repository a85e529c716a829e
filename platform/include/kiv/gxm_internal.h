/* GPU library calls of the system's own graphics layer: start-up with a parameter buffer
 * location, and synchronisation objects shared between processes by key. */
#ifndef KIV_GXM_INTERNAL_H
#define KIV_GXM_INTERNAL_H

#include <kiv/gxm.h>

KIV_EXTERN_C_BEGIN

#define KIV_GXM_PARAMETER_BUFFER_LOCATION_LPDDR 0u
#define KIV_GXM_PARAMETER_BUFFER_LOCATION_CDRAM 1u

int kivGxmInitializeInternal(uint32_t parameterBufferSize, uint32_t location);

/* Publishes a sync object under a key. */
int kivGxmSyncObjectCreateShared(uint32_t key, KivGxmSyncObject* syncObject);
/* The sync object published under the key; an unknown key gets a new one, since the party that
 * would publish it is simulated in this process. */
int kivGxmSyncObjectOpenShared(uint32_t key, KivGxmSyncObject** syncObject);
int kivGxmSyncObjectCloseShared(uint32_t key, KivGxmSyncObject* syncObject);
/* Host-named: withdraws the key. */
int kivGxmSyncObjectDeleteShared(uint32_t key);

KIV_EXTERN_C_END

#endif

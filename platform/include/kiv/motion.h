/* Motion sensor: accelerometer, gyroscope and the derived orientation. */
#ifndef KIV_MOTION_H
#define KIV_MOTION_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_MOTION_ERROR_NOT_SAMPLING ((KivInt32)0x80360001)
#define KIV_MOTION_ERROR_NULL ((KivInt32)0x80360002)

typedef struct KivFVector3 {
    float x;
    float y;
    float z;
} KivFVector3;

typedef struct KivFQuaternion {
    float x;
    float y;
    float z;
    float w;
} KivFQuaternion;

typedef struct KivFMatrix4 {
    float m[4][4];
} KivFMatrix4;

typedef struct KivMotionState {
    KivUInt32 timestamp;
    KivFVector3 acceleration; /* in g; lying face up: (0, 0, -1) */
    KivFVector3 angularVelocity;
    uint8_t reserve1[12];
    KivFQuaternion deviceQuat;
    KivFMatrix4 rotationMatrix;
    uint8_t reserve2[128];
} KivMotionState;

KivInt32 kivMotionStartSampling(void);
KivInt32 kivMotionStopSampling(void);
KivInt32 kivMotionGetState(KivMotionState* state);
/* The axis pointing up, each component -1, 0 or 1; lying face up: (0, 0, 1). */
KivInt32 kivMotionGetBasicOrientation(KivFVector3* orientation);

KIV_EXTERN_C_END

#endif

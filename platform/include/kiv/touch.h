/* Front touch screen (port 0) and rear touch pad (port 1). */
#ifndef KIV_TOUCH_H
#define KIV_TOUCH_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_TOUCH_ERROR_INVALID_ARG ((KivInt32)0x80350001)
#define KIV_TOUCH_ERROR_INVALID_REGION ((KivInt32)0x80350002)

#define KIV_TOUCH_PORT_FRONT 0
#define KIV_TOUCH_PORT_BACK 1
#define KIV_TOUCH_SAMPLING_STATE_STOP 0
#define KIV_TOUCH_SAMPLING_STATE_START 1

#define KIV_TOUCH_MAX_REPORT 8
#define KIV_TOUCH_REGION_COUNT 8
/* Region 0 is the whole panel and active from the start. */
#define KIV_TOUCH_REGION_DEFAULT 0

typedef struct KivTouchPanelInfo {
    int16_t minAaX;
    int16_t minAaY;
    int16_t maxAaX;
    int16_t maxAaY;
    int16_t minDispX;
    int16_t minDispY;
    int16_t maxDispX;
    int16_t maxDispY;
    uint8_t minForce;
    uint8_t maxForce;
    uint8_t reserved[30];
} KivTouchPanelInfo;

/* One finger; x and y in sensor units (twice the screen pixels). */
typedef struct KivTouchReport {
    uint8_t id; /* 0 to 127, a new id for each touch-down */
    uint8_t force;
    int16_t x;
    int16_t y;
    uint8_t reserved[10];
} KivTouchReport;

typedef struct KivTouchData {
    KivUInt32 timeStamp; /* microseconds of the reading */
    KivUInt32 status;
    KivUInt32 reportNum;
    KivTouchReport report[KIV_TOUCH_MAX_REPORT];
} KivTouchData;

typedef struct KivTouchRegion {
    int16_t x;
    int16_t y;
    int16_t w;
    int16_t h;
} KivTouchRegion;

typedef KivUInt32 KivTouchRegionAttr;

/* 0 on success. */
KivInt32 kivTouchGetPanelInfo(KivUInt32 port, KivTouchPanelInfo* info);
KivInt32 kivTouchSetSamplingState(KivUInt32 port, KivUInt32 state);
KivInt32 kivTouchSetSamplingStateExt(KivUInt32 port, KivUInt32 state);
KivInt32 kivTouchGetSamplingState(KivUInt32 port, KivUInt32* state);

/* Readings not read before (oldest first, at most `count`); the number written. */
KivInt32 kivTouchRead(KivUInt32 port, KivTouchData* data, KivUInt32 count);
/* The latest reading, keeping only the reports inside an active region of `regionMask`
   (bit r = region r). Returns the number of readings written (1). */
KivInt32 kivTouchPeekRegion(KivUInt32 port, KivTouchData* data, KivUInt32 count,
                            KivUInt32 regionMask);
KivInt32 kivTouchPeekRegionExt(KivUInt32 port, KivTouchData* data, KivUInt32 count,
                               KivUInt32 regionMask);

/* Regions are in sensor units; setting one activates it. */
KivInt32 kivTouchSetRegion(KivUInt32 port, KivUInt32 region, const KivTouchRegion* rect,
                           KivTouchRegionAttr attr);
KivInt32 kivTouchClearRegion(KivUInt32 port, KivUInt32 region);
KivInt32 kivTouchActivateRegion(KivUInt32 port, KivUInt32 region, KivUInt32 activate);

KIV_EXTERN_C_END

#endif

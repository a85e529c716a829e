/* In-process controls for tests: the input script's events without a file, frames stepped
   by hand, the frame on the screen, application events and the host's records. Not part
   of the platform the programs see. */
#ifndef KIV_TESTING_H
#define KIV_TESTING_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_TEST_ERROR_INVALID ((KivInt32)0x80FF0001)
#define KIV_TEST_ERROR_TOO_SMALL ((KivInt32)0x80FF0002)
#define KIV_TEST_ERROR_TIMEOUT ((KivInt32)0x80FF0003)

/* Forgets all device state (input, screen, vertical blanks, events, script, dialog, records);
   the next device call starts afresh from the KIV_ settings. */
void kivTestReset(void);

/* Applies one input script command now, without its frame number ("press cross",
   "touch 0 down 1 480 272", "event deactivate", ...). 0 or KIV_TEST_ERROR_INVALID. */
KivInt32 kivTestInput(const char* command);

/* Replaces the input script with `text` (lines "<frame> <what> ..."); events of frames
   already passed run at once. On a line it cannot read, KIV_TEST_ERROR_INVALID and, when
   `error` is given, the message naming the line. */
KivInt32 kivTestLoadScript(const char* text, char* error, KivSize errorSize);

/* Runs `count` vertical blanks now, in either vertical-blank mode. */
void kivTestStepVblanks(KivUInt32 count);
KivUInt64 kivTestVblankCount(void);

/* Copies the frame on the screen as packed R,G,B,A rows. Width and height are 0 before the
   first frame. KIV_TEST_ERROR_TOO_SMALL when `capacity` cannot hold it. */
KivInt32 kivTestCopyShownFrame(uint8_t* rgba, KivSize capacity, KivUInt32* width,
                               KivUInt32* height);

/* Queues an application event (a KIV_APP_EVENT_ code). */
void kivTestPushAppEvent(KivInt32 code);

/* Waits up to `timeoutMs` for the application started under `name` to end; its exit status.
   KIV_TEST_ERROR_INVALID when none was started, KIV_TEST_ERROR_TIMEOUT when it still runs. */
KivInt32 kivTestWaitApp(const char* name, KivUInt32 timeoutMs, KivInt32* exitStatus);

/* The shell calls the host only notes (launches, vexmo mode, information bar), one a line;
   the length of the whole text, of which at most size - 1 bytes are copied. */
KivSize kivTestCopyRecordedCalls(char* text, KivSize size);

/* Starts (1) or stops (0) keeping a copy of what is written to the console "tty0:";
   starting empties the copy. */
void kivTestCaptureConsole(KivInt32 on);

/* Takes the console text kept since the capture started (the copy is emptied); the length
   of the whole text, of which at most size - 1 bytes are copied. */
KivSize kivTestTakeConsole(char* text, KivSize size);

/* Counts of GPU library calls since the last reset, with the arguments of the last draw. */
typedef struct KivTestGxmCounters {
    KivUInt32 draws; /* kivGxmDraw and kivGxmDrawInstanced */
    KivUInt32 lastPrimitive;
    KivUInt32 lastIndexCount;
    const void* lastIndexData;
    KivUInt32 vertexProgramsCreated;
    KivUInt32 fragmentProgramsCreated;
    KivUInt32 vertexUniformReserves;
    KivUInt32 fragmentUniformReserves;
    KivUInt32 scenesBegun;
    KivUInt32 scenesEnded;
    const void* lastVertexStream; /* stream 0 of the last draw */
    KivUInt32 texelHashes; /* texture contents hashed to see whether they changed */
} KivTestGxmCounters;

void kivTestGetGxmCounters(KivTestGxmCounters* out);
void kivTestResetGxmCounters(void);

/* While `error` (a negative code) is not 0, every pad read fails with it; 0 ends that. */
void kivTestSetPadReadError(KivInt32 error);

/* Moves the virtual system time (KIV_CLOCK=virtual) forward by `micros`, as between frames;
   no effect on the real clock. */
void kivTestAdvanceClock(KivUInt64 micros);

/* Lets only `bytes` more bytes be written to files on `device` ("savedata0"): the write
   that crosses the budget comes up short, later ones fail with KIV_IO_ERROR_NO_SPACE. A
   negative count lifts the budget; kivTestReset lifts all. 0 or KIV_TEST_ERROR_INVALID. */
KivInt32 kivTestFailWritesAfter(const char* device, KivInt64 bytes);

/* Audio frames played (or written) by all output ports since the start or kivTestReset,
   which also closes the KIV_AUDIO WAV file so that the next port opens it afresh. */
KivUInt64 kivTestAudioFramesPlayed(void);

/* One debug-font print (kivDbgFontPrint) waiting for the frame to be shown. */
typedef struct KivTestDbgFontPrint {
    KivInt32 x;
    KivInt32 y;
    KivUInt32 colour;
    char text[128]; /* terminated */
} KivTestDbgFontPrint;

/* Takes the waiting debug-font prints, oldest first, and empties the queue; copies at most
   `capacity` of them and returns how many were copied. */
KivUInt32 kivTestTakeDbgFontPrints(KivTestDbgFontPrint* out, KivUInt32 capacity);

/* While `error` (a negative code) is not 0, every system parameter read fails with it; 0 ends
   that, as does kivTestReset. */
void kivTestSetSystemParamError(KivInt32 error);

/* Makes kivAppUtilSaveDataGetFreeSpace answer `freeKiB` instead of the file system's room; a
   negative value, like kivTestReset, gives the real room again. */
void kivTestSetSaveDataFreeSpace(KivInt64 freeKiB);

/* While `on` is not 0 the shell's frame buffer is not there for applications: opening it
   fails with KIV_SHAREDFB_ERROR_NOT_OPEN. 0 ends that, as does kivTestReset. */
void kivTestHideSharedFb(KivInt32 on);

/* While `on` is not 0 every lightweight condition wait without a signal also ends within
   a microsecond, as if signalled (a stray wake-up). 0 ends that, as does kivTestReset. */
void kivTestStrayCondWakeups(KivInt32 on);

/* Copies the shared frame buffer's off-screen page (what a program drawing off screen drew
   last) as packed R,G,B,A rows, 960 x 544; KIV_TEST_ERROR_INVALID while no program has the
   shared frame buffer open, KIV_TEST_ERROR_TOO_SMALL when `capacity` cannot hold it. */
KivInt32 kivTestCopyOffScreenPage(uint8_t* rgba, KivSize capacity, KivUInt32* width,
                                  KivUInt32* height);

KIV_EXTERN_C_END

#endif

/* Audio output ports: frames of 16-bit PCM played at the port's rate.
 *
 * Where the sound goes is the setting KIV_AUDIO: "null" (the default) plays nothing but
 * takes each frame for as long as it would sound, in real time; a path ending in ".wav"
 * writes every frame, volume applied, to that 16-bit PCM WAV file at once (unpaced; the
 * file takes the rate and channels of the first port opened after it was named, later
 * ports append to it); "window" (the default when KIV_DISPLAY=window) plays through the
 * host's sound device, falling back to null when there is none.
 *
 * Calls return 0 (kivAudioOutOpenPort a port id > 0) or a negative code. */
#ifndef KIV_AUDIO_H
#define KIV_AUDIO_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* ---- Result codes ---- */
#define KIV_AUDIO_OUT_ERROR_INVALID_PORT ((KivInt32)0x80260001)
#define KIV_AUDIO_OUT_ERROR_INVALID_PARAMETER ((KivInt32)0x80260002)
#define KIV_AUDIO_OUT_ERROR_PORT_FULL ((KivInt32)0x80260003)
#define KIV_AUDIO_OUT_ERROR_INVALID_VOLUME ((KivInt32)0x80260004)
#define KIV_AUDIO_OUT_ERROR_INVALID_POINTER ((KivInt32)0x80260005)

/* Port types and modes. */
#define KIV_AUDIO_OUT_PORT_TYPE_MAIN 0
#define KIV_AUDIO_OUT_PORT_TYPE_BGM 1
#define KIV_AUDIO_OUT_PORT_TYPE_VOICE 2
#define KIV_AUDIO_OUT_MODE_MONO 0
#define KIV_AUDIO_OUT_MODE_STEREO 1

/* Ports open at once, over all types. */
#define KIV_AUDIO_OUT_MAX_PORTS 8
/* Samples per frame: a multiple of 64 in this range. */
#define KIV_AUDIO_OUT_MIN_SAMPLES 64
#define KIV_AUDIO_OUT_MAX_SAMPLES 65472

/* Channels that kivAudioOutSetVolume sets, and full volume (also the volume of a new port). */
#define KIV_AUDIO_VOLUME_FLAG_L 1
#define KIV_AUDIO_VOLUME_FLAG_R 2
#define KIV_AUDIO_VOLUME_0DB 32768

/* Rates 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or 48000 Hz. */
KivInt32 kivAudioOutOpenPort(KivInt32 type, KivInt32 samplesPerFrame, KivInt32 rate, KivInt32 mode);
/* Drops what the port has not played yet. */
KivInt32 kivAudioOutReleasePort(KivInt32 port);
/* Queues one frame (samplesPerFrame samples, interleaved left and right in stereo), blocking
 * while two frames already wait; a null frame waits until all queued frames have played. */
KivInt32 kivAudioOutOutput(KivInt32 port, const void* pcm);
/* Volumes 0 to KIV_AUDIO_VOLUME_0DB for the channels in `flags` (vol[0] left, vol[1] right;
 * a mono port takes the left one); they apply to frames queued from then on. */
KivInt32 kivAudioOutSetVolume(KivInt32 port, KivInt32 flags, const KivInt32* vol);

KIV_EXTERN_C_END

#endif

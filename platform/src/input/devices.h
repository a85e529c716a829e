// The host side of the pads, touch panels and motion sensor: what the input script, the
// window and the test hooks change, and the sampling that the vertical blank drives.
#pragma once

#include <cstdint>

namespace kivhost::input {

// Pad: buttons are platform bits, sticks 0 (left) and 1 (right) bytes 0-255.
void PressButtons(uint32_t bits);
void ReleaseButtons(uint32_t bits);
void SetButtons(uint32_t bits);
void SetStick(int stick, uint8_t x, uint8_t y);
// While `error` is not 0 every pad read fails with it.
void SetPadReadError(int32_t error);

// Touch: panel 0 front, 1 rear; finger 0-7; screen pixels of the 960x544 screen.
void TouchDown(int port, int finger, int x, int y);
void TouchUp(int port, int finger);

// What the system's own dialogs read and take: the buttons held now; the first finger down
// on a panel in screen pixels (false when none); buttons kept out of the program's samples.
uint32_t HeldButtons();
bool FirstFinger(int port, int* x, int* y);
void TakeButtons(uint32_t bits);

void SetAcceleration(const float xyz[3]);
void SetAngularVelocity(const float xyz[3]);

// Takes one sample of every device, stamped with `micros`; called at each vertical blank.
void SampleAll(uint32_t micros);

// Back to the state at start: nothing pressed or touched, sampling off, one sample taken.
void ResetAll();
void ResetPad();
void ResetTouch();
void ResetMotion();
void SamplePad(uint32_t micros);
void SampleTouch(uint32_t micros);
void SampleMotion(uint32_t micros);

}  // namespace kivhost::input

// The platform on the library: the desktop's own calls (the screen and its
// modes, presenting, keys, a request to quit), its RunPlatform, and the
// program's frame loop on them. No header of the library: the bench's
// presentation pass and the tests include it as they are.
#pragma once

#include "platform/platform.h"

#include <string>

// Opens the 800 x 600 x 8 screen, full screen where it can be had, else a
// window (windowed: a window only). False with a one-line reason.
bool OpenScreen(bool windowed, std::string* error);
// Back to the desktop; the screen's frame is gone.
void CloseScreen();
// The colours every frame is shown with, from now on.
void SetPalette(const Palette& palette);
// The frame the next picture is composed in, the screen's size. A switch of
// mode makes a new one.
Frame ScreenFrame();
// Draws the status lines over the top left corner of the screen's frame and
// shows it, when the frame tick comes (at once if it has come already).
void PresentFrame(const std::string status[3]);
// The keys held now, and the presses since the last call in the order they
// came, one of each key: a key's second press waits for the next call.
FrameInput ReadInput();
// True once the window's close button, or a signal, has asked the run to end.
bool QuitRequested();
// Full screen to window or back, the palette kept; when neither the new mode
// nor the old can be had again, false with a one-line reason.
bool SwitchScreenMode(std::string* error);
// What the status lines say of the screen: the display's refresh rate in
// hertz (0 when it reports none) and whether frames are page-flipped.
int RefreshRate();
bool PageFlipping();

// The run's step on the desktop: PresentFrame, the clock, the screen's rate
// and presentation, and F12's pictures saved in the working folder, else the
// pictures folder, else at home (SavePicture).
extern const RunPlatform kDesktop;

// For a failed start, or a change of screen mode that could set no mode: back
// to the desktop, "PROGRAM: WHY" on stderr; returns 1.
int StartUpFailed(const char* program, const std::string& why);

// The program on the desktop: start-up in the world file named (the built-in
// world when null), the frame loop until Esc or a request to quit, shutdown;
// with record not null the run is written there as a replay script. Returns
// the exit status.
int RunProgram(const char* program, const char* worldFile, const char* record = nullptr);

// What the program runs on: a screen of 800 x 600 palette indices, the
// keyboard and the process. Each platform (platform/allegro/ natively,
// platform/web/ in a browser) implements these functions in a folder of its
// own; the program and the core never see more of it than this.
#pragma once

#include "frame/frame.h"

#include <string>

// The keys held at the moment the frame reads them: the controls' keys and
// Esc. Named as replay scripts name them.
struct KeysHeld {
    bool left, right, up, down;
    bool lshift, rshift;
    bool alt, altgr;
    bool w, a, s, d, q, e;
    bool escape;
};

// The keys pressed since the last frame, each press once, however short.
struct KeysPressed {
    bool escape;
    bool altEnter;  // Enter with Alt or AltGr held: switch the screen mode
    bool tab;       // shows or hides the map
    bool f;         // freezes the view, or walks on
    bool space;     // adds the next sector visit of a frozen frame
    bool c, backspace, plus, minus, f5, f12;
};

// One frame's input.
struct FrameInput {
    KeysHeld held;
    KeysPressed pressed;
};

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
// The keys held now, and those pressed since the last call.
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

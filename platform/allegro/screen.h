// Inside the library's platform: the screen mode, the frames' way to the
// screen and their pace, and the keyboard. The program sees only
// platform/allegro/desktop.h; tests and the bench's presentation pass use these.
#pragma once

#include "platform/allegro/desktop.h"
#include "platform/allegro/library.h"

#include <atomic>
#include <string>

// 1: page flipping between two video pages; 0: double buffering onto the first.
extern int UseVideoMemory;

// Paces double buffering: a timer of the program's own ticking at the
// display's rate, or 70 a second where the library reports none.
struct FrameTimer {
    unsigned tickMs;  // a tick's length, rounded up; 0 when no timer runs
    int lastTick;     // the tick count when the last frame went
};
// The timer's ticks, counted on the library's timer thread.
extern std::atomic<int> frameTicks;
// Returns false when the library cannot install the timer.
bool StartFrameTimer(FrameTimer* timer);
// Waits for the tick after the last frame's (at once if it has come already).
void WaitForFrameTick(FrameTimer* timer);
void StopFrameTimer(FrameTimer* timer);

// Where WaitForNextTick reads the tick count and lets time pass.
struct TickSource {
    int (*ticks)();
    void (*rest)(unsigned milliseconds);
};
// Returns once the count differs from *lastTick, or after resting 2 * tickMs
// should it not move, and sets *lastTick to the count then.
void WaitForNextTick(const TickSource& source, unsigned tickMs, int* lastTick);

// Where frames are composed and how they reach the screen.
struct Presentation {
    BITMAP* videoPages[2];  // the second is null when double buffering
    int pageIndex;          // page the next frame is copied to
    BITMAP* frameBuffer;    // system bitmap every frame is composed in
    FrameTimer timer;       // double buffering's pace; vsync when it has none
};
// The screen's, while it is open.
extern Presentation screenPresentation;

// Starts the library, the keyboard and the 800 x 600 x 8 mode (autodetected,
// else windowed; windowedOnly skips the first try). On failure returns false
// with a one-line reason; the screen is then back in text mode.
bool StartScreen(bool windowedOnly, std::string* error);

// Makes the video pages and the frame buffer, decides UseVideoMemory and,
// when double buffering, starts the frame timer.
bool SetupPresentation(Presentation* p, std::string* error);
void Present(Presentation* p);
void ReleasePresentation(Presentation* p);
// The three status lines over the top left corner, in the library's font, in
// the palette's colour nearest to white.
void DrawStatus(BITMAP* frameBuffer, const std::string lines[3]);

// The palette set last, set again after a change of mode.
extern PALETTE screenPalette;

// Keys pressed since the last call, from every press the library has seen:
// a tap between two looks at key[] is lost there but kept here. Presses come
// in order and each key at most once a call; a key pressed again waits for
// the next call. Called once per frame.
KeysPressed ReadKeyPresses();
// The keys held now, from the library's key array.
KeysHeld ReadKeysHeld();
// Once the screen mode is set: the mouse, if there is one, its clicks noted
// for ReadClickedColumn, and the system's pointer shown over the window
// (ShowPointer again after each change of mode).
void WatchMouse();
void ShowPointer();
// The view's column the last click went down on since the last call, or -1.
int ReadClickedColumn();
// Once the keyboard is installed: notes every press and release for
// ReadKeyPresses, and Alt+Enter as Enter goes down, Alt held then.
void WatchKeys();
// After a change of mode: for a moment a key let go with no press seen
// counts as pressed, its press having gone while the windows changed.
void NoteModeSwitch();
// The window the library makes for a new screen mode starts with every key
// let go, though some are held still (Left held through Alt+Enter read as
// let go until pressed again): sets the arrows and Shift from the keyboard
// itself.
void ReadHeldKeys();

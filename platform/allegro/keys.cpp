// The keyboard: the keys held, from the library's key array; the keys
// pressed since the last frame, read from the library's keyboard buffer
// rather than from what is held at this moment; and the held keys read again
// from the keyboard itself after a change of screen mode.
#include "platform/allegro/screen.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

std::atomic<bool> altEnterPressed{false};
bool enterDown = false;  // on the library's input thread only

// The library calls this on its input thread for every press and release
// (bit 7 set), held repeats included. Alt is judged when Enter goes down:
// by the time the frame reads the keyboard buffer Alt may be let go.
void NoteAltEnter(int scancode) {
    if ((scancode & 0x7F) != KEY_ENTER) return;
    const bool down = (scancode & 0x80) == 0;
    if (down && !enterDown && (key[KEY_ALT] || key[KEY_ALTGR])) altEnterPressed = true;
    enterDown = down;
}
END_OF_FUNCTION(NoteAltEnter)

}  // namespace

void WatchAltEnter() {
    LOCK_FUNCTION(NoteAltEnter);
    keyboard_lowlevel_callback = NoteAltEnter;
}

KeysPressed ReadKeyPresses() {
    KeysPressed pressed = {};
    pressed.altEnter = altEnterPressed.exchange(false);
    while (keypressed()) {
        const int scancode = readkey() >> 8;
        if (scancode == KEY_ESC) pressed.escape = true;
        if (scancode == KEY_TAB) pressed.tab = true;
        if (scancode == KEY_F) pressed.f = true;
        if (scancode == KEY_SPACE) pressed.space = true;
        if (scancode == KEY_C) pressed.c = true;
        if (scancode == KEY_H) pressed.h = true;
        if (scancode == KEY_BACKSPACE) pressed.backspace = true;
        if (scancode == KEY_EQUALS || scancode == KEY_PLUS_PAD) pressed.plus = true;
        if (scancode == KEY_MINUS || scancode == KEY_MINUS_PAD) pressed.minus = true;
        if (scancode == KEY_F5) pressed.f5 = true;
        if (scancode == KEY_F12) pressed.f12 = true;
    }
    return pressed;
}

KeysHeld ReadKeysHeld() {
    KeysHeld held = {};
    // A held key reads as -1: non-zero is held.
    held.left = key[KEY_LEFT] != 0;
    held.right = key[KEY_RIGHT] != 0;
    held.up = key[KEY_UP] != 0;
    held.down = key[KEY_DOWN] != 0;
    held.lshift = key[KEY_LSHIFT] != 0;
    held.rshift = key[KEY_RSHIFT] != 0;
    held.alt = key[KEY_ALT] != 0;
    held.altgr = key[KEY_ALTGR] != 0;
    held.w = key[KEY_W] != 0;
    held.a = key[KEY_A] != 0;
    held.s = key[KEY_S] != 0;
    held.d = key[KEY_D] != 0;
    held.q = key[KEY_Q] != 0;
    held.e = key[KEY_E] != 0;
    held.escape = key[KEY_ESC] != 0;
    return held;
}

namespace {

// The keys the controls read as held, with the X key symbols that give them.
// Alt is left out: after Alt+Enter it is most often still held, and with it
// set the auto-repeat of a held Enter would switch the mode again and again.
struct HeldKey {
    int scancode;
    KeySym symbol;
};
constexpr HeldKey kHeldKeys[] = {{KEY_LEFT, XK_Left},      {KEY_RIGHT, XK_Right},
                                 {KEY_UP, XK_Up},          {KEY_DOWN, XK_Down},
                                 {KEY_LSHIFT, XK_Shift_L}, {KEY_RSHIFT, XK_Shift_R}};

bool Down(const char keymap[32], int keycode) {
    return keycode != 0 && (keymap[keycode / 8] >> (keycode % 8) & 1) != 0;
}

}  // namespace

void ReadHeldKeys() {
    // A connection of our own: the library's is its input thread's.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    char keymap[32];
    XQueryKeymap(display, keymap);
    // Only set: a key let go since the query has its release still to come.
    for (const HeldKey& k : kHeldKeys)
        if (Down(keymap, XKeysymToKeycode(display, k.symbol))) key[k.scancode] = -1;
    XCloseDisplay(display);
}

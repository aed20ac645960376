// The keyboard: the keys held, from the library's key array; the keys
// pressed, from every press and release the library sees, in order, each
// press acted on in a frame of its own if need be; and the held keys read
// again from the keyboard itself after a change of screen mode.
#include "platform/allegro/screen.h"

#include "app/keys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>

namespace {

std::atomic<bool> altEnterPressed{false};
bool enterDown = false;  // on the library's input thread only

// Every press and release (bit 7 set) from the library's input thread to the
// frame loop: one writer, one reader, no lock. Far more than a frame's worth;
// should it fill all the same, the newest events are dropped.
constexpr unsigned kKeyEvents = 256;
unsigned char keyEvents[kKeyEvents];
std::atomic<unsigned> eventsWritten{0}, eventsRead{0};

// The library calls this on its input thread for every press and release.
// Alt is judged when Enter goes down: by the time the frame reads the keys
// Alt may be let go.
void NoteKey(int scancode) {
    const unsigned written = eventsWritten.load(std::memory_order_relaxed);
    if (written - eventsRead.load(std::memory_order_acquire) < kKeyEvents) {
        keyEvents[written % kKeyEvents] = static_cast<unsigned char>(scancode);
        eventsWritten.store(written + 1, std::memory_order_release);
    }
    if ((scancode & 0x7F) != KEY_ENTER) return;
    const bool down = (scancode & 0x80) == 0;
    if (down && !enterDown && (key[KEY_ALT] || key[KEY_ALTGR])) altEnterPressed = true;
    enterDown = down;
}
END_OF_FUNCTION(NoteKey)

// The keys that act once per press, with the flag a press sets.
struct PressKey {
    int scancode;
    bool KeysPressed::*flag;
};
constexpr PressKey kPressKeys[] = {{KEY_ESC, &KeysPressed::escape},
                                   {KEY_TAB, &KeysPressed::tab},
                                   {KEY_F, &KeysPressed::f},
                                   {KEY_SPACE, &KeysPressed::space},
                                   {KEY_C, &KeysPressed::c},
                                   {KEY_H, &KeysPressed::h},
                                   {KEY_BACKSPACE, &KeysPressed::backspace},
                                   {KEY_EQUALS, &KeysPressed::plus},
                                   {KEY_PLUS_PAD, &KeysPressed::plus},
                                   {KEY_MINUS, &KeysPressed::minus},
                                   {KEY_MINUS_PAD, &KeysPressed::minus},
                                   {KEY_F5, &KeysPressed::f5},
                                   {KEY_F12, &KeysPressed::f12},
                                   {KEY_I, &KeysPressed::i},
                                   {KEY_OPENBRACE, &KeysPressed::openBracket},
                                   {KEY_CLOSEBRACE, &KeysPressed::closeBracket},
                                   {KEY_STOP, &KeysPressed::period},
                                   {KEY_COMMA, &KeysPressed::comma},
                                   {KEY_M, &KeysPressed::m}};

// The flag a press of the key sets, or null for a key that acts only while
// held (or not at all).
bool KeysPressed::*PressOf(int scancode) {
    for (const PressKey& k : kPressKeys)
        if (k.scancode == scancode) return k.flag;
    return nullptr;
}

// Presses not yet acted on, and for each key whether its last event was a
// press; the frame loop's thread only.
PendingPresses pending;
bool pressDown[128];

// How long after a change of mode a release with no press before it stands
// for a tap: the tap's release follows the new window within a frame or two,
// which on a loaded machine may be most of a second.
constexpr auto kAfterSwitch = std::chrono::seconds(2);
int switches = 0;  // changes of mode so far
std::chrono::steady_clock::time_point switchedAt;
// For each key, the count of changes of mode when its last event came: only
// a key's first event after a change can be a tap whose press went missing.
int lastEventSwitch[128];

// Moves the events written since the last look into the pending presses.
// Every press counts: with its repeat off the library passes on none for a
// held key. Right after a change of mode, a key's first event counts as a
// press when it is a release with no press before it: the press went while
// no window of ours held the keyboard (the library makes a new window), and
// only the release shows. At other times such a release is a key pressed
// elsewhere and let go here, or a second release of one press, which the
// library passes on now and then just after a change of mode.
void TakeKeyEvents() {
    const unsigned written = eventsWritten.load(std::memory_order_acquire);
    unsigned read = eventsRead.load(std::memory_order_relaxed);
    const bool afterSwitch =
        switches > 0 && std::chrono::steady_clock::now() - switchedAt < kAfterSwitch;
    for (; read != written; read++) {
        const int event = keyEvents[read % kKeyEvents];
        const int scancode = event & 0x7F;
        const bool press = (event & 0x80) == 0;
        bool KeysPressed::*flag = PressOf(scancode);
        if (flag == nullptr) continue;
        const bool tapUnseen =
            !press && !pressDown[scancode] && afterSwitch && lastEventSwitch[scancode] != switches;
        if (press || tapUnseen) QueuePress(&pending, flag);
        pressDown[scancode] = press;
        lastEventSwitch[scancode] = switches;
    }
    eventsRead.store(read, std::memory_order_release);
}

}  // namespace

void WatchKeys() {
    LOCK_FUNCTION(NoteKey);
    LOCK_VARIABLE(keyEvents);
    keyboard_lowlevel_callback = NoteKey;
}

void NoteModeSwitch() {
    switches++;
    switchedAt = std::chrono::steady_clock::now();
}

KeysPressed ReadKeyPresses() {
    const bool altEnter = altEnterPressed.exchange(false);
    TakeKeyEvents();
    KeysPressed pressed = TakePresses(&pending);
    pressed.altEnter = altEnter;
    // The library's own buffer is not read: kept empty, it never fills.
    clear_keybuf();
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

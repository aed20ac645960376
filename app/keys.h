// The program's keys, once: what each does and where it works. --help, the
// page's key line, the manual page and the README's table are made from this
// table or held to it by a test (tests/keys_test.cpp); an on-screen list of
// keys reads it too.
#pragma once

#include "platform/platform.h"

// Where a row's keys work: on the desktop (the library's platform), in the
// page (platform/web/), or both.
enum KeyPlace : unsigned { kOnDesktop = 1, kOnPage = 2, kEverywhere = kOnDesktop | kOnPage };

// One row of the table.
struct KeyUse {
    const char* keys;    // the keys as --help names them: "Up / Down", "Alt+Enter"
    const char* does;    // what they do, as --help says it: "walk forward / backward"
    unsigned where;      // KeyPlace bits
    const char* onPage;  // in the page, when it does something else there; else null
};

// In the order --help lists them.
extern const KeyUse kKeyUses[];
extern const int kKeyUseCount;

// The row's words in the page: onPage where it has them, else does.
inline const char* DoesOnPage(const KeyUse& use) { return use.onPage ? use.onPage : use.does; }

// Presses not yet acted on, oldest first, each as the flag it sets: every
// platform queues its keys' presses here as they come, and takes one frame's
// worth a frame.
constexpr int kPendingPresses = 64;
struct PendingPresses {
    bool KeysPressed::*flags[kPendingPresses];
    int count = 0;
};
// A press to act on; dropped when the queue is full.
void QueuePress(PendingPresses* pending, bool KeysPressed::*flag);
// One frame's presses: in order, each key at most once a frame, so a second
// press of a key waits for the next frame, and the presses after it with it.
KeysPressed TakePresses(PendingPresses* pending);

// The keys held as the control step takes them: W and S as Up and Down, A
// and D as Left and Right, Q and E as Alt with Left or Right (so a frame
// with Q or E held is a side-step frame, as with Alt); the six then let go.
// A recording of these replays the frame exactly.
KeysHeld ControlKeys(const KeysHeld& held);

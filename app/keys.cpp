// The table of keys. Its words are --help's, so they stay short: the manual
// page and the README say more around them.
#include "app/keys.h"

// Rows are in --help order; every row here works everywhere, and only F5, F12 and Alt+Enter give
// other words for the page.
const KeyUse kKeyUses[] = {
    {"Up / Down", "walk forward / backward", kEverywhere, nullptr},
    {"Left / Right", "turn left / right", kEverywhere, nullptr},
    {"Alt or AltGr + Left / Right", "step sideways", kEverywhere, nullptr},
    {"Shift", "doubles the speed of turning and walking", kEverywhere, nullptr},
    {"W / S, A / D", "as Up / Down, Left / Right", kEverywhere, nullptr},
    {"Q / E", "step sideways, as Alt + Left / Right", kEverywhere, nullptr},
    {"Tab", "the overhead map of the walk: in the corner, large, hidden", kEverywhere, nullptr},
    {"+ / -", "zoom the map in / out around the viewer", kEverywhere, nullptr},
    {"C", "tint each column by the room visit that claimed it", kEverywhere, nullptr},
    {"F", "freeze the view and build it again; F walks on", kEverywhere, nullptr},
    {"Space", "while frozen, add the next room the walk visited", kEverywhere, nullptr},
    {"Backspace", "while frozen, take the last room added away again", kEverywhere, nullptr},
    {"I", "the column inspector: one column's ray, claim and numbers", kEverywhere, nullptr},
    {"[ / ]", "inspect the column to the left / right; with Shift, ten columns", kEverywhere,
     nullptr},
    {"A click on the view", "with the inspector on, inspect the column clicked", kEverywhere,
     nullptr},
    {". / ,", "while frozen, add the next column's claim / take it back", kEverywhere, nullptr},
    {"M", "play the frame in slow motion, claim by claim; M pauses, Shift+M faster", kEverywhere,
     nullptr},
    {"F5", "read the world file again", kEverywhere,
     "R too: read the world file again, as the page keeps it"},
    {"F12", "save the picture shown as portalwalk-NNN.pcx, here or in Pictures", kEverywhere,
     "P too: download the picture shown as portalwalk-NNN.png (or .pcx)"},
    {"H", "show every key over the view; H again hides them", kEverywhere, nullptr},
    {"Alt+Enter", "switch between the full screen and a window", kEverywhere,
     "switch between the full screen and the page"},
    {"Esc, or closing the window", "end the run", kEverywhere, nullptr},
};
// Derived from the array's size, so adding or removing a row keeps it right; the table holds 22
// rows.
const int kKeyUseCount = sizeof kKeyUses / sizeof kKeyUses[0];

// Appends at count; once kPendingPresses presses are waiting, further presses are dropped without
// notice.
void QueuePress(PendingPresses* pending, bool KeysPressed::*flag) {
    if (pending->count < kPendingPresses) pending->flags[pending->count++] = flag;
}

// Walks the queue oldest first, setting each press's flag, and stops at the first flag already set
// this frame, so that press and every one after it stay queued. With Space, Space, Tab queued, one
// Space is taken, and Space, Tab wait for the next frame.
KeysPressed TakePresses(PendingPresses* pending) {
    KeysPressed pressed = {};
    int taken = 0;
    for (; taken < pending->count; taken++) {
        bool* flag = &(pressed.*pending->flags[taken]);
        // Stopping here, rather than skipping the repeat, keeps later presses behind it in order.
        if (*flag) break;
        *flag = true;
    }
    // The untaken presses move to the front so the next call starts from the oldest.
    pending->count -= taken;
    for (int i = 0; i < pending->count; i++)
        pending->flags[i] = pending->flags[i + taken];
    return pressed;
}

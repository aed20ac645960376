// What the program runs on. Each platform is a folder of its own
// (platform/allegro/ on the desktop, platform/web/ in a browser): it reads
// the keys into a frame's input, calls the run's step (app/run.h) once a
// frame and gives the step what only it can do (RunPlatform). A new platform
// is one more folder, and its line in CMake.
#pragma once

#include "frame/frame.h"

#include <ctime>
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
    bool h;  // shows or hides every key over the view
    // The column inspector: I shows or hides it, [ and ] move it (ten
    // columns with Shift); while frozen . and , add or take back one
    // column's claim, and M plays the frame in slow motion.
    bool i, openBracket, closeBracket, period, comma, m;
};

// One frame's input.
struct FrameInput {
    KeysHeld held;
    KeysPressed pressed;
    int clickedColumn = -1;  // the view's column a click went down on since the last frame, or -1
};

// What the run's step needs of its platform, as the platform's own
// functions.
struct RunPlatform {
    // Draws the three status lines over the top left corner of the frame and
    // shows it, when the platform's pace lets it.
    void (*show)(const Frame& frame, const std::string status[3]);
    // The clock in whole seconds: the frame rate is measured once a second.
    time_t (*now)();
    // What the status lines say of the screen: the display's refresh rate in
    // hertz (0 when it reports none) and whether frames are page-flipped.
    int (*refreshRate)();
    bool (*pageFlipping)();
    // F12: keeps the picture shown where the user finds it, named in *name;
    // false with why. Every platform has one: the desktop saves the next free
    // portalwalk-NNN.pcx (SavePicture: the working folder, else the pictures
    // folder, else home), the replay tool in its working folder, and the page
    // downloads it.
    bool (*keepPicture)(const Frame& picture, const Palette& palette, std::string* name,
                        std::string* why);
};

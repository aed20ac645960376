// What page.js calls in the core's WebAssembly: a run started from the
// textures it has written to the in-memory file system, one frame a step
// of the keys held and pressed, and world files opened by name.
#pragma once

#include "platform/platform.h"

#include <emscripten/emscripten.h>

#include "app/keys.h"

#include <cstdint>
#include <map>
#include <string>

// The page's keys as its key events leave them, each key one bit
// (WebKeyBit): those held, and the presses not yet acted on, queued as the
// desktop queues its own.
struct PageKeys {
    uint64_t held = 0;
    uint64_t heldOnce = 0;              // held for the next frame only: a touch button's tap
    std::map<std::string, int> downBy;  // KeyboardEvent.code -> the bit its key-down gave
    PendingPresses pending;
};
// A key down (KeyboardEvent.key and .code): its bit, or -1 for a key the
// program does not use.
int KeyDown(PageKeys* keys, const char* character, const char* code, bool repeat);
void KeyUp(PageKeys* keys, const char* code);
// A press of the key with that bit, as a button that stands for it makes.
void Press(PageKeys* keys, int bit);
// Every key let go (the view lost the focus): presses still to come stay.
void ReleaseKeys(PageKeys* keys);
// Every key let go and every press dropped: the run has ended.
void ForgetKeys(PageKeys* keys);
// One frame's input: the keys held and one frame's presses (TakePresses).
FrameInput TakeFrameInput(PageKeys* keys);

// The row of the program's table of keys that a bit of the page's key masks
// stands for, as "KEYS: WHAT THEY DO" in the page's words; the count of bits.
std::string WebKeyTitle(int bit);
int WebKeyCount();

// The page's run, for the editor's calls (editor_bridge.cpp).
struct Run;
Run* WebRun();

extern "C" {

// What the page and the core both name, as JSON: the screen's "width" and
// "height", "halfField" (radians either side of the heading), the
// "textures" the run reads from its folder, the "skins" in their numbers'
// order, and "keyTitles", for each bit of WebKeyBit, its row of the table
// of keys.
EMSCRIPTEN_KEEPALIVE const char* WebNames();

// Starts the run in the folder where the page has written the textures
// (and writes the worlds it opens): the tables, the textures (the palette
// of brickd.pcx is the run's) and the built-in world. Returns "" or the
// reason it cannot start.
EMSCRIPTEN_KEEPALIVE const char* WebStart(const char* folder);

// The bit of the page's key masks for a key event: by the character typed
// (KeyboardEvent.key) for the keys that show something, else by the key's
// place (KeyboardEvent.code); -1 for a key the program does not use.
EMSCRIPTEN_KEEPALIVE int WebKeyBit(const char* character, const char* code);

// The page's key events, as they come, while the run goes on: a key down
// (a held key's repeat too) gives its bit, or -1 for a key the program does
// not use; WebKeyTap holds a key for the next frame only (a touch button's
// tap); WebPress presses it once (a button that stands for it); the view's
// focus lost lets every key go.
EMSCRIPTEN_KEEPALIVE int WebKeyDown(const char* character, const char* code, int repeat);
EMSCRIPTEN_KEEPALIVE void WebKeyUp(const char* code);
EMSCRIPTEN_KEEPALIVE void WebKeyTap(const char* character, const char* code);
EMSCRIPTEN_KEEPALIVE void WebPress(const char* character, const char* code);
EMSCRIPTEN_KEEPALIVE void WebReleaseKeys();

// One frame of the run (StepRun) from the keys held now and one frame's
// presses, and the display's refresh rate for the status line. Returns
// kWebEnded when the run ends (Esc), the frame then not composed and every
// key let go and press dropped; kWebPictureSaved when F12 has kept the
// picture for the page to download (WebPictureName); else 0.
constexpr int kWebEnded = 1;
constexpr int kWebPictureSaved = 2;
EMSCRIPTEN_KEEPALIVE int WebFrame(int refreshHz);
// The run stopped by the page (nothing left to walk): every key let go and
// every press dropped, as at Esc.
EMSCRIPTEN_KEEPALIVE void WebStopKeys();
// A tap or click on the view: the column inspector, when on, follows column x.
EMSCRIPTEN_KEEPALIVE void WebInspectColumn(int x);

// The last frame as the canvas takes it: 800 x 600 RGBA, row by row,
// converted from its palette indices at this call.
EMSCRIPTEN_KEEPALIVE const uint32_t* WebPixels();

// The last frame as it was composed: 800 x 600 palette indices, row by row,
// and the 256 colours they stand for, RGBA as the canvas takes them.
EMSCRIPTEN_KEEPALIVE const unsigned char* WebIndices();
EMSCRIPTEN_KEEPALIVE const uint32_t* WebColours();

// 1: the plain column loop from the next frame on, even where the fast
// drawer runs; 0: the fast drawer again. For timing one against the other.
EMSCRIPTEN_KEEPALIVE void WebPlainDrawer(int plain);

// Reads and checks a world file (null: the built-in world) and walks it from
// its start. Returns "" or its fault, "FILE:LINE: message"; on a fault the
// world that was running goes on.
EMSCRIPTEN_KEEPALIVE const char* WebOpenWorld(const char* file);

// The viewer back at the world's start, the map and stepping off.
EMSCRIPTEN_KEEPALIVE void WebRestart();

// F12's picture: a PNG (png not 0, as at start) that the page writes from
// the frame (WebIndices) and its colours, else the PCX the program writes.
// Either is named as the desktop names it, portalwalk-NNN, the number the
// next free PCX's in the working folder, where the PCX stays.
EMSCRIPTEN_KEEPALIVE void WebPictureFormat(int png);
// The name of the picture WebFrame has just kept: the PCX in the working
// folder, or the PNG the page is to write.
EMSCRIPTEN_KEEPALIVE const char* WebPictureName();

// Records the walk from this frame on into the file, as portalwalk --record
// does: the world, the pose, each composed frame's keys. Returns "" or why not.
EMSCRIPTEN_KEEPALIVE const char* WebStartRecording(const char* file);
// Ends a recording with the last frame's pose (nothing when none is made).
// Returns "" or why the file is not whole.
EMSCRIPTEN_KEEPALIVE const char* WebEndRecording();
// Frames recorded so far, or -1 when not recording.
EMSCRIPTEN_KEEPALIVE int WebRecordedFrames();

// The room the viewer stands in, as the world file numbers them.
EMSCRIPTEN_KEEPALIVE int WebSector();

// The words over the last frame, a line each: the status lines, the stepping
// lines while frozen, a notice while it lasts and F5's fault; for a view
// shown too small to read them.
EMSCRIPTEN_KEEPALIVE const char* WebLines();

// The world walked is now the one read from this file (the editor's drawn
// world): F5 reads it again and a recording names it.
EMSCRIPTEN_KEEPALIVE void WebWalkingFile(const char* file);

// The keys that work in the page, from the program's table of keys: one line
// "KEYS<tab>WHAT THEY DO" each, in the table's order, for the page's key line.
EMSCRIPTEN_KEEPALIVE const char* WebKeyLines();

// The code panel: while the frame is held, the step shown as JSON: the file,
// function and line of the renderer that made it, the visit it belongs to
// and its depth, and the walk's visits as [sector, parent, depth, first
// column, last column]; {"frozen":false} while walking.
EMSCRIPTEN_KEEPALIVE const char* WebCodeStep();
// While held: the frame as it stood when this visit (from 0) was whole.
EMSCRIPTEN_KEEPALIVE void WebShowVisit(int visit);

// The map beside the view: the overhead map of the last frame's walk (its
// visits shown so far, its zoom, the inspected column's ray) drawn into a
// picture of its own, w x h palette indices row by row; null for a size
// under the map's least width or over twice the screen's.
EMSCRIPTEN_KEEPALIVE const unsigned char* WebMapBeside(int w, int h);
}

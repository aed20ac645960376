// The application: one start-up and shutdown for the program and its tools,
// the frame loop's pieces and its presentation, the player's controls and
// the built-in world.
#pragma once

#include "inspect/inspect.h"
#include "render/render.h"
#include "world/world.h"

#include "platform/allegro/library.h"

#include <atomic>
#include <ctime>
#include <string>

// Set by CloseProc from the library's event thread; read anew at every loop test.
extern std::atomic<int> quit;
// 1: page flipping between two video pages; 0: double buffering onto the first.
extern int UseVideoMemory;

// The viewer.
extern fixed playerX, playerY;
extern unsigned playerAngle;  // 0..8191; heading 0 looks along +y
extern Sector* playerSector;

void CloseProc();

// First thing in main: opens descriptors 0, 1 and 2 on /dev/null where they
// are closed; a lost X display then ends the run at once with one line
// "PROGRAM: lost the connection to the X display" and status 1; notes how
// the process was started to treat signals (see TakeOverSignals).
void PrepareProcess(const char* program);
// The name given to PrepareProcess, for messages.
const char* ProgramName();
// Every shared-memory segment the library makes for the screen is its
// owner's alone (mode 600) and marked for removal from the start: it goes
// with the last process holding it, however the run ends (process.cpp).

// SIGTERM, SIGINT, SIGHUP and SIGQUIT ask the run to end: once the library
// is installed, TakeOverSignals gives them a handler that only records the
// signal and sets quit (a loop leaves at its next test); signals ignored at
// start (SIGINT in a script's background job, SIGHUP under nohup) stay
// ignored; the crash signals get back what they had before the library.
void NoteSignals();  // by PrepareProcess, before the library is installed
void TakeOverSignals();
// While the library starts, sets or switches a mode, the end signals are held
// on this thread and acted on when released. The library's threads, made
// then, keep them held for good, so they reach only this thread.
void HoldEndSignals();
void ReleaseEndSignals();
// For a tool waiting on input from fd: an end signal also puts /dev/null in
// its place, so a read waiting there ends at once. -1 before fd is closed.
void EndInputOnSignal(int fd);
// Flushes standard output. On a write that failed, now or before, prints
// "PROGRAM: cannot write to standard output: REASON" on stderr (only once)
// and returns false.
bool FlushStandardOutput();
// Flushes and closes standard output; false as FlushStandardOutput.
bool CloseStandardOutput();
// What main returns: shuts the library down (its screen mode left first);
// then, when a signal asked the run to end, ends the process by that signal
// (status 128 + its number); else returns status, or 1 when standard output
// was not all written.
int FinishProcess(int status);

// Exit status for a wrong argument or a bad world file.
constexpr int kBadArgumentStatus = 2;

// What the command line asks for: a run (in the world file named, or the
// built-in world when null), or an exit with this status once ReadCommandLine
// has printed the help, the version or the usage line.
struct CommandLine {
    bool run;
    int status;
    const char* world;
};
CommandLine ReadCommandLine(int argc, char* argv[]);

// Starts the library, the keyboard and the 800 x 600 x 8 mode (autodetected,
// else windowed; windowedOnly skips the first try). On failure returns false
// with a one-line reason; the screen is then back in text mode.
bool StartScreen(bool windowedOnly, std::string* error);

// The three wall textures, loaded from the working directory.
struct Textures {
    TextureSt brick, brickd, weirdo;
};

// Checks "weirdo.pcx", "brick.pcx" and "brickd.pcx" in the working directory,
// in the order they load, before the screen opens: ReadPcxFile must take
// each, so the library's loader sees only files it reads as that one does.
// On the first fault returns false with the line LoadTextures would give,
// which names the folder.
bool CheckTextures(std::string* error);

// Loads "weirdo.pcx", "brick.pcx" and "brickd.pcx" into one palette, sets it
// (the palette of "brickd.pcx" is the run's) and copies them into textures.
// On failure releases what it made and returns false with a line naming the file.
bool LoadTextures(Textures* textures, PALETTE palette, std::string* error);
void FreeTextures(Textures* textures);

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

// Makes the video pages and the frame buffer, decides UseVideoMemory and,
// when double buffering, starts the frame timer.
bool SetupPresentation(Presentation* p, std::string* error);
// Makes only a memory frame buffer, with no video pages.
bool SetupMemoryFrame(Presentation* p, std::string* error);
void Present(Presentation* p);
void ReleasePresentation(Presentation* p);

// Switches between the full-screen and the windowed 800 x 600 x 8 mode: the
// video pages and the frame buffer are made again and the palette set again.
// When the new mode cannot be had, the one that worked is set again; only if
// that fails too does it return false, with a one-line reason, and the
// presentation is then released (its pointers null).
bool SwitchScreenMode(Presentation* p, const PALETTE palette, std::string* error);

// The built-in world: six sectors in a chain, 27 walls.
constexpr int kDemoVertices = 17;
constexpr int kDemoWalls = 27;
constexpr int kDemoSectors = 6;
// Gives the world its built-in vertices, walls and start; no set-up.
void DescribeDemoWorld(World* world);
// The built-in world when file is null, else the world file, read and
// checked; on a fault false with the line to print (see LoadWorldFile).
bool DescribeWorld(const char* file, World* world, std::string* error);
// SetupWorld with the three textures for the three skins; the walk's depth
// limit becomes the world's sector count.
void SetupWorld(World* world, Textures* textures);
void BuildDemoWorld(World* world, Textures* textures);  // both of the above

// Puts the viewer at the world's start.
void PlaceViewer(World* world);

// What a run owns from start-up to shutdown.
struct Run {
    PALETTE palette;
    Textures textures;
    World world;                // described by the caller before StartRun
    Presentation presentation;  // for FrameTarget::Memory only its frameBuffer
};

// Screen: the program's video pages and frame buffer. Memory: a plain
// memory frame buffer, for the tools, which show nothing.
enum class FrameTarget { Screen, Memory };

// Starts a run in this order: the library and the screen, the tables, the
// textures, the frames, the world's set-up; then places the viewer. On
// failure releases what it made and returns false with a one-line reason.
bool StartRun(Run* run, bool windowedOnly, FrameTarget target, std::string* error);
// Releases the frames, the textures and the tables, in this order.
void EndRun(Run* run);
// For a failed start, or a change of screen mode that could set no mode: back
// to text mode, "PROGRAM: WHY" on stderr; returns 1.
int StartUpFailed(const char* program, const std::string& why);

// Keys pressed since the last call, from the library's keyboard buffer,
// which it empties: a tap between two looks at key[] is lost there but kept
// here. Called once per frame.
struct KeyPresses {
    bool escape;
    bool altEnter;  // Enter went down with Alt or AltGr held: switch the screen mode
    bool tab;       // shows or hides the map
    bool f;         // freezes the view, or walks on
    bool space;     // adds the next sector visit of a frozen frame
};
KeyPresses ReadKeyPresses();
// Once the keyboard is installed: notes Alt+Enter as Enter goes down, Alt
// held then, for ReadKeyPresses.
void WatchAltEnter();
// The window the library makes for a new screen mode starts with every key
// let go, though some are held still (Left held through Alt+Enter read as
// let go until pressed again): sets the arrows and Shift from the keyboard
// itself.
void ReadHeldKeys();

// Turns and moves the viewer from the keys held now.
void ControlStep();

// One frame into the frame buffer: ceiling and floor, controls, the sector
// walk and the column drawing. No status text, no presentation.
void ComposeFrame(const Frame& frameBuffer);
// The upper half ceiling, the lower half floor.
void FillCeilingAndFloor(const Frame& frameBuffer);

// What the keys have asked to see of the renderer's insides.
struct Inspection {
    const Sector* sectors;  // the world, for the map
    int numSectors;
    bool mapShown;
    bool frozen;
    FrozenFrame frozenFrame;
};
void StartInspection(Inspection* inspection, const Sector* sectors, int numSectors);
void EndInspection(Inspection* inspection);
// One frame into the frame buffer as the keys ask: composed by ComposeFrame
// or, while frozen, the frozen frame as far as its steps have built it; then
// the map over it when shown. With nothing pressed or shown it is exactly
// ComposeFrame.
void ComposeView(Inspection* inspection, const KeyPresses& pressed, const Frame& frameBuffer);

// The frame rate, measured once per clock second.
struct FrameRate {
    int frameCount;   // frames since the last measurement, this one included
    time_t lastTime;  // the second of the last measurement
    float fps;        // 0 until the first measurement
};
void StartFrameRate(FrameRate* rate);
// Counts a composed frame, the clock reading now (whole seconds); when the
// second has changed, fps becomes the frames over the seconds since the last
// measurement.
void CountFrame(FrameRate* rate, time_t now);

// The three status lines over the top left corner.
void DrawStatus(BITMAP* frameBuffer, float fps);

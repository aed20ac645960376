// The program's pieces: its command line, the three textures, the built-in
// world, the inspection, the frame rate and the status lines, recordings and
// saved pictures. A run of the program puts them together, owns the viewer
// and reads the world file again (app/run.h); the keys are app/keys.h's. No
// header of the library or of X; the tools and the tests use it with no
// screen at all.
#pragma once

#include "files/files.h"
#include "inspect/draw.h"
#include "inspect/inspect.h"
#include "platform/platform.h"
#include "render/render.h"
#include "world/world.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// Exit status for a wrong argument or a bad world file.
constexpr int kBadArgumentStatus = 2;

// What the command line asks for: a run (in the world file named, or the
// built-in world when null; written to the recording named, when not null),
// or an exit with this status once ReadCommandLine has printed the help, the
// version or the usage line.
struct CommandLine {
    bool run;
    int status;
    const char* world;
    const char* record;
};
CommandLine ReadCommandLine(int argc, char* argv[]);

// The three wall textures, loaded from the texture folder (below).
struct Textures {
    TextureSt brick, brickd, weirdo;
};

// The folders the textures are looked for in, in order, each named once: the
// working folder ("" when it has no name), the program's own folder and the
// installed data folder beside it.
std::vector<std::string> TextureFolders();
// The first folder holding any of the three textures, or -1. The three are
// one set with one palette, so they are all read from that folder.
int FindTextureFolder(const std::vector<std::string>& folders);
// "A", "A and B", "A, B and C": folders for a message.
std::string ListFolders(const std::vector<std::string>& folders);
// Where the textures are read from: prefix is "" for the working folder, else
// the folder and a slash; lookedIn names that folder, or every folder tried
// when none holds them.
struct TextureSource {
    std::string prefix;
    std::string lookedIn;
};
TextureSource FindTextures();

// Checks "weirdo.pcx", "brick.pcx" and "brickd.pcx" in the texture folder,
// in the order they load, before the screen opens: each readable, 64 x 64,
// and drawing only with colours that brickd.pcx's palette, the run's, gives
// alike. On the first fault returns false with the line LoadTextures would
// give, which names the folder.
bool CheckTextures(std::string* error);

// Loads "weirdo.pcx", "brick.pcx" and "brickd.pcx" and copies them into
// textures; the palette of "brickd.pcx" becomes the run's. On failure
// releases what it made and returns false with a line naming the file.
bool LoadTextures(Textures* textures, Palette* palette, std::string* error);
void FreeTextures(Textures* textures);
// The renderer draws each wall's skin with its texture: brick, brickd, weirdo.
void BindSkins(RenderState* render, const Textures& textures);

// The built-in world, worlds/demo.world: six sectors in a chain, 27 walls.
constexpr int kDemoVertices = 17;
constexpr int kDemoWalls = 27;
constexpr int kDemoSectors = 6;
// Reads the built-in world's text into the world; no set-up. False only
// when the text built in is not a sound world, with the loader's line.
bool DescribeDemoWorld(World* world, std::string* error);
// The built-in world when file is null, else the world file, read and
// checked; on a fault false with the line to print (see LoadWorldFile).
bool DescribeWorld(const char* file, World* world, std::string* error);
bool BuildDemoWorld(World* world);  // DescribeDemoWorld, then SetupWorld

// The ceiling and floor colours of every frame.
constexpr int kCeilingColour = 36;
constexpr int kFloorColour = 2;
// The upper half ceiling, the lower half floor.
void FillCeilingAndFloor(const Frame& frame);

enum class MapMode { Hidden, Corner, Large };

// What the keys have asked to see of the renderer's insides.
struct Inspection {
    const Sector* sectors;  // the world, for the map
    int numSectors;
    MapMode map;
    int mapZoom;  // kMapZoomOut..kMapZoomIn; 0 fits the whole world
    bool tint;
    bool frozen;
    FrozenFrame frozenFrame = {};  // no pixels until frozen: ending it is always safe
    const World* world;            // for the words of the stepping line; null: none shown
    TintTable tintTable;           // made from the run's palette
    bool keysShown;                // H: every key over the view
    int hintFrames;                // frames the start's hint naming H is still shown
    std::string notice;            // a line shown for a moment: a picture's name, a reload's result
    int noticeFrames;              // frames it is still shown
    std::string fault;             // F5's fault, shown until a reload succeeds; empty: none
    int inspected;                 // the column the inspector follows; -1: none
    int slowMotion;                // claims a frame while a frozen frame plays; 0: still
};
void StartInspection(Inspection* inspection, const Sector* sectors, int numSectors);
// The column inspector's keys: I shows or hides it, [ and ] move it a
// column, ten with Shift.
void TakeColumnKeys(Inspection* in, const FrameInput& input);
// A frozen frame's steps: Space and Backspace a visit, . and , a column's
// claim, M plays or pauses the slow motion (started now: frozen by this
// very press), Shift+M plays it faster; then the slow motion's claims for
// this frame. The inspector follows the claims stepped.
void TakeStepKeys(Inspection* in, const FrameInput& input, bool frozenNow);
// The inspector's rows: who claimed its column and the numbers, with the
// function that works each out; none when it is off.
std::vector<std::string> InspectorRows(const Inspection& in, const WalkRecord& walk, int width);
// The inspected column's ray over the map drawn in box.
void DrawInspectedRay(const Inspection& in, const WalkRecord& walk, const Frame& frame,
                      const MapBox& box);
void EndInspection(Inspection* inspection);
// Rows of text over the view: kTextRow pixels apart, on a panel reaching
// kTextMargin beyond the letters either side.
constexpr int kTextRow = kTextCell + 3;
constexpr int kTextMargin = 6;
// The text in rows no wider than width pixels, broken between words, and a
// word wider than a row (a long path) broken where the row ends.
std::vector<std::string> WrapText(const std::string& text, int width);
// A notice shown for about two seconds.
void ShowNotice(Inspection* inspection, const std::string& text);
// The hint a run starts with, naming the key that shows every key; after a
// few seconds it fades. The program and the page start it, the tools do not.
constexpr const char* kKeysHint = "H: every key";
void StartKeysHint(Inspection* inspection);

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

// The three status lines: the sectors drawn, the frame rate with the
// display's refresh rate, and how frames are presented.
void StatusLines(int sectors, float fps, int refreshHz, bool pageFlipping, std::string lines[3]);
// The second status line while the view is frozen, in place of a frame rate.
constexpr const char* kFrozenStatusLine = "FPS: none, the view is frozen (F walks on)";

// A run written as a replay script (portalwalk --record FILE).
struct Recording {
    FILE* file;        // null: not recording
    std::string name;  // as given, for messages
    int frames;        // frame lines written
    int error;         // errno of the first failed write, 0 while all is well
    bool told;         // that failure has been reported
};
// The script's lines, each without its line end.
std::string RecordingHeader(const char* world);  // two comment lines; world null: built-in
std::string PoseLine(fixed x, fixed y, unsigned angle, int sector);
std::string FrameLine(const KeysHeld& held);
// The replay tool's own words for a frame's pose, as a comment, then the
// same pose in a world file's units and degrees, as the map's position line.
std::string LastFrameLine(fixed x, fixed y, unsigned angle, int sector);
// Whether FILE may be written as the recording: never the world file or a
// texture (under any name), and, when it exists, a regular file or a device
// (a FIFO would wait for a reader before any window opens). False with
// "cannot write the recording ..." and why.
bool CheckRecordingPath(const char* file, const char* worldFile, std::string* error);
// Opens FILE for writing; false with "cannot write the recording ..." when it cannot.
bool StartRecording(Recording* r, const char* file, std::string* error);
void RecordLine(Recording* r, const std::string& line);
void RecordFrame(Recording* r, const KeysHeld& held);
// Writes the last line and closes the file; false, with the reason, when any
// write failed, so a lost recording is never taken for a good one.
bool EndRecording(Recording* r, const std::string& lastLine, std::string* error);
// The first failed write, once, as it happens: true with the line to show.
bool RecordingFailedNow(Recording* r, std::string* error);

// The sector of the world that holds the point (on or inside all its walls),
// preferred first; -1 when none does.
int SectorHolding(const World& world, fixed x, fixed y, int preferred);

// "portalwalk-007.pcx" for 7.
std::string PictureName(int number);
constexpr int kMostPictures = 999;
// Where pictures are saved, in order: the working folder (""), the user's
// pictures folder ($XDG_PICTURES_DIR, else XDG_PICTURES_DIR in the desktop's
// user-dirs.dirs) and home, each named once.
std::vector<std::string> PictureFolders();
// Saves the picture as the first of portalwalk-001.pcx .. portalwalk-999.pcx
// that does not exist in the first of PictureFolders that takes it, named in
// *name (the bare name in the working folder, else the whole path). On
// failure returns false with each folder's reason and leaves no file behind.
bool SavePicture(const Frame& picture, const Palette& palette, std::string* name, std::string* why);
// The same in the working folder only, as the tools keep their pictures.
bool SavePictureHere(const Frame& picture, const Palette& palette, std::string* name,
                     std::string* why);
// F12: the frame as shown kept by the platform's keeper (SavePicture on the
// desktop), its name (or why it could not be kept) in a notice; a failure on
// standard error too.
using PictureKeeper = bool (*)(const Frame& picture, const Palette& palette, std::string* name,
                               std::string* why);
bool AnswerPicture(const Frame& shown, const Palette& palette, PictureKeeper keep, Inspection* in,
                   std::string* name);

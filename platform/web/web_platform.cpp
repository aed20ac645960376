// The browser's platform: what only the page can do (keys, a clock, showing a
// picture, downloads) is in page.js; the run it drives is held here. The page
// calls WebFrame 70 times a second with the keys held and pressed, puts the
// frame it leaves, through the run's palette, on its canvas, and downloads
// the pictures F12 keeps and the walks recorded.
#include "platform/web/web.h"

#include "app/column_inspection.h"
#include "app/demo_world.h"
#include "app/layout.h"
#include "app/run.h"
#include "app/saved_pictures.h"
#include "inspect/draw.h"
#include "inspect/inspect.h"
#include "tables/tables.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// What the page adds to the run: the frame composed and shown, and the frame
// as the canvas takes it.
struct Page {
    Frame frame;                 // composed by the step, status lines over it
    uint32_t shown[256];         // each palette entry as the canvas's RGBA
    std::vector<uint32_t> rgba;  // the frame as the canvas takes it
    int white;                   // the status lines' colour
    int refreshHz;               // the display's rate, as the page measured it
    bool started;
    std::string statusLines;  // as drawn over the last frame, a line each
    bool picturePng = true;   // F12 keeps a PNG for the page to write, else the PCX
    std::string pictureName;  // the picture kept in this frame, for the page to download
    bool pictureKept;         // F12 kept one in the frame just stepped
};

Run run;
Page page;
PageKeys keys;
std::string fault;      // what the last call that failed said
std::string worldFile;  // the file of the world walked, for F5

// A channel of 0..63 spread over 0..255, as an 8-bit screen shows it.
uint32_t Spread(int v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); }

// The entry closest to (r, g, b) (channels 0..63); the first of equals.
int NearestColour(const Palette& palette, int r, int g, int b) {
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 256; i++) {
        const Colour& c = palette.colours[i];
        const int dr = c.r - r, dg = c.g - g, db = c.b - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void ShowWith(const Palette& palette) {
    for (int i = 0; i < 256; i++) {
        const Colour& c = palette.colours[i];
        page.shown[i] = Spread(c.r) | Spread(c.g) << 8 | Spread(c.b) << 16 | 0xFF000000u;
    }
    // The status lines' colour, as the native program's makecol(255, 255, 255).
    page.white = NearestColour(palette, 63, 63, 63);
}

// The status lines in the program's own font; page.js then shows the frame,
// one an animation frame however many steps ran.
void ShowOnCanvas(const Frame& frame, const std::string status[3]) {
    const Canvas canvas = WholeCanvas(frame);
    for (int i = 0; i < 3; i++)
        DrawText(canvas, 0, i * kTextCell, status[i].c_str(), page.white);
    page.statusLines = status[0] + "\n" + status[1] + "\n" + status[2];
}

// F12 in the page: the PCX saved in the working folder as natively, which
// numbers the pictures; the page downloads it, or writes the same picture as
// a PNG of that number.
bool KeepPicture(const Frame& picture, const Palette& palette, std::string* name,
                 std::string* why) {
    if (!SavePicture(picture, palette, name, why)) return false;
    if (page.picturePng) *name = name->substr(0, name->size() - 4) + ".png";
    page.pictureName = *name;
    page.pictureKept = true;
    return true;
}

void ConvertFrame() {
    for (int y = 0; y < kScreenHeight; y++) {
        const unsigned char* from = page.frame.line[y];
        uint32_t* to = &page.rgba[static_cast<size_t>(y) * kScreenWidth];
        for (int x = 0; x < kScreenWidth; x++)
            to[x] = page.shown[from[x]];
    }
}

time_t Now() { return std::time(nullptr); }
int RefreshRate() { return page.refreshHz; }
// The page composes into memory and copies to its canvas: double buffering.
bool PageFlipping() { return false; }

const RunPlatform kPage = {ShowOnCanvas, Now, RefreshRate, PageFlipping, KeepPicture};

}  // namespace

const char* WebStart(const char* folder) {
    if (page.started) return "";
    // The textures are read from the working folder, as natively.
    if (chdir(folder) != 0) {
        fault = std::string("cannot use the folder ") + folder + ": " + std::strerror(errno);
        return fault.c_str();
    }
    if (!DescribeDemoWorld(&run.world, &fault) || !BeginRun(&run, true, &fault))
        return fault.c_str();
    if (!NewFrame(&page.frame, kScreenWidth, kScreenHeight)) return "out of memory for the frame";
    page.rgba.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    ShowWith(run.palette);
    page.started = true;
    return "";
}

const char* WebOpenWorld(const char* file) {
    World next;
    if (!DescribeWorld(file, &next, &fault)) return fault.c_str();
    worldFile = file ? file : "";
    // A recording names one world: a walk in another one ends it.
    WebEndRecording();
    OpenWorld(&run, std::move(next), file ? worldFile.c_str() : nullptr);
    return "";
}

void WebRestart() { WalkFromStart(&run); }

void WebPlainDrawer(int plain) { ChooseFrameDrawer(&run.render, plain != 0); }

int WebKeyDown(const char* character, const char* code, int repeat) {
    return KeyDown(&keys, character, code, repeat != 0);
}

void WebKeyUp(const char* code) { KeyUp(&keys, code); }

void WebKeyTap(const char* character, const char* code) {
    const int bit = WebKeyBit(character, code);
    if (bit >= 0) keys.heldOnce |= uint64_t{1} << bit;
}

void WebPress(const char* character, const char* code) { Press(&keys, WebKeyBit(character, code)); }

void WebReleaseKeys() { ReleaseKeys(&keys); }

void WebStopKeys() { ForgetKeys(&keys); }

int WebFrame(int refreshHz) {
    const FrameInput input = TakeFrameInput(&keys);
    if (EscEndsRun(input)) {
        ForgetKeys(&keys);
        return kWebEnded;
    }
    page.refreshHz = refreshHz;
    page.pictureKept = false;
    StepRun(&run, input, page.frame, kPage);
    return page.pictureKept ? kWebPictureSaved : 0;
}

void WebInspectColumn(int x) {
    if (run.view.inspected >= 0 && x >= 0 && x < kScreenWidth) run.view.inspected = x;
}

void WebPictureFormat(int png) { page.picturePng = png != 0; }

const char* WebPictureName() { return page.pictureName.c_str(); }

const char* WebStartRecording(const char* file) {
    WebEndRecording();
    if (!StartRecording(&run.recording, file, &fault)) return fault.c_str();
    RecordRunStart(&run);
    return "";
}

const char* WebEndRecording() {
    if (run.recording.file == nullptr) return "";
    if (!RecordRunEnd(&run, &fault)) return fault.c_str();
    return "";
}

int WebRecordedFrames() { return run.recording.file ? run.recording.frames : -1; }

int WebSector() { return run.playerSector; }

void WebWalkingFile(const char* file) {
    WebEndRecording();
    worldFile = file;
    run.worldFile = worldFile.c_str();
}

const char* WebLines() {
    static std::string lines;
    const ViewState& in = run.view;
    const Messages& messages = run.messages;
    lines = page.statusLines;
    if (in.frozen && run.viewed.world) {
        const SteppingLine line = DescribeSteps(*run.viewed.world, run.render.walk,
                                                in.frozenFrame.steps, in.frozenFrame.drawnBy);
        lines += "\n" + line.what + "\n" + line.keys;
        const std::string claims = ClaimsLine(in, run.render.walk);
        if (!claims.empty()) lines += "\n" + claims;
    }
    for (const std::string& row : InspectorRows(in, run.viewed, run.render.walk, kScreenWidth))
        lines += "\n" + row;
    if (messages.noticeFrames > 0) lines += "\n" + messages.notice;
    if (!messages.fault.empty()) lines += "\n" + messages.fault;
    return lines.c_str();
}

// Converted only when asked: the page shows one frame an animation frame,
// however many steps ran, and with WebGL it converts none.
const uint32_t* WebPixels() {
    ConvertFrame();
    return page.rgba.data();
}

// NewFrame's rows follow one another, w bytes apart.
const unsigned char* WebIndices() { return page.frame.line[0]; }

const uint32_t* WebColours() { return page.shown; }

Run* WebRun() { return &run; }

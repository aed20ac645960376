// The browser's platform: what only the page can do (keys, a clock, showing a
// picture) is in page.js; the run it drives is held here. The page calls
// WebFrame 70 times a second with the keys held and pressed, and puts the
// frame it leaves, through the run's palette, on its canvas.
#include "platform/web/web.h"

#include "app/app.h"
#include "inspect/draw.h"
#include "tables/tables.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct WebRun {
    Session session;
    Frame frame;                // composed by the frame function, status lines over it
    FrameRate rate;
    uint32_t shown[256];        // each palette entry as the canvas's RGBA
    std::vector<uint32_t> rgba;  // the frame as the canvas takes it
    int white;                  // the status lines' colour
    bool started;
};

WebRun run;
std::string fault;  // what the last call that failed said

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
        run.shown[i] = Spread(c.r) | Spread(c.g) << 8 | Spread(c.b) << 16 | 0xFF000000u;
    }
    // The status lines' colour, as the native program's makecol(255, 255, 255).
    run.white = NearestColour(palette, 63, 63, 63);
}

void DrawStatus(int refreshHz) {
    std::string lines[3];
    // The page composes into memory and copies to its canvas: double buffering.
    StatusLines(sc, run.rate.fps, refreshHz, false, lines);
    if (run.session.inspection.frozen) lines[1] = kFrozenStatusLine;
    const Canvas canvas = WholeCanvas(run.frame);
    for (int i = 0; i < 3; i++) DrawText(canvas, 0, i * kTextCell, lines[i].c_str(), run.white);
}

void ShowFrame() {
    for (int y = 0; y < kScreenHeight; y++) {
        const unsigned char* from = run.frame.line[y];
        uint32_t* to = &run.rgba[static_cast<size_t>(y) * kScreenWidth];
        for (int x = 0; x < kScreenWidth; x++) to[x] = run.shown[from[x]];
    }
}

// The viewer at the world's start, the map hidden and nothing frozen.
void Restart(Session* session) {
    EndInspection(&session->inspection);
    PlaceViewer(&session->world);
    StartInspection(&session->inspection, session->world.sectors.data(),
                    static_cast<int>(session->world.sectors.size()));
}

}  // namespace

const char* WebStart(const char* folder) {
    if (run.started) return "";
    // The textures are read from the working folder, as natively.
    if (chdir(folder) != 0) {
        fault = std::string("cannot use the folder ") + folder + ": " + std::strerror(errno);
        return fault.c_str();
    }
    AllocateTables();
    AllocateDisplayTable();
    DescribeDemoWorld(&run.session.world);
    if (!StartSession(&run.session, &fault)) return fault.c_str();
    if (!NewFrame(&run.frame, kScreenWidth, kScreenHeight)) return "out of memory for the frame";
    run.rgba.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    ShowWith(run.session.palette);
    StartFrameRate(&run.rate);
    run.started = true;
    return "";
}

const char* WebOpenWorld(const char* file) {
    World next;
    if (!DescribeWorld(file, &next, &fault)) return fault.c_str();
    Session& session = run.session;
    session.world = std::move(next);
    SetupWorld(&session.world, &session.textures);
    Restart(&session);
    return "";
}

void WebRestart() { Restart(&run.session); }

int WebFrame(uint32_t held, uint32_t pressed, int refreshHz) {
    const FrameInput input = WebInput(held, pressed);
    if (input.held.escape || input.pressed.escape) return 1;
    RunFrame(&run.session, input, run.frame);
    DrawExplanations(&run.session.inspection, run.frame);
    CountFrame(&run.rate, std::time(nullptr));
    DrawStatus(refreshHz);
    return 0;
}

// Converted only when asked: the page shows one frame an animation frame,
// however many steps ran, and with WebGL it converts none.
const uint32_t* WebPixels() {
    ShowFrame();
    return run.rgba.data();
}

// NewFrame's rows follow one another, w bytes apart.
const unsigned char* WebIndices() { return run.frame.line[0]; }

const uint32_t* WebColours() { return run.shown; }

Session* WebSession() { return &run.session; }

// The timed demo's figures (tools/bench.h). With a world file it also prints
// each frame's compose time and sector visits.
#include "tools/bench.h"

#include "app/controls.h"
#include "app/run_frame.h"
#include "process/process.h"
#include "tools/script.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern const char kTourRoute[];  // tools/routes/tour.txt, built in

namespace {

constexpr int kBadUse = 2;
// Passes of the route for each figure; odd, so the median is one pass.
constexpr int kPasses = 11;

struct Options {
    long frameLimit = -1;         // -1: the whole route
    bool plain = false;           // the plain column loop even where a fast drawer runs
    const char* world = nullptr;  // null: the built-in world
    const char* route = nullptr;  // null: the tour, or a turn at a world's start
};

struct Route {
    std::vector<ScriptCommand> commands;  // poses and frames, in order
    int frames = 0;
};

// What a frame's column draws, as EndFrame chose it: count rows from top,
// read from a 64-byte strip. count 0 draws nothing.
struct ColumnRun {
    const unsigned char* strip;
    int top, count;
};

struct Bench {
    Run run;
    Frame frameBuffer;          // in memory; the screen's only for the presentation pass
    const BenchScreen* screen;  // null: nothing is shown
    bool screenOpen;
    std::vector<ColumnRun> runs;  // frames x kScreenWidth
};

// Each frame's compose times over the passes, and its sector visits.
struct FrameFigures {
    std::vector<std::vector<long>> times;  // frames x passes
    std::vector<int> visits;
};

using Clock = std::chrono::steady_clock;

long Nanoseconds(Clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

int Usage(const char* why) {
    std::fprintf(stderr, "%s: %s\nusage: %s [--frames N] [--plain] [--world FILE] [ROUTE]\n",
                 ProgramName(), why, ProgramName());
    return kBadUse;
}

// Returns 0 when the arguments are sound, else the exit status. The bench
// that shows nothing points --present, its old option, to the one that shows.
int ParseOptions(int argc, char** argv, bool showing, Options* o) {
    for (int a = 1; a < argc; a++) {
        if (std::strcmp(argv[a], "--present") == 0 && !showing) {
            return Usage("--present: portalwalk-bench-present shows the frames");
        } else if (std::strcmp(argv[a], "--plain") == 0) {
            o->plain = true;
        } else if (std::strcmp(argv[a], "--frames") == 0) {
            char* end = nullptr;
            if (a + 1 == argc) return Usage("--frames needs a number");
            o->frameLimit = std::strtol(argv[++a], &end, 10);
            if (*end != '\0' || o->frameLimit < 1) return Usage("--frames needs a number above 0");
        } else if (std::strcmp(argv[a], "--world") == 0) {
            if (a + 1 == argc) return Usage("--world needs a FILE");
            o->world = argv[++a];
        } else if (argv[a][0] == '-' && argv[a][1] != '\0') {
            return Usage("unknown option");
        } else if (o->route != nullptr) {
            return Usage("only one ROUTE");
        } else {
            o->route = argv[a];
        }
    }
    return 0;
}

// Reads the route's poses and frames, up to the frame limit. Snapshots are
// for the replay; a timed demo writes nothing.
bool ReadRoute(FILE* in, long frameLimit, const World& world, Route* route, std::string* why) {
    const int sectors = static_cast<int>(world.sectorWalls.size());
    std::string line;
    ScriptCommand command;
    for (int lineNumber = 1; frameLimit < 0 || route->frames < frameLimit; lineNumber++) {
        const int got = ReadScriptLine(in, &line, why);
        if (got == 0) break;
        if (got < 0 || !ParseScriptLine(line, &command, why, sectors) ||
            (command.kind == CommandKind::Pose && !CheckPose(command, world, why))) {
            *why = "line " + std::to_string(lineNumber) + ": " + *why;
            return false;
        }
        if (command.kind == CommandKind::Frame) route->frames++;
        if (command.kind == CommandKind::Pose || command.kind == CommandKind::Frame)
            route->commands.push_back(command);
    }
    if (route->frames == 0) *why = "the route has no frames";
    return route->frames > 0;
}

// A whole turn to the left at the world's start, one frame a step.
std::string TurnAtStart(const World& world) {
    std::string route = "pose " + std::to_string(world.startX) + " " +
                        std::to_string(world.startY) + " " + std::to_string(world.startAngle) +
                        " " + std::to_string(world.startSector) + "\n";
    for (int f = 0; f < 8192 / 32; f++)
        route += "frame left\n";
    return route;
}

bool LoadRoute(const Options& o, const World& world, Route* route, std::string* why) {
    const std::string turn = o.world ? TurnAtStart(world) : std::string(kTourRoute);
    const char* name = o.route ? o.route : o.world ? "the turn at the start" : "the built-in tour";
    FILE* in = o.route ? std::fopen(o.route, "r")
                       : fmemopen(const_cast<char*>(turn.c_str()), turn.size(), "r");
    if (in == nullptr) {
        *why = std::string("cannot read ") + name + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = ReadRoute(in, o.frameLimit, world, route, why);
    std::fclose(in);
    if (!ok) *why = std::string(name) + ": " + *why;
    return ok;
}

// The floor's plain loops step down a column by the row pitch.
bool RowsEvenlySpaced(const Frame& b) {
    for (int y = 1; y < b.h; y++)
        if (b.line[y] != b.line[0] + static_cast<long>(y) * b.w) return false;
    return true;
}

// The program's start-up, into a memory frame buffer; the screen only when
// the presentation is to be measured.
bool StartUp(Bench* b, std::string* error) {
    b->screenOpen = false;
    if (!StartTool(&b->run, &b->frameBuffer, error)) return false;
    if (!RowsEvenlySpaced(b->frameBuffer)) {
        *error = "cannot create a plain memory frame buffer";
        EndTool(&b->run, &b->frameBuffer);
        return false;
    }
    if (b->screen) {
        if (!b->screen->open(b->run.palette, error)) {
            EndTool(&b->run, &b->frameBuffer);
            return false;
        }
        b->screenOpen = true;
    }
    return true;
}

void ShutDown(Bench* b) {
    EndTool(&b->run, &b->frameBuffer);
    if (b->screenOpen) b->screen->close();
}

// Start-up failed, or the screen could not be had again.
int Failed(Bench* b, const std::string& why) {
    if (b->screenOpen) b->screen->close();
    return ToolStartFailed(ProgramName(), why);
}

// The rows DrawSlither would write for the entry EndFrame picks for column x.
ColumnRun VisibleRun(const RenderState& r, int x) {
    const DisplayEntry& entry = ColumnEntry(r, x);
    const StripRows strip =
        ClipStrip((kScreenHeight >> 1) - (entry.height >> 17), entry.height >> 16, kScreenHeight);
    if (strip.count <= 0) return ColumnRun{nullptr, 0, 0};
    return ColumnRun{entry.texture->pixels.line[entry.column], strip.top, strip.count};
}

// One pass of the route from the program's start state; returns the time
// spent composing. With runs given, also records what every column drew;
// with figures given, each frame's time and visits.
long ComposePass(Bench* b, const Route& route, std::vector<ColumnRun>* runs,
                 FrameFigures* figures) {
    PlaceViewer(&b->run);
    Clock::duration spent{};
    size_t frame = 0;
    for (const ScriptCommand& command : route.commands) {
        if (command.kind == CommandKind::Pose) {
            ApplyPose(command, &b->run);
            continue;
        }
        const Clock::time_point start = Clock::now();
        RunFrame(&b->run, FrameInput{command.held, KeysPressed{}}, b->frameBuffer);
        const Clock::duration took = Clock::now() - start;
        spent += took;
        if (figures) {
            figures->times.resize(std::max(figures->times.size(), frame + 1));
            figures->times[frame].push_back(Nanoseconds(took));
            figures->visits.resize(std::max(figures->visits.size(), frame + 1));
            figures->visits[frame] = b->run.render.sc;
        }
        frame++;
        if (runs)
            for (int x = 0; x < kScreenWidth; x++)
                runs->push_back(VisibleRun(b->run.render, x));
    }
    return Nanoseconds(spent);
}

// The whole frame buffer in one memset: the fastest way to produce its bytes.
void ClearWhole(const Frame& frameBuffer) {
    std::memset(frameBuffer.line[0], 36, static_cast<size_t>(frameBuffer.w) * frameBuffer.h);
}

// The same bytes a row at a time. For a block this large glibc's memset
// takes a path that leaves the lines out of the cache, and the column writes
// after it then miss on every row (a floor of 145 us a frame here instead of
// 105 us); row by row, as the ceiling and floor fills go, they stay cached.
void ClearRows(const Frame& frameBuffer) {
    for (int y = 0; y < frameBuffer.h; y++)
        std::memset(frameBuffer.line[y], 36, static_cast<size_t>(frameBuffer.w));
}

// One column of the floor. Placed on a cache line as the renderer's strip
// loops are, so that neither loop straddles two fetch blocks by luck of the
// link: that alone moved either figure by some 40%.
[[gnu::noinline, gnu::aligned(64)]] void FloorColumn(unsigned char* p, long step, int count,
                                                     const unsigned char* strip) {
    for (int i = 0; i < count; i++, p += step)
        *p = strip[i & 63];
}

// The least work for the same frames: the frame buffer filled once, then
// each column's visible wall pixels written by a plain byte loop from its
// strip. Columns run right to left, odd ones upward and even ones downward,
// so that each starts in the rows the last one left in the cache: a column
// spans more lines than the first-level cache holds.
long FloorPass(Bench* b, int frames) {
    const Clock::time_point start = Clock::now();
    const long pitch = b->frameBuffer.w;
    for (int f = 0; f < frames; f++) {
        ClearRows(b->frameBuffer);
        const ColumnRun* runs = &b->runs[static_cast<size_t>(f) * kScreenWidth];
        for (int x = kScreenWidth - 1; x >= 0; x--) {
            const ColumnRun& run = runs[x];
            const int first = x & 1 ? run.top + run.count - 1 : run.top;
            FloorColumn(b->frameBuffer.line[0] + first * pitch + x, x & 1 ? -pitch : pitch,
                        run.count, run.strip);
        }
    }
    return Nanoseconds(Clock::now() - start);
}

long MemsetPass(Bench* b, int frames) {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < frames; f++)
        ClearWhole(b->frameBuffer);
    return Nanoseconds(Clock::now() - start);
}

long Median(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct PresentFigures {
    double fps;                  // frames over the whole loop's time
    std::vector<double> gapsMs;  // from each frame's presentation to the next's
};

// The program's step over the route, presented as the program presents.
void PresentPass(Bench* b, const Route& route, PresentFigures* figures) {
    PlaceViewer(&b->run);
    StartFrameRate(&b->run.rate);
    std::vector<Clock::time_point> shown;  // when each frame's presentation ended
    shown.reserve(static_cast<size_t>(route.frames));
    const Clock::time_point start = Clock::now();
    for (const ScriptCommand& command : route.commands) {
        if (quit) break;
        if (command.kind == CommandKind::Pose) {
            ApplyPose(command, &b->run);
            continue;
        }
        StepRun(&b->run, FrameInput{command.held, KeysPressed{}}, b->screen->frame(),
                *b->screen->platform);
        shown.push_back(Clock::now());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures->fps = route.frames / seconds;
    for (size_t f = 1; f < shown.size(); f++)
        figures->gapsMs.push_back(
            std::chrono::duration<double, std::milli>(shown[f] - shown[f - 1]).count());
}

// Frame rate, then the median, 95th percentile and spread of the gaps
// between frames (all 0 with fewer than two frames).
void PrintPresentFigures(PresentFigures figures) {
    std::vector<double>& gaps = figures.gapsMs;
    double p50 = 0, p95 = 0, sd = 0;
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        p50 = gaps[gaps.size() / 2];
        p95 = gaps[std::min(gaps.size() - 1, gaps.size() * 95 / 100)];
        double sum = 0, squares = 0;
        for (double g : gaps)
            sum += g;
        const double mean = sum / static_cast<double>(gaps.size());
        for (double g : gaps)
            squares += (g - mean) * (g - mean);
        sd = std::sqrt(squares / static_cast<double>(gaps.size()));
    }
    std::printf("present_fps=%.1f\n", figures.fps);
    std::printf("interval_ms_p50=%.2f\ninterval_ms_p95=%.2f\ninterval_ms_sd=%.2f\n", p50, p95, sd);
}

// Compose over floor, and compose over one memset of the frame.
struct Ratios {
    double floor, memset;
};

// Compose, floor and memset passes in turn, so that a load on the machine
// falls on all three alike. Prints the figures per frame. With figures
// given, also gathers each frame's. A signal stops it between passes, with
// nothing printed and false returned.
bool Measure(Bench* b, const Route& route, FrameFigures* figures, Ratios* ratios) {
    b->runs.reserve(static_cast<size_t>(route.frames) * kScreenWidth);
    ComposePass(b, route, &b->runs, nullptr);  // also warms the caches
    std::vector<long> compose, floor, clear;
    for (int p = 0; p < kPasses; p++) {
        if (quit) return false;
        compose.push_back(ComposePass(b, route, nullptr, figures) / route.frames);
        floor.push_back(FloorPass(b, route.frames) / route.frames);
        clear.push_back(MemsetPass(b, route.frames) / route.frames);
    }
    const long composeMedian = Median(compose);
    std::printf("frames=%d compose_ns_median=%ld compose_ns_min=%ld\n", route.frames, composeMedian,
                *std::min_element(compose.begin(), compose.end()));
    std::printf("floor_ns_median=%ld\n", Median(floor));
    std::printf("memset_ns_median=%ld\n", Median(clear));
    std::fflush(stdout);
    *ratios = Ratios{
        static_cast<double>(composeMedian) / static_cast<double>(std::max(1L, Median(floor))),
        static_cast<double>(composeMedian) / static_cast<double>(std::max(1L, Median(clear)))};
    return true;
}

// One line a frame: its median compose time and its sector visits (the
// final sc); then their means and largest values over the route.
void PrintFrameFigures(const FrameFigures& figures) {
    double timeSum = 0, visitSum = 0;
    long slowest = 0;
    int most = 0;
    for (size_t f = 0; f < figures.visits.size(); f++) {
        const long median = Median(figures.times[f]);
        std::printf("frame %zu compose_ns=%ld sc=%d\n", f + 1, median, figures.visits[f]);
        timeSum += static_cast<double>(median);
        visitSum += figures.visits[f];
        slowest = std::max(slowest, median);
        most = std::max(most, figures.visits[f]);
    }
    const double frames = static_cast<double>(figures.visits.size());
    std::printf("world compose_ns_mean=%.0f compose_ns_max=%ld sc_mean=%.1f sc_max=%d\n",
                timeSum / frames, slowest, visitSum / frames, most);
}

}  // namespace

int RunBench(int argc, char** argv, const BenchScreen* screen) {
    Options options;
    if (const int status = ParseOptions(argc, argv, screen != nullptr, &options)) return status;
    Bench bench;
    bench.screen = screen;
    Route route;
    std::string error;
    if (!DescribeWorld(options.world, &bench.run.world, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadUse;
    }
    if (!LoadRoute(options, bench.run.world, &route, &error)) {
        std::fprintf(stderr, "%s: %s\n", ProgramName(), error.c_str());
        return kBadUse;
    }
    // Signals end the bench between passes, with the screen or without it.
    TakeOverSignals();
    if (!StartUp(&bench, &error)) return Failed(&bench, error);
    FrameFigures figures;
    if (options.plain) ChooseFrameDrawer(&bench.run.render, true);
    // The column drawer the frame function takes for this frame buffer.
    std::printf("path=%s\n", FastFrameDrawerFits(bench.run.render, bench.frameBuffer)
                                 ? FrameDrawerName(bench.run.render)
                                 : "plain");
    Ratios ratios;
    // A signal cuts the figures short; it then ends the process.
    if (!Measure(&bench, route, options.world ? &figures : nullptr, &ratios)) {
        ShutDown(&bench);
        return 0;
    }
    if (options.world) PrintFrameFigures(figures);
    if (screen) {
        PresentFigures figures;
        PresentPass(&bench, route, &figures);
        PrintPresentFigures(figures);
    }
    std::printf("ratio=%.3f\n", ratios.floor);
    std::printf("compose_over_memset=%.2f\n", ratios.memset);
    ShutDown(&bench);
    return 0;
}

// The tour composed 11 times through the frame function, as WebAssembly:
// prints the time a frame takes, the median and the fastest of the passes,
// as the native bench does (compose_ns_median, compose_ns_min). With
// --plain, the plain column loop even where the fast drawer runs, as the
// bench's --plain. A figure, never asserted: the machine may be shared.
#include "app/run_frame.h"
#include "render/render.h"
#include "tables/tables.h"
#include "tests/scene.h"
#include "tools/script.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPasses = 11;

// The tour's poses and frames, read once so the passes time only the frames.
bool ReadTour(std::vector<ScriptCommand>* commands, std::string* why) {
    FILE* in = std::fopen(TOUR_ROUTE, "r");
    if (in == nullptr) {
        *why = "cannot read " TOUR_ROUTE;
        return false;
    }
    std::string line;
    ScriptCommand command;
    int got;
    while ((got = ReadScriptLine(in, &line, why)) == 1) {
        if (!ParseScriptLine(line, &command, why, kDemoSectors)) break;
        if (command.kind == CommandKind::Pose || command.kind == CommandKind::Frame)
            commands->push_back(command);
    }
    std::fclose(in);
    return got == 0;
}

// Nanoseconds a frame over one pass of the tour.
double OnePass(const std::vector<ScriptCommand>& tour, bool plain, int* frames, const char** path,
               std::string* why) {
    Scene scene;
    if (!OpenScene(&scene, nullptr, why)) return -1;
    ChooseFrameDrawer(&scene.run.render, plain);
    *path = FrameDrawerName(scene.run.render);
    std::chrono::steady_clock::duration spent{};
    *frames = 0;
    for (const ScriptCommand& command : tour) {
        if (command.kind == CommandKind::Pose) {
            ApplyPose(command, &scene.run);
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        RunFrame(&scene.run, FrameInput{command.held, KeysPressed{}}, scene.frame);
        spent += std::chrono::steady_clock::now() - start;
        ++*frames;
    }
    CloseScene(&scene);
    return std::chrono::duration<double, std::nano>(spent).count() / *frames;
}

}  // namespace

int main(int argc, char** argv) {
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    AllocateTables();
    std::vector<ScriptCommand> tour;
    std::string why;
    if (!ReadTour(&tour, &why)) {
        std::fprintf(stderr, "tour_compose: %s\n", why.c_str());
        return 1;
    }
    std::vector<double> passes;
    int frames = 0;
    const char* path = "";
    for (int p = 0; p < kPasses; p++) {
        const double ns = OnePass(tour, plain, &frames, &path, &why);
        if (ns < 0) {
            std::fprintf(stderr, "tour_compose: %s\n", why.c_str());
            return 1;
        }
        passes.push_back(ns);
    }
    std::sort(passes.begin(), passes.end());
    std::printf("path=wasm-%s frames=%d compose_ns_median=%.0f compose_ns_min=%.0f\n", path, frames,
                passes[kPasses / 2], passes[0]);
    return 0;
}

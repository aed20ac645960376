// The tests' shared scene.
#include "tests/scene.h"
#include "app/run_frame.h"
#include "tools/script.h"

#include <cstdio>
#include <cstdlib>

// Steps run in order: the world is described, the run started, then the frame allocated; if the
// frame cannot be had the started run is ended first, so a false return after StartRun leaves no
// run to close.
bool OpenScene(Scene* scene, const char* worldFile, std::string* error) {
    // The frame starts empty, so its fields hold known values even when an earlier step fails.
    scene->frame = Frame{0, 0, nullptr};
    if (!DescribeWorld(worldFile, &scene->run.world, error)) return false;
    if (!StartRun(&scene->run, error)) return false;
    if (NewFrame(&scene->frame, kScreenWidth, kScreenHeight)) return true;
    EndRun(&scene->run);
    *error = "no memory for the frame";
    return false;
}

void CloseScene(Scene* scene) {
    FreeFrame(&scene->frame);
    EndRun(&scene->run);
}

void PlaceAt(Run* run, fixed x, fixed y, unsigned angle, int sector) {
    run->playerX = x;
    run->playerY = y;
    run->playerAngle = angle;
    run->playerSector = sector;
}

void MiddleOf(const Sector& room, fixed* x, fixed* y) {
    // The corners are summed in 64 bits before dividing; for example, corners (0,0), (4,0), (4,4)
    // and (0,4) give (2,2).
    int64_t sx = 0, sy = 0;
    for (int k = 0; k < room.numWalls; k++) {
        sx += room.walls[k].x;
        sy += room.walls[k].y;
    }
    *x = static_cast<fixed>(sx / room.numWalls);
    *y = static_cast<fixed>(sy / room.numWalls);
}

bool MakeWorld(const char* makeWorld, const std::string& kind, int size, const std::string& file) {
    const std::string command =
        std::string(makeWorld) + " " + kind + " " + std::to_string(size) + " " + file;
    return std::system(command.c_str()) == 0;
}

uint64_t FrameHash(const Frame& frame) {
    // The 64-bit FNV-1a offset basis; each pixel is xored in and then multiplied by the prime, so
    // pixel order changes the hash.
    uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < frame.h; y++)
        for (int x = 0; x < frame.w; x++)
            h = (h ^ frame.line[y][x]) * 1099511628211ull;
    return h;
}

bool PlayRoute(Scene* scene, const char* route, const std::function<void(int)>& each,
               std::string* why) {
    FILE* in = std::fopen(route, "r");
    if (in == nullptr) {
        *why = std::string("cannot read ") + route;
        return false;
    }
    std::string line;
    ScriptCommand command;
    int frames = 0, got;
    const int sectors = static_cast<int>(scene->run.world.sectors.size());
    // Reading stops on any result but 1; a result of 0 is the end that counts as success, while a
    // parse failure breaks with got still 1, so false is returned.
    while ((got = ReadScriptLine(in, &line, why)) == 1) {
        if (!ParseScriptLine(line, &command, why, sectors)) break;
        if (command.kind == CommandKind::Pose) ApplyPose(command, &scene->run);
        // Only frame lines run a frame and count, so the numbers passed to each start at 1 and
        // skip pose lines.
        if (command.kind != CommandKind::Frame) continue;
        RunFrame(&scene->run, FrameInput{command.held, KeysPressed{}}, scene->frame);
        each(++frames);
    }
    std::fclose(in);
    return got == 0;
}

RenderState TestRender;

void Walk(const Sector* sector, unsigned heading, fixed x, fixed y) {
    RenderState* r = &TestRender;
    BeginFrame(r);
    // Each column is stamped one below the UFC that BeginFrame left, so the walk finds no column
    // claimed in this frame.
    for (int i = 0; i < kScreenWidth; i++)
        r->DisplayTable[i].frame = static_cast<uint8_t>(r->UFC - 1);
    DrawSector(r, sector, heading, x, y, 0, kScreenWidth - 1);
    ChooseColumnEntries(r);
}

// The pieces of one pass of the frame loop: composing the view, the frame
// rate and the status lines' words.
#include "app/run.h"

#include <cstdio>
#include <cstring>

void FillCeilingAndFloor(const Frame& frameBuffer) {
    // The middle row is floor: rows above it ceiling, it and those below floor.
    const int middle = kScreenHeight >> 1;
    for (int y = 0; y < kScreenHeight; y++)
        std::memset(frameBuffer.line[y], y < middle ? kCeilingColour : kFloorColour, kScreenWidth);
}

void ComposeFrame(Run* run, const KeysHeld& held, const Frame& frameBuffer) {
    // The fast drawer paints the ceiling and floor with the walls, each
    // pixel once; nothing before it reads or writes the frame buffer.
    RenderState* render = &run->render;
    const bool fast = FastFrameDrawerFits(*render, frameBuffer);
    if (!fast) FillCeilingAndFloor(frameBuffer);
    ControlStep(run, held);
    LimitWalkDepth(render, static_cast<int>(run->world.sectors.size()));
    BeginFrame(render);
    DrawSector(render, &run->world.sectors[static_cast<size_t>(run->playerSector)],
               run->playerAngle, run->playerX, run->playerY, 0, kScreenWidth - 1);
    if (fast) {
        DrawFastFrame(render, frameBuffer, kCeilingColour, kFloorColour);
    } else {
        EndFrame(render, frameBuffer);
    }
}

void StartFrameRate(FrameRate* rate) {
    rate->frameCount = 0;
    rate->lastTime = std::time(nullptr);
    rate->fps = 0.0f;
}

void CountFrame(FrameRate* rate, time_t now) {
    rate->frameCount++;
    if (now == rate->lastTime) return;
    rate->fps = static_cast<float>(rate->frameCount) / static_cast<float>(now - rate->lastTime);
    rate->frameCount = 0;
    rate->lastTime = now;
}

void StatusLines(int sectors, float fps, int refreshHz, bool pageFlipping, std::string lines[3]) {
    char text[96];
    std::snprintf(text, sizeof text, "Sectors in display: %d", sectors);
    lines[0] = text;
    std::snprintf(text, sizeof text, "FPS: %0.2f with refresh rate %dhz", static_cast<double>(fps),
                  refreshHz);
    lines[1] = text;
    lines[2] = pageFlipping ? "Using page flipping" : "Using double buffering";
}

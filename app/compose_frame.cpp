// One view composed into the frame: ceiling and floor, the controls, the
// walk and the columns.
#include "app/controls.h"
#include "app/run_frame.h"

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

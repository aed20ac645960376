// The pieces of one pass of the frame loop: composing the frame, the status
// lines and presenting it by page flipping or double buffering.
#include "app/app.h"

#include <cstring>

constexpr int kCeilingColour = 36;
constexpr int kFloorColour = 2;

void FillCeilingAndFloor(const Frame& frameBuffer) {
    // The middle row is floor: rows above it ceiling, it and those below floor.
    const int middle = kScreenHeight >> 1;
    for (int y = 0; y < kScreenHeight; y++)
        std::memset(frameBuffer.line[y], y < middle ? kCeilingColour : kFloorColour, kScreenWidth);
}

void ComposeFrame(const Frame& frameBuffer) {
    // The fast drawer paints the ceiling and floor with the walls, each
    // pixel once; nothing before it reads or writes the frame buffer.
    const bool fast = FastFrameDrawerFits(frameBuffer);
    if (!fast) FillCeilingAndFloor(frameBuffer);
    ControlStep();
    sc = 1;
    BeginFrame();
    DrawSector(playerSector, playerAngle, playerX, playerY, 0, kScreenWidth - 1);
    if (fast) {
        FastFrameDrawer(frameBuffer, kCeilingColour, kFloorColour);
    } else {
        EndFrame(frameBuffer);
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

void DrawStatus(BITMAP* frameBuffer, float fps) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    textprintf(frameBuffer, font, 0, 0, makecol(255, 255, 255), "Sectors in display: %d", sc);
    textprintf(frameBuffer, font, 0, 8, makecol(255, 255, 255), "FPS: %0.2f with refresh rate %dhz",
               static_cast<double>(fps), get_refresh_rate());
    textprintf(frameBuffer, font, 0, 16, makecol(255, 255, 255),
               UseVideoMemory ? "Using page flipping" : "Using double buffering");
#pragma GCC diagnostic pop
}

bool SetupPresentation(Presentation* p, std::string* error) {
    p->pageIndex = 0;
    p->videoPages[0] = create_video_bitmap(SCREEN_W, SCREEN_H);
    p->videoPages[1] = create_video_bitmap(SCREEN_W, SCREEN_H);
    p->frameBuffer = nullptr;
    p->timer.tickMs = 0;
    if (p->videoPages[0] == nullptr) {
        *error = "cannot create a video page";
        ReleasePresentation(p);
        return false;
    }
    if (p->videoPages[1] == nullptr) {
        show_video_bitmap(p->videoPages[0]);
        UseVideoMemory = 0;
        // Without the timer the retrace paces, or nothing does, as before.
        StartFrameTimer(&p->timer);
    } else {
        UseVideoMemory = 1;
    }
    p->frameBuffer = create_system_bitmap(SCREEN_W, SCREEN_H);
    if (p->frameBuffer == nullptr) {
        *error = "cannot create the frame buffer";
        ReleasePresentation(p);
        return false;
    }
    return true;
}

bool SetupMemoryFrame(Presentation* p, std::string* error) {
    p->pageIndex = 0;
    p->videoPages[0] = p->videoPages[1] = nullptr;
    p->timer.tickMs = 0;
    p->frameBuffer = create_bitmap(SCREEN_W, SCREEN_H);
    if (p->frameBuffer == nullptr) {
        *error = "cannot create the frame buffer";
        return false;
    }
    return true;
}

void Present(Presentation* p) {
    BITMAP* page = p->videoPages[p->pageIndex];
    if (UseVideoMemory) {
        blit(p->frameBuffer, page, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        show_video_bitmap(page);
        p->pageIndex ^= 1;
    } else {
        if (p->timer.tickMs != 0)
            WaitForFrameTick(&p->timer);
        else
            vsync();
        blit(p->frameBuffer, page, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    }
}

void ReleasePresentation(Presentation* p) {
    StopFrameTimer(&p->timer);
    if (p->videoPages[0]) destroy_bitmap(p->videoPages[0]);
    if (p->videoPages[1]) destroy_bitmap(p->videoPages[1]);
    if (p->frameBuffer) destroy_bitmap(p->frameBuffer);
    // A failed change of screen mode leaves it released; shutdown releases it again.
    *p = Presentation{};
}

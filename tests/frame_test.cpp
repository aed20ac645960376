// The frame loop's own pieces: the ceiling and floor fills, the frame-rate
// measurement and the three status lines.
#include "app/app.h"
#include "platform/allegro/library.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ComposeFrame, CeilingOverFloorWithTheMiddleRowFloor) {
    // A room with no walls, as the first frame of a fresh display table: no
    // entry is current and none draws, so only the two fills show.
    Sector empty{nullptr, 0};
    playerSector = &empty;
    playerX = playerY = 0;
    playerAngle = 0;
    sc = 99;
    const uint8_t before = UFC;
    Frame frame;
    ASSERT_TRUE(NewFrame(&frame, kScreenWidth, kScreenHeight));
    ClearFrame(frame, 7);
    ComposeFrame(frame);
    EXPECT_EQ(sc, 1);
    EXPECT_EQ(UFC, static_cast<uint8_t>(before + 1));
    for (int x : {0, 1, 400, 799}) {
        for (int y = 0; y < 600; y++)
            ASSERT_EQ(frame.line[y][x], y < 300 ? 36 : 2) << "column " << x << " row " << y;
    }
    FreeFrame(&frame);
}

struct Tick {
    time_t now;  // the clock at the frame
    float fps;   // then, after the frame
    int frameCount;
    time_t lastTime;
};

TEST(FrameRate, MeasuredOnlyWhenTheSecondChanges) {
    FrameRate rate{0, 100, 0.0f};  // as StartFrameRate leaves it at second 100
    const Tick ticks[] = {
        // The first, partial second: no measurement yet, then four frames in it.
        {100, 0.0f, 1, 100},
        {100, 0.0f, 2, 100},
        {100, 0.0f, 3, 100},
        {101, 4.0f, 0, 101},
        // Six frames over three seconds.
        {101, 4.0f, 1, 101},
        {101, 4.0f, 2, 101},
        {101, 4.0f, 3, 101},
        {101, 4.0f, 4, 101},
        {101, 4.0f, 5, 101},
        {104, 2.0f, 0, 104},
        // One frame in the next second.
        {105, 1.0f, 0, 105},
    };
    int frame = 0;
    for (const Tick& t : ticks) {
        CountFrame(&rate, t.now);
        SCOPED_TRACE(testing::Message() << "frame " << ++frame);
        EXPECT_EQ(rate.fps, t.fps);
        EXPECT_EQ(rate.frameCount, t.frameCount);
        EXPECT_EQ(rate.lastTime, t.lastTime);
    }
}

// The status lines as the program prints them, against the same text drawn
// from the exact strings.
TEST(DrawStatus, ThreeLinesInTheTopLeftCorner) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    text_mode(-1);  // as at start-up: text without a background box
#pragma GCC diagnostic pop
    const int white = makecol(255, 255, 255);
    const std::string refresh = std::to_string(get_refresh_rate());
    struct Case {
        int sectors, useVideoMemory;
        float fps;
        const char* lines[3];
    };
    const std::string fpsLine = "FPS: 12.50 with refresh rate " + refresh + "hz";
    const std::string zeroLine = "FPS: 0.00 with refresh rate " + refresh + "hz";
    const Case cases[] = {
        {1, 0, 0.0f, {"Sectors in display: 1", zeroLine.c_str(), "Using double buffering"}},
        {3, 1, 12.5f, {"Sectors in display: 3", fpsLine.c_str(), "Using page flipping"}},
    };
    BITMAP* got = create_bitmap(kScreenWidth, 24);
    BITMAP* want = create_bitmap(kScreenWidth, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[2]);
        sc = c.sectors;
        UseVideoMemory = c.useVideoMemory;
        clear_to_color(got, 36);
        clear_to_color(want, 36);
        DrawStatus(got, c.fps);
        for (int line = 0; line < 3; line++)
            textout_ex(want, font, c.lines[line], 0, 8 * line, white, -1);
        int differ = 0;
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < kScreenWidth; x++)
                differ += got->line[y][x] != want->line[y][x];
        EXPECT_EQ(differ, 0);
    }
    destroy_bitmap(want);
    destroy_bitmap(got);
}

}  // namespace

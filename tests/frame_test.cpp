// The frame loop's own pieces: the ceiling and floor fills, the frame-rate
// measurement and the three status lines.
#include "app/run.h"
#include "app/run_frame.h"
#include "platform/allegro/screen.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

TEST(ComposeFrame, CeilingOverFloorWithTheMiddleRowFloor) {
    // A room with no walls, as the first frame of a fresh display table: no
    // entry is current and none draws, so only the two fills show.
    ::Run run{};  // ::, as Test has a Run of its own
    run.world.sectors.assign(1, Sector{nullptr, 0});
    run.playerSector = 0;
    run.render.sc = 99;
    const uint8_t before = run.render.UFC;
    Frame frame;
    ASSERT_TRUE(NewFrame(&frame, kScreenWidth, kScreenHeight));
    ClearFrame(frame, 7);
    ComposeFrame(&run, KeysHeld{}, frame);
    EXPECT_EQ(run.render.sc, 1);
    EXPECT_EQ(run.render.UFC, static_cast<uint8_t>(before + 1));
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

// The status lines' words, as the program has always printed them.
TEST(StatusLines, WordsOfTheThreeLines) {
    struct Case {
        int sectors;
        float fps;
        int refresh;
        bool pageFlipping;
        const char* lines[3];
    };
    const Case cases[] = {
        {1,
         0.0f,
         0,
         false,
         {"Sectors in display: 1", "FPS: 0.00 with refresh rate 0hz", "Using double buffering"}},
        {3,
         12.5f,
         0,
         true,
         {"Sectors in display: 3", "FPS: 12.50 with refresh rate 0hz", "Using page flipping"}},
        {12,
         69.6666f,
         100,
         false,
         {"Sectors in display: 12", "FPS: 69.67 with refresh rate 100hz",
          "Using double buffering"}},
    };
    for (const Case& c : cases) {
        std::string lines[3];
        StatusLines(c.sectors, c.fps, c.refresh, c.pageFlipping, lines);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(lines[i], c.lines[i]);
    }
}

// The status lines as the platform draws them, against the library's
// textprintf with the formats and values the loop always printed with.
TEST(DrawStatus, ThreeLinesInTheTopLeftCorner) {
    // Text on memory bitmaps needs the library and a palette, no display.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    set_palette(default_palette);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    text_mode(-1);  // as at start-up: text without a background box
    const int white = makecol(255, 255, 255);
    BITMAP* got = create_bitmap(kScreenWidth, 24);
    BITMAP* want = create_bitmap(kScreenWidth, 24);
    for (const bool pageFlipping : {false, true}) {
        const int sectors = pageFlipping ? 3 : 1;
        const float fps = pageFlipping ? 12.5f : 0.0f;
        clear_to_color(got, 36);
        clear_to_color(want, 36);
        std::string lines[3];
        StatusLines(sectors, fps, get_refresh_rate(), pageFlipping, lines);
        DrawStatus(got, lines);
        textprintf(want, font, 0, 0, white, "Sectors in display: %d", sectors);
        textprintf(want, font, 0, 8, white, "FPS: %0.2f with refresh rate %dhz",
                   static_cast<double>(fps), get_refresh_rate());
        textprintf(want, font, 0, 16, white,
                   pageFlipping ? "Using page flipping" : "Using double buffering");
        int differ = 0;
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < kScreenWidth; x++)
                differ += got->line[y][x] != want->line[y][x];
        EXPECT_EQ(differ, 0) << lines[2];
    }
#pragma GCC diagnostic pop
    destroy_bitmap(want);
    destroy_bitmap(got);
}

}  // namespace

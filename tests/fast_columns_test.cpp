// The fast frame drawer against the plain path, the two fills and EndFrame:
// both must leave the same bytes, over hand-made display tables and over
// every frame of the tour; natively the AVX-512 drawer, as WebAssembly the
// SIMD one. On a processor without the drawer's instructions
// only the plain path runs; these tests then say so and skip.
#include "render/render.h"
#include "tests/scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Colours {
    int ceiling, floor;
};
constexpr Colours kProgramColours{36, 2};
constexpr Colours kOtherColours{200, 7};

// The renderer whose display table these tests write by hand.
RenderState R;

// The plain path, as ComposeFrame takes it.
void DrawPlain(RenderState* r, const Frame& frame, Colours c) {
    const int middle = kScreenHeight >> 1;
    for (int y = 0; y < kScreenHeight; y++)
        std::memset(frame.line[y], y < middle ? c.ceiling : c.floor, kScreenWidth);
    EndFrame(r, frame);
}

// The first pixel where the two differ, or "" where none does.
std::string FirstDifference(const Frame& got, const Frame& want) {
    for (int y = 0; y < want.h; y++)
        for (int x = 0; x < want.w; x++)
            if (got.line[y][x] != want.line[y][x])
                return "column " + std::to_string(x) + " row " + std::to_string(y) + ": " +
                       std::to_string(got.line[y][x]) + ", not " + std::to_string(want.line[y][x]);
    return "";
}

// The w x h pixels at (x, y) of a larger frame, as a frame of their own.
struct Window {
    std::vector<unsigned char*> rows;
    Frame frame;
    Window(const Frame& whole, int x, int y, int w, int h) {
        for (int r = 0; r < h; r++)
            rows.push_back(whole.line[y + r] + x);
        frame = Frame{w, h, rows.data()};
    }
};

// Every height that matters, fixed 16.16: nothing drawn, one row, short and
// tall strips, strips that just fit, just overflow or are clipped at both
// ends, odd and even row counts, the saturated height of a viewer on the
// wall line, and heights 4096 rows apart (64 and 4160, 600 and 4696) side
// by side, which a cache of lists kept by height mod 4096 must not confuse.
const fixed kHeights[] = {
    -ftofix(5),  -1,           0,           ftofix(1) - 1, ftofix(1),    ftofix(2) - 1,
    ftofix(2),   ftofix(3),    ftofix(63),  ftofix(64),    ftofix(4160), ftofix(65),
    ftofix(127), ftofix(299),  ftofix(300), ftofix(301),   ftofix(598),  ftofix(599),
    ftofix(600), ftofix(4696), ftofix(601), ftofix(602),   ftofix(1000), ftofix(5000),
    0x7FFFFFFF,
};

class FastColumns : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::printf("frame drawer on this processor: %s\n", FrameDrawerName(R));
        if (ProcessorFrameDrawer() == nullptr)
            std::printf("this processor lacks the instructions of the fast frame drawer (AVX-512 "
                        "VBMI): it is not used here and these tests are skipped; only the plain "
                        "path runs\n");
        // Texture column c holds (c * 64 + p) & 255 at pixel p, so a pixel
        // tells which texel went there.
        ASSERT_TRUE(NewFrame(&texture.pixels, 64, 64));
        for (int r = 0; r < 64; r++)
            for (int p = 0; p < 64; p++)
                texture.pixels.line[r][p] = static_cast<unsigned char>(r * 64 + p);
    }
    static void TearDownTestSuite() { FreeTexture(&texture); }
    void SetUp() override {
        if (ProcessorFrameDrawer() == nullptr)
            GTEST_SKIP() << "no fast drawer here: plain path only";
        BeginFrame(&R);
        if (R.UFC == 0) BeginFrame(&R);  // keeps never-written entries (stamp 0) stale
    }

    // An entry written this frame, or in an earlier one. Entries that draw
    // nothing have no texture: neither path may read it.
    static DisplayEntry Entry(fixed height, int column, bool current) {
        return DisplayEntry{height >= ftofix(1) ? &texture : nullptr,          height, column,
                            static_cast<uint8_t>(current ? R.UFC : R.UFC - 1), -1,     nullptr};
    }

    // Draws the table both ways, with both pairs of colours, into frames of
    // the screen's size, or into windows at an odd place in larger ones, and
    // compares every byte of the whole frames.
    static void ExpectSameFrame(bool oddPlace = false) {
        const int margin = oddPlace ? 37 : 0;
        Frame wantWhole, gotWhole;
        ASSERT_TRUE(NewFrame(&wantWhole, kScreenWidth + margin, kScreenHeight + margin));
        ASSERT_TRUE(NewFrame(&gotWhole, kScreenWidth + margin, kScreenHeight + margin));
        ClearFrame(wantWhole, 99);
        ClearFrame(gotWhole, 99);
        const Window want(wantWhole, oddPlace ? 3 : 0, oddPlace ? 5 : 0, kScreenWidth,
                          kScreenHeight);
        const Window got(gotWhole, oddPlace ? 3 : 0, oddPlace ? 5 : 0, kScreenWidth, kScreenHeight);
        for (Colours c : {kProgramColours, kOtherColours}) {
            DrawPlain(&R, want.frame, c);
            ASSERT_TRUE(FastFrameDrawerFits(R, got.frame));
            DrawFastFrame(&R, got.frame, c.ceiling, c.floor);
            EXPECT_EQ(FirstDifference(gotWhole, wantWhole), "")
                << "ceiling " << c.ceiling << ", floor " << c.floor;
        }
        FreeFrame(&wantWhole);
        FreeFrame(&gotWhole);
    }

    inline static TextureSt texture{};
};

TEST_F(FastColumns, EachHeightAcrossTheWholeScreen) {
    for (fixed height : kHeights) {
        SCOPED_TRACE(testing::Message() << "height " << height / 65536.0);
        for (int x = 0; x < kScreenWidth; x++)
            R.DisplayTable[x] = Entry(height, x % 64, true);
        ExpectSameFrame();
    }
}

TEST_F(FastColumns, EveryHeightInOddAndEvenColumnsWithBorrowedEntries) {
    struct Case {
        const char* name;
        bool oddPlace;
        int staleEvery;  // 0: every column current
    };
    const Case cases[] = {
        {"all current", false, 0},
        {"every third stale: borrows its left neighbour's entry", false, 3},
        {"every second stale: borrows an earlier frame's entry too", false, 2},
        {"in a window at an odd place in a larger frame", true, 3},
    };
    const int n = static_cast<int>(sizeof kHeights / sizeof kHeights[0]);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int x = 0; x < kScreenWidth; x++) {
            // Columns 2i and 2i + 1 share a height, so each height is drawn
            // in an even and an odd column; stale ones get a height of
            // their own, which must not show.
            const bool current = k.staleEvery == 0 || x % k.staleEvery != 0;
            const fixed height = current ? kHeights[(x / 2) % n] : kHeights[(x / 2 + 5) % n];
            R.DisplayTable[x] = Entry(height, (x * 7) % 64, current);
        }
        // Column 0 open: it borrows column 1's entry.
        R.DisplayTable[0] = Entry(ftofix(50), 3, false);
        // Entries never written since the table was made.
        for (int x : {100, 101, 102, 517})
            R.DisplayTable[x] = DisplayEntry{nullptr, 0, 0, 0, -1, nullptr};
        ExpectSameFrame(k.oddPlace);
    }
}

TEST_F(FastColumns, RandomTables) {
    std::mt19937 random(14);
    std::uniform_int_distribution<int> rows(-20, 1300), anyHeight(-ftofix(10), 0x7FFFFFFF);
    std::uniform_int_distribution<int> fraction(0, 0xFFFF), column(0, 63), percent(0, 99);
    for (int table = 0; table < 20; table++) {
        SCOPED_TRACE(testing::Message() << "table " << table);
        for (int x = 0; x < kScreenWidth; x++) {
            const fixed height =
                percent(random) < 90 ? rows(random) * 65536 + fraction(random) : anyHeight(random);
            R.DisplayTable[x] = Entry(height, column(random), percent(random) >= 15);
        }
        ExpectSameFrame(table % 4 == 3);
    }
}

TEST_F(FastColumns, TakesOnlyFrameBuffersItDrawsWhole) {
    struct Case {
        const char* name;
        int w, h;
        bool fits;
    };
    const Case cases[] = {
        {"the screen's size", 800, 600, true},
        {"larger", 900, 700, true},
        {"one column short", 799, 600, false},
        {"one row short", 800, 599, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<unsigned char*> rows(static_cast<size_t>(k.h), nullptr);
        EXPECT_EQ(FastFrameDrawerFits(R, Frame{k.w, k.h, rows.data()}), k.fits);
    }
}

// Every frame of the tour: the frame function, which takes the fast path
// here, against the fills and EndFrame on the same display table.
TEST_F(FastColumns, EveryFrameOfTheTour) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
    Frame plain;
    ASSERT_TRUE(NewFrame(&plain, kScreenWidth, kScreenHeight));
    ASSERT_TRUE(FastFrameDrawerFits(scene.run.render, scene.frame));
    int frames = 0;
    const bool played = PlayRoute(
        &scene, TOUR_ROUTE,
        [&](int frame) {
            if (HasFailure()) return;  // the first difference says it all
            DrawPlain(&scene.run.render, plain, kProgramColours);
            frames = frame;
            ASSERT_EQ(FirstDifference(scene.frame, plain), "") << "frame " << frame;
        },
        &error);
    EXPECT_TRUE(played) << error;
    std::printf("tour: %d frames the same on both paths\n", frames);
    EXPECT_EQ(frames, 1444);
    FreeFrame(&plain);
    CloseScene(&scene);
}

}  // namespace

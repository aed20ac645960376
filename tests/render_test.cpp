// The renderer: column drawing from the display table, wall projection and
// the sector walk, on small hand-made worlds and on the demo world.
#include "app/demo_world.h"
#include "app/textures.h"
#include "render/render.h"
#include "tables/tables.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The renderer's state these tests drive by hand.
RenderState R;

// Texture column c holds (c * 64 + p) & 255 at pixel p, so a drawn pixel
// tells which texel went there. Columns 0..2 never hold the background.
int Texel(int column, int p) { return (column * 64 + p) & 255; }
constexpr int kBackground = 200;

// The two skins the hand-made walls show, bound to the textures a and b.
constexpr int kSkinA = 0, kSkinB = 1;

void MakeWall(Wall* wall, int skin, fixed x0, fixed y0, fixed x1, fixed y1,
              Sector* neighbour = nullptr) {
    const fixed start[2] = {x0, y0};
    const fixed end[2] = {x1, y1};
    SetupWall(wall, skin, start, end, neighbour);
}

bool Claimed(int i) { return R.DisplayTable[i].frame == R.UFC; }

int ClaimedCount() {
    int n = 0;
    for (int i = 0; i < kScreenWidth; i++)
        n += Claimed(i);
    return n;
}

// A frame in which no entry is current, whatever earlier tests left: the
// stamp wraps every 256 frames and would revive their entries.
void StartCleanFrame() {
    BeginFrame(&R);
    for (int i = 0; i < kScreenWidth; i++)
        R.DisplayTable[i] =
            DisplayEntry{nullptr, 0, 0, static_cast<uint8_t>(R.UFC - 1), -1, nullptr};
    R.sc = 1;
}

// One frame's walk over the whole screen, started the way the frame loop does.
void Walk(const Sector* sector, unsigned heading, fixed x, fixed y) {
    StartCleanFrame();
    DrawSector(&R, sector, heading, x, y, 0, kScreenWidth - 1);
}

class Render : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(NewFrame(&texels, 64, 64));
        for (int r = 0; r < 64; r++)
            for (int p = 0; p < 64; p++)
                texels.line[r][p] = static_cast<unsigned char>(Texel(r, p));
        ASSERT_TRUE(NewFrame(&canvas, 800, 600));
        a.pixels = texels;
        b.pixels = texels;
        R.skins[kSkinA] = &a;
        R.skins[kSkinB] = &b;
    }
    static void TearDownTestSuite() {
        FreeFrame(&canvas);
        FreeFrame(&texels);
    }
    void SetUp() override { StartCleanFrame(); }

    inline static Frame texels{};  // the pixels of both textures
    inline static Frame canvas{};
    inline static TextureSt a{}, b{};  // told apart by address
};

// ---------------------------------------------------------------------------
// Column drawing

class ColumnDrawing : public Render {};

struct Spot {
    int row, value;
};

// Column x shows the given texels, something in [firstRow, lastRow] and the
// background everywhere else.
void ExpectStrip(const Frame& frame, int x, int firstRow, int lastRow,
                 const std::vector<Spot>& spots) {
    for (int row = 0; row < 600; row++) {
        const int pixel = frame.line[row][x];
        if (row < firstRow || row > lastRow)
            ASSERT_EQ(pixel, kBackground) << "column " << x << " row " << row;
        else
            ASSERT_NE(pixel, kBackground) << "column " << x << " row " << row;
    }
    for (Spot s : spots)
        EXPECT_EQ(frame.line[s.row][x], s.value) << "column " << x << " row " << s.row;
}

// Every column claimed with an entry that draws nothing, so EndFrame only
// draws what a test sets.
void ClaimAllBlank() {
    for (int i = 0; i < kScreenWidth; i++)
        R.DisplayTable[i] = DisplayEntry{nullptr, 0, 0, R.UFC, -1, nullptr};
}

void SetEntry(int x, TextureSt* texture, fixed height, int column, bool current) {
    R.DisplayTable[x] = DisplayEntry{
        texture, height, column, static_cast<uint8_t>(current ? R.UFC : R.UFC - 1), -1, nullptr};
}

TEST_F(ColumnDrawing, HeightsBecomeStripsCentredOnTheMiddleRow) {
    struct Case {
        const char* name;
        fixed height;
        int firstRow, lastRow;  // empty when first > last
        std::vector<Spot> spots;
    };
    const int c = 2;  // texture column drawn
    const Case cases[] = {
        {"64.0: one texel per row",
         ftofix(64),
         268,
         331,
         {{268, Texel(c, 63)}, {269, Texel(c, 62)}, {300, Texel(c, 31)}, {331, Texel(c, 0)}}},
        {"1.0: one row", ftofix(1), 300, 300, {{300, Texel(c, 0)}}},
        {"just under 2.0: still one row", ftofix(2) - 1, 300, 300, {{300, Texel(c, 0)}}},
        {"1000.0: clipped at both ends",
         ftofix(1000),
         0,
         599,
         {{599, Texel(c, 12)}, {0, Texel(c, 51)}}},
        {"just under 1.0: nothing", ftofix(1) - 1, 1, 0, {}},
        {"zero: nothing", 0, 1, 0, {}},
        {"negative: nothing", -ftofix(5), 1, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClearFrame(canvas, kBackground);
        ClaimAllBlank();
        // Nothing drawn must mean the texture is not even read.
        const bool draws = k.firstRow <= k.lastRow;
        SetEntry(10, draws ? &a : nullptr, k.height, c, true);
        EndFrame(&R, canvas);
        ExpectStrip(canvas, 10, k.firstRow, k.lastRow, k.spots);
        ExpectStrip(canvas, 9, 1, 0, {});
        ExpectStrip(canvas, 11, 1, 0, {});
    }
}

TEST_F(ColumnDrawing, DrawSlitherStepsAndClips) {
    struct Case {
        const char* name;
        int top, rows;
        TextureSt* texture;
        int firstRow, lastRow;
        std::vector<Spot> spots;
    };
    const Case cases[] = {
        // step 22369621: texels 0, 21, 42 from the bottom up
        {"three rows", 100, 3, &a, 100, 102, {{102, Texel(0, 0)}, {101, 21}, {100, 42}}},
        {"top cut off: starts mid-strip", -32, 64, &a, 0, 31, {{31, 32}, {0, 63}}},
        {"bottom cut off: texel 0 on the last row", 580, 64, &a, 580, 599, {{599, 0}, {580, 19}}},
        {"wholly above the screen", -20, 10, &a, 1, 0, {}},
        {"wholly below the screen", 600, 10, &a, 1, 0, {}},
        {"no rows, texture not read", 100, 0, nullptr, 1, 0, {}},
        {"negative rows, texture not read", 100, -3, nullptr, 1, 0, {}},
    };
    // Even columns are drawn downward and odd ones upward: both must put the
    // same texel on each row, clipped or not.
    for (const Case& k : cases) {
        for (int x : {20, 21}) {
            SCOPED_TRACE(testing::Message() << k.name << ", column " << x);
            ClearFrame(canvas, kBackground);
            DrawSlither(canvas, k.texture, x, k.top, k.rows, 0);
            ExpectStrip(canvas, x, k.firstRow, k.lastRow, k.spots);
        }
    }
}

TEST_F(ColumnDrawing, UnclaimedColumnsBorrowTheNearestClaimedToTheirLeft) {
    // A claimed column draws its own entry; an open one the nearest column to
    // its left claimed this frame, never an entry of an earlier frame.
    ClearFrame(canvas, kBackground);
    ClaimAllBlank();
    SetEntry(0, nullptr, 0, 0, false);  // open at the left edge: borrows column 1
    SetEntry(1, &a, ftofix(64), 1, true);
    SetEntry(5, &a, ftofix(64), 2, true);
    SetEntry(6, &a, ftofix(100), 0, false);  // open: borrows column 5
    SetEntry(7, &b, ftofix(200), 3, false);  // open beside an open one: column 5 too
    EndFrame(&R, canvas);
    ExpectStrip(canvas, 0, 268, 331, {{331, Texel(1, 0)}, {268, Texel(1, 63)}});
    ExpectStrip(canvas, 1, 268, 331, {{331, Texel(1, 0)}, {268, Texel(1, 63)}});
    for (int x : {5, 6, 7})
        ExpectStrip(canvas, x, 268, 331, {{331, Texel(2, 0)}, {268, Texel(2, 63)}});
    ExpectStrip(canvas, 8, 1, 0, {});
}

TEST_F(ColumnDrawing, OpenColumnsAtTheEdgesAndWithNothingClaimed) {
    struct Case {
        const char* name;
        std::vector<int> claimed;  // columns claimed, with texture column = index % 3
        std::vector<std::pair<int, int>> drawnFrom;  // column, the column whose entry it shows
    };
    const Case cases[] = {
        {"left edge: the first claimed to the right", {4, 9}, {{0, 4}, {3, 4}, {5, 4}, {8, 4}}},
        {"right edge: the last claimed", {4, 9}, {{9, 9}, {10, 9}, {799, 9}}},
        {"one column claimed", {400}, {{0, 400}, {399, 400}, {799, 400}}},
        {"nothing claimed: the background", {}, {{0, -1}, {400, -1}, {799, -1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClearFrame(canvas, kBackground);
        for (int x = 0; x < kScreenWidth; x++)  // stale entries that would draw
            SetEntry(x, &b, ftofix(300), 2, false);
        for (int x : k.claimed)
            SetEntry(x, &a, ftofix(64), x % 3, true);
        EndFrame(&R, canvas);
        for (auto [x, from] : k.drawnFrom) {
            SCOPED_TRACE(x);
            if (from < 0)
                ExpectStrip(canvas, x, 1, 0, {});
            else
                ExpectStrip(canvas, x, 268, 331, {{331, Texel(from % 3, 0)}});
        }
    }
}

TEST_F(ColumnDrawing, AnEntryIsCurrentOnlyInTheFrameThatWroteIt) {
    // The stamp runs 1..255 and every stamp is cleared at the wrap: an entry
    // left alone is never current again, however many frames pass.
    R.LowLine = 123;
    R.HighLine = 7;
    R.UFC = 254;
    BeginFrame(&R);
    EXPECT_EQ(R.UFC, 255);
    EXPECT_EQ(R.LowLine, 0);
    EXPECT_EQ(R.HighLine, 799);
    R.DisplayTable[10].frame = R.UFC;
    R.DisplayTable[11].frame = 1;
    BeginFrame(&R);
    EXPECT_EQ(R.UFC, 1);
    EXPECT_EQ(R.HighLine, 799);
    EXPECT_EQ(ClaimedCount(), 0);
    for (int frame = 0; frame < 1000; frame++) {
        BeginFrame(&R);
        ASSERT_NE(R.UFC, 0);
        ASSERT_FALSE(Claimed(10)) << frame;
        ASSERT_FALSE(Claimed(11)) << frame;
    }
}

// ---------------------------------------------------------------------------
// Wall projection

class WallProjection : public Render {};

// 16 units along y = 4 toward -x: its front faces the origin, and heading 0
// sees it in every column.
void FrontWall(Wall* wall, int skin) {
    MakeWall(wall, skin, ftofix(8), ftofix(4), -ftofix(8), ftofix(4));
}

TEST_F(WallProjection, FromBehindNothingChangesYetAnEmptySpanStillPullsDown) {
    Wall wall;
    FrontWall(&wall, kSkinA);
    R.DisplayTable[799].frame = R.UFC;  // claimed while R.HighLine rests on it: a pull-down shows
    AddWall(&R, &wall, 4096, 0, ftofix(8), 0, 799);  // looking at the wall's back
    EXPECT_EQ(ClaimedCount(), 1);
    EXPECT_EQ(R.LowLine, 0);
    EXPECT_EQ(R.HighLine, 799);

    AddWall(&R, &wall, 0, 0, 0, 10, 5);  // from the front, but no columns
    EXPECT_EQ(ClaimedCount(), 1);
    EXPECT_EQ(R.LowLine, 0);
    EXPECT_EQ(R.HighLine, 798);
}

TEST_F(WallProjection, HitOffsetBoundsAndTextureColumn) {
    // Heading 8191 puts column 400's ray head-on (g = 0, tangent 0), so the
    // hit lies exactly at the foot of the perpendicular: s = the start's x.
    struct Case {
        fixed startX;
        bool claimed;
        int column;
    };
    const Case cases[] = {
        {0, true, 0},                  // s = 0, the start vertex
        {-1, false, 0},                // just before it
        {ftofix(8), true, 0},          // s = length, the end vertex
        {ftofix(8) + 1, false, 0},     // just past it
        {0x18000, true, 32},           // 1.5 units in
        {ftofix(4), true, 0},          // 4.0 units in: the texture repeats
        {ftofix(4) - 1024, true, 63},  // one texture column short of that
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.startX);
        StartCleanFrame();
        Wall wall;
        MakeWall(&wall, kSkinA, k.startX, ftofix(4), k.startX - ftofix(8), ftofix(4));
        ASSERT_EQ(wall.angle & 8191, 4095u);
        ASSERT_EQ(wall.length, ftofix(8));
        AddWall(&R, &wall, 8191, 0, 0, 400, 400);
        EXPECT_EQ(Claimed(400), k.claimed);
        if (k.claimed) {
            EXPECT_EQ(R.DisplayTable[400].column, k.column);
        }
    }
}

TEST_F(WallProjection, RayAngleWindow) {
    // One raw unit in front of the line, every ray that passes the angle test
    // meets the wall, even through the saturated tangent at 2048: only the
    // angle test can skip a column here.
    struct Case {
        unsigned heading;
        unsigned g;  // at column 400 for a wall toward -x (angle 4095)
        bool claimed;
    };
    const Case cases[] = {
        {2045, 2046, true}, {2046, 2047, false}, {6143, 6144, false}, {6144, 6145, true}};
    Wall wall;
    FrontWall(&wall, kSkinA);
    ASSERT_EQ(wall.angle & 8191, 4095u);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.g);
        StartCleanFrame();
        ASSERT_EQ((((k.heading - wall.angle) & 8191) + ViewAngleTable[400]) & 8191, k.g);
        AddWall(&R, &wall, k.heading, 0, ftofix(4) - 1, 400, 400);
        EXPECT_EQ(Claimed(400), k.claimed);
    }
}

TEST_F(WallProjection, LowLineAdvancesOnlyAcrossItsOwnClaims) {
    Wall first, second;
    FrontWall(&first, kSkinA);
    FrontWall(&second, kSkinB);

    AddWall(&R, &first, 0, 0, 0, 0, 2);
    EXPECT_EQ(R.LowLine, 3);

    StartCleanFrame();
    AddWall(&R, &first, 0, 0, 0, 1, 1);
    EXPECT_TRUE(Claimed(1));
    EXPECT_EQ(R.LowLine, 0);
    AddWall(&R, &first, 0, 0, 0, 0, 0);
    EXPECT_EQ(R.LowLine, 1);  // rests on column 1, claimed earlier
    const DisplayEntry before = R.DisplayTable[1];
    AddWall(&R, &second, 0, 0, 0, 0, 799);
    EXPECT_EQ(R.LowLine, 1);
    EXPECT_EQ(R.DisplayTable[1].texture, &a);
    EXPECT_EQ(R.DisplayTable[1].height, before.height);
    EXPECT_EQ(R.DisplayTable[1].column, before.column);
    EXPECT_EQ(R.DisplayTable[0].texture, &a);
    EXPECT_EQ(R.DisplayTable[2].texture, &b);
}

TEST_F(WallProjection, HighLinePullsDownPastEarlierClaims) {
    Wall first, second;
    FrontWall(&first, kSkinA);
    FrontWall(&second, kSkinB);
    AddWall(&R, &first, 0, 0, 0, 790, 798);
    EXPECT_EQ(R.HighLine, 799);
    AddWall(&R, &second, 0, 0, 0, 799, 799);
    EXPECT_EQ(R.HighLine, 789);
    EXPECT_EQ(R.DisplayTable[798].texture, &a);
    EXPECT_EQ(R.DisplayTable[799].texture, &b);
}

TEST_F(WallProjection, LastOpenColumnClosesTheFrame) {
    Wall first, second;
    FrontWall(&first, kSkinA);
    FrontWall(&second, kSkinB);
    AddWall(&R, &first, 0, 0, 0, 1, 799);
    EXPECT_EQ(R.LowLine, 0);
    EXPECT_EQ(R.HighLine, 0);
    AddWall(&R, &first, 0, 0, 0, 0, 0);
    EXPECT_EQ(R.LowLine, 1);
    EXPECT_EQ(R.HighLine, -1);
    AddWall(&R, &second, 0, 0, 0, 0, 799);
    EXPECT_EQ(R.HighLine, -1);
    for (int i = 0; i < kScreenWidth; i++)
        ASSERT_EQ(R.DisplayTable[i].texture, &a) << i;
}

TEST_F(WallProjection, ViewerOnTheWallLineGetsSaturatedHeights) {
    Wall wall;
    FrontWall(&wall, kSkinA);
    AddWall(&R, &wall, 0, 0, ftofix(4), 0, 799);
    for (int i = 0; i < kScreenWidth; i++) {
        ASSERT_TRUE(Claimed(i)) << i;
        ASSERT_EQ(R.DisplayTable[i].height, 0x7FFFFFFF) << i;
        ASSERT_EQ(R.DisplayTable[i].column, 0) << i;  // s = 8.0 in every column
    }
}

TEST_F(WallProjection, EdgeOnFarWallLeavesTheColumnForTheWallHit) {
    // Looking along -x: the wall on y = 100 is almost edge-on, 100 units
    // out, so T saturates at 0x7FFFFFFF while F is -10 units.
    Wall far, near;
    MakeWall(&far, kSkinA, ftofix(10), ftofix(100), -ftofix(1000), ftofix(100));
    MakeWall(&near, kSkinB, -ftofix(20), ftofix(50), -ftofix(20), -ftofix(50));
    AddWall(&R, &far, 6144, 0, 0, 400, 400);
    EXPECT_FALSE(Claimed(400));
    AddWall(&R, &near, 6144, 0, 0, 400, 400);
    ASSERT_TRUE(Claimed(400));
    EXPECT_EQ(R.DisplayTable[400].texture, &b);
    EXPECT_EQ(R.DisplayTable[400].height, ftofix(30));  // 600 rows over 20 units
}

TEST_F(WallProjection, StartViewIsFlatAndUndistorted) {
    Wall wall;  // sector 0's wall 0, 4 units ahead of the start
    MakeWall(&wall, kSkinA, ftofix(4), ftofix(4), -ftofix(4), ftofix(4));
    AddWall(&R, &wall, 0, 0, 0, 0, 799);
    EXPECT_EQ(R.DisplayTable[400].height, ftofix(150));
    // The same depth in every column: no fish-eye bulge toward the edges.
    for (int i = 0; i < kScreenWidth; i++) {
        ASSERT_TRUE(Claimed(i)) << i;
        ASSERT_NEAR(fixtof(R.DisplayTable[i].height), 150.0, 0.5) << i;
    }
}

// ---------------------------------------------------------------------------
// Portal visibility and the sector walk on hand-made sectors

class PortalTest : public Render {};

TEST_F(PortalTest, PortalSeenOnlyInColumnZero) {
    // On y = 10, toward -x, with its end between the hits of the rays of
    // columns 0 and 1 (heading 0; column 0 leans toward +x).
    const fixed d = ftofix(10);
    auto hitX = [=](int column) {
        const unsigned G = 4097 + static_cast<unsigned>(ViewAngleTable[column]);
        return -fixmul(-d, TanTable[G & 4095]);
    };
    const fixed x0 = hitX(0), x1 = hitX(1);
    ASSERT_GT(x0, x1);
    Wall far;
    Sector behind{&far, 1};
    MakeWall(&far, kSkinB, ftofix(100), ftofix(20), -ftofix(100), ftofix(20));
    Wall portal;
    Sector front{&portal, 1};
    MakeWall(&portal, kSkinA, x0 + ftofix(2), d, (x0 + x1) / 2, d, &behind);

    EXPECT_EQ(IsVisible(&R, &portal, 0, 0, 0, 0, 799), 1);
    EXPECT_EQ(R.IVLow, 0);
    EXPECT_EQ(R.IVHigh, 0);

    Walk(&front, 0, 0, 0);
    EXPECT_EQ(R.sc, 2);
    EXPECT_TRUE(Claimed(0));
    EXPECT_EQ(R.DisplayTable[0].texture, &b);
    EXPECT_EQ(ClaimedCount(), 1);
}

TEST_F(PortalTest, SpanFromOpenColumnsOnly) {
    // Seen head-on from the origin in every column when nothing is claimed.
    Wall portal;
    Sector nowhere{nullptr, 0};
    MakeWall(&portal, kSkinA, ftofix(8), ftofix(10), -ftofix(8), ftofix(10), &nowhere);
    struct Case {
        const char* name;
        int claimFrom, claimTo;  // columns claimed beforehand
        int lowLine, highLine;
        int first, last;
        int visible, ivLow, ivHigh;
    };
    const Case cases[] = {
        {"open span", 1, 0, 0, 799, 100, 300, 1, 100, 300},
        {"claimed at both ends", 100, 110, 0, 799, 100, 300, 1, 111, 300},
        {"all claimed", 100, 300, 0, 799, 150, 250, 0, 150, -1},
        {"left of R.LowLine", 0, 499, 500, 799, 100, 300, 0, 500, -1},
        {"right of R.HighLine", 51, 799, 0, 50, 100, 300, 0, 100, -1},
        {"empty span", 1, 0, 0, 799, 300, 100, 0, 300, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StartCleanFrame();
        for (int i = k.claimFrom; i <= k.claimTo; i++)
            R.DisplayTable[i].frame = R.UFC;
        R.LowLine = k.lowLine;
        R.HighLine = k.highLine;
        EXPECT_EQ(IsVisible(&R, &portal, 0, 0, 0, k.first, k.last), k.visible);
        EXPECT_EQ(R.IVLow, k.ivLow);
        EXPECT_EQ(R.IVHigh, k.ivHigh);
        EXPECT_EQ(R.LowLine, k.lowLine);  // the test claims nothing
        EXPECT_EQ(R.HighLine, k.highLine);
    }
}

TEST_F(PortalTest, BackFacingPortalLeavesTheLastSpan) {
    Wall portal;
    Sector nowhere{nullptr, 0};
    MakeWall(&portal, kSkinA, ftofix(8), ftofix(10), -ftofix(8), ftofix(10), &nowhere);
    R.IVLow = 123;
    R.IVHigh = 456;
    EXPECT_EQ(IsVisible(&R, &portal, 4096, 0, ftofix(20), 0, 799), 0);
    EXPECT_EQ(R.IVLow, 123);
    EXPECT_EQ(R.IVHigh, 456);
}

TEST_F(PortalTest, SectorsOfOneKindOfWall) {
    Sector empty{nullptr, 0};
    Walk(&empty, 0, 0, 0);
    EXPECT_EQ(ClaimedCount(), 0);
    EXPECT_EQ(R.LowLine, 0);
    EXPECT_EQ(R.HighLine, 799);
    EXPECT_EQ(R.sc, 1);

    // Solid walls only: IsVisible would leave its span in the globals.
    Wall solid;
    Sector closed{&solid, 1};
    FrontWall(&solid, kSkinA);
    R.IVLow = 123;
    R.IVHigh = 456;
    Walk(&closed, 0, 0, 0);
    EXPECT_EQ(ClaimedCount(), 800);
    EXPECT_EQ(R.IVLow, 123);
    EXPECT_EQ(R.IVHigh, 456);
    EXPECT_EQ(R.sc, 1);

    // Portals only, into a sector with nothing: a projected portal would claim.
    Wall portal;
    Sector open{&portal, 1};
    MakeWall(&portal, kSkinA, ftofix(8), ftofix(10), -ftofix(8), ftofix(10), &empty);
    Walk(&open, 0, 0, 0);
    EXPECT_EQ(ClaimedCount(), 0);
    EXPECT_EQ(R.sc, 2);
}

TEST_F(PortalTest, SolidWallsClaimBeforeAnyPortalIsTested) {
    // A solid wall 5 units ahead hides the whole opening 10 units ahead; the
    // portal comes first in the array, as sorted, yet must find no open column.
    Wall farWall;
    Sector behind{&farWall, 1};
    MakeWall(&farWall, kSkinB, ftofix(100), ftofix(20), -ftofix(100), ftofix(20));
    Wall walls[2];
    MakeWall(&walls[0], kSkinA, ftofix(8), ftofix(10), -ftofix(8), ftofix(10), &behind);
    MakeWall(&walls[1], kSkinA, ftofix(8), ftofix(5), -ftofix(8), ftofix(5));
    Sector room{walls, 2};
    Walk(&room, 0, 0, 0);
    EXPECT_EQ(R.sc, 1);
    EXPECT_EQ(ClaimedCount(), 800);
    EXPECT_EQ(R.DisplayTable[400].texture, &a);
    EXPECT_EQ(R.DisplayTable[400].height, ftofix(120));
}

TEST_F(PortalTest, SectorSeenThroughTwoPortalsIsWalkedInEachSpan) {
    // The line y = 10: an opening on each side of a solid piece in the middle,
    // both into the same room, whose wall stands at y = 20.
    Wall farWall;
    Sector behind{&farWall, 1};
    MakeWall(&farWall, kSkinB, ftofix(100), ftofix(20), -ftofix(100), ftofix(20));
    Wall walls[3];
    MakeWall(&walls[0], kSkinA, ftofix(8), ftofix(10), ftofix(2), ftofix(10), &behind);
    MakeWall(&walls[1], kSkinA, -ftofix(2), ftofix(10), -ftofix(8), ftofix(10), &behind);
    MakeWall(&walls[2], kSkinA, ftofix(2), ftofix(10), -ftofix(2), ftofix(10));
    Sector room{walls, 3};
    Walk(&room, 0, 0, 0);
    EXPECT_EQ(R.sc, 3);
    EXPECT_GE(ClaimedCount(), 798);  // a corner may leave a column at each seam
    EXPECT_EQ(R.DisplayTable[400].texture, &a);
    EXPECT_EQ(R.DisplayTable[400].height, ftofix(60));
    // Columns 133 and 667 look 5 units to either side at y = 10.
    for (int i : {133, 667}) {
        EXPECT_EQ(R.DisplayTable[i].texture, &b) << "column " << i;
        EXPECT_NEAR(R.DisplayTable[i].height, ftofix(30), ftofix(1) / 32) << "column " << i;
    }
}

// Worlds that break the walk's preconditions must still end the walk.
TEST_F(PortalTest, MalformedSectorsEndTheWalk) {
    Wall farWall;
    Sector behind{&farWall, 1};
    MakeWall(&farWall, kSkinB, ftofix(100), ftofix(20), -ftofix(100), ftofix(20));
    // Pieces of the line y = 10 toward -x, stored as given (never sorted);
    // a piece with a sector beyond it is an opening.
    struct Piece {
        int fromX, toX;
        Sector* neighbour;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        int sc;
    };
    const Case cases[] = {
        {"solid wall among the portals", {{8, 3, &behind}, {3, -3, nullptr}, {-3, -8, &behind}}, 3},
        {"solid wall before the last portal: passed over, the portal walked",
         {{8, 0, nullptr}, {0, -8, &behind}},
         2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<Wall> walls(k.pieces.size());
        for (size_t i = 0; i < walls.size(); i++) {
            const Piece& p = k.pieces[i];
            MakeWall(&walls[i], kSkinA, ftofix(p.fromX), ftofix(10), ftofix(p.toX), ftofix(10),
                     p.neighbour);
        }
        Sector sector{walls.data(), static_cast<int>(walls.size())};
        Walk(&sector, 0, 0, 0);
        EXPECT_EQ(R.sc, k.sc);
    }
}

TEST_F(PortalTest, SectorsThatSeeEachOtherForeverEndTheWalk) {
    // Both portals lie on the same line, facing the same way: each sector
    // sees the other through the same columns, and no back-face test helps.
    Wall toSecond, toFirst;
    Sector first{&toSecond, 1}, second{&toFirst, 1};
    MakeWall(&toSecond, kSkinA, ftofix(8), ftofix(10), -ftofix(8), ftofix(10), &second);
    MakeWall(&toFirst, kSkinA, ftofix(8), ftofix(10), -ftofix(8), ftofix(10), &first);
    Walk(&first, 0, 0, 0);
    EXPECT_GT(R.sc, 2);
    EXPECT_LE(R.sc, 1 + 64);  // one walk per level of the nesting guard
    EXPECT_EQ(ClaimedCount(), 0);
}

// ---------------------------------------------------------------------------
// The demo world

class DemoWalk : public Render {
  protected:
    void SetUp() override {
        Render::SetUp();
        textures.brick.pixels = texels;
        textures.brickd.pixels = texels;
        textures.weirdo.pixels = texels;
        BuildDemoWorld(&world);
        BindSkins(&R, textures);
    }
    void TearDown() override {
        R.skins[kSkinA] = &a;
        R.skins[kSkinB] = &b;
        R.skins[2] = nullptr;
    }
    World world;
    Textures textures;
};

// One frame at a pose, the way the frame loop composes it.
void ComposeAt(const Frame& canvas, const Sector* sector, unsigned heading, fixed x, fixed y) {
    ClearFrame(canvas, kBackground);
    R.sc = 1;
    BeginFrame(&R);
    DrawSector(&R, sector, heading, x, y, 0, kScreenWidth - 1);
    EndFrame(&R, canvas);
}

uint64_t Hash(const Frame& frame) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < frame.h; y++)
        for (int x = 0; x < frame.w; x++)
            h = (h ^ frame.line[y][x]) * 1099511628211ull;
    return h;
}

TEST_F(DemoWalk, StandingStillEveryFrameIsTheSame) {
    // Column 44 is claimed by no wall here and borrows column 43; its own
    // entry, never written, must not count as current when the stamp comes
    // round to it again.
    const fixed x = ftofix(2), y = ftofix(1);
    ComposeAt(canvas, &world.sectors[0], 0, x, y);
    ASSERT_FALSE(Claimed(44));
    const uint64_t first = Hash(canvas);
    for (int frame = 2; frame <= 600; frame++) {
        ComposeAt(canvas, &world.sectors[0], 0, x, y);
        ASSERT_EQ(Hash(canvas), first) << "frame " << frame << ", stamp " << int{R.UFC};
    }
}

TEST_F(DemoWalk, StartViewSeesNoPortal) {
    Walk(&world.sectors[0], 0, 0, 0);
    EXPECT_EQ(R.sc, 1);
    EXPECT_EQ(R.DisplayTable[400].height, ftofix(150));
}

TEST_F(DemoWalk, LookingWestSeesTheSideRoomThroughTheOpening) {
    const Sector* room = &world.sectors[0];
    const unsigned west = 6144;
    ASSERT_TRUE(IsPortal(room->walls[0]));
    // The opening's span once the room's own walls have claimed theirs.
    for (int k = room->numWalls - 1; k > 0; k--)
        AddWall(&R, &room->walls[k], west, 0, 0, 0, 799);
    ASSERT_EQ(IsVisible(&R, &room->walls[0], west, 0, 0, 0, 799), 1);
    const int low = R.IVLow, high = R.IVHigh;
    EXPECT_NEAR(low + high, 799, 2);  // centred on the middle of the screen
    EXPECT_GT(high - low, 300);

    Walk(room, west, 0, 0);
    EXPECT_EQ(R.sc, 2);
    for (int i = low; i <= high; i++)
        ASSERT_TRUE(Claimed(i)) << i;
    EXPECT_EQ(R.DisplayTable[400].height, ftofix(75));  // the side room's far wall, x = -8
}

unsigned TurnDistance(unsigned a, unsigned b) {
    const unsigned d = (a - b) & 8191;
    return d < 4096 ? d : 8192 - d;
}

TEST_F(DemoWalk, ViewerOnThePortalLineEndsTheWalk) {
    // (-5, 0) lies on the opening between sectors 0 and 1, in both of them.
    for (int from : {0, 1}) {
        const unsigned across = from == 0 ? 6144 : 2048;
        for (unsigned h = 0; h < 8192; h += 8) {
            SCOPED_TRACE(testing::Message() << "sector " << from << " heading " << h);
            Walk(&world.sectors[from], h, -ftofix(5), 0);
            // The chain holds each sector once: a walk back through the
            // twin would count more.
            ASSERT_LE(R.sc, kDemoSectors);
            if (TurnDistance(h, across) < 1024) {
                ASSERT_GE(R.sc, 2);
            }
        }
    }
}

TEST_F(DemoWalk, EmptySpanDrawsNothing) {
    // 0 to -1 is what the frame loop passes with no graphics driver.
    struct Span {
        int first, last;
    };
    for (Span span : {Span{0, -1}, Span{500, 100}}) {
        StartCleanFrame();
        DrawSector(&R, &world.sectors[0], 6144, 0, 0, span.first, span.last);
        EXPECT_EQ(ClaimedCount(), 0);
        EXPECT_EQ(R.sc, 1);
    }
}

// Distance from (px, py) along heading h to the first solid wall, in units.
double DistanceToSolid(const World& world, double px, double py, unsigned h) {
    const double turn = 2.0 * M_PI * h / 8192.0;
    const double rx = std::sin(turn), ry = std::cos(turn);
    double best = 1e30;
    for (const Wall& w : world.walls) {
        if (IsPortal(w)) continue;
        const double ax = fixtof(w.x) - px, ay = fixtof(w.y) - py;
        const double ex = fixtof(w.length) * fixtof(w.dx), ey = fixtof(w.length) * fixtof(w.dy);
        const double det = ex * ry - rx * ey;
        if (std::fabs(det) < 1e-12) continue;
        const double t = (ex * ay - ax * ey) / det;
        const double u = (rx * ay - ry * ax) / det;
        if (t > 0 && u >= 0 && u <= 1) best = std::min(best, t);
    }
    return best;
}

// Angle units between column i's ray from (x, y) at heading h and the
// direction of the nearest vertex of the world.
double UnitsToNearestVertex(const World& world, fixed x, fixed y, unsigned h, int i) {
    const int ray = static_cast<int>(h) + ViewAngleTable[i] - 4096;
    double best = 8192;
    for (const auto& v : world.vertices) {
        const double toVertex =
            std::atan2(fixtof(v[0] - x), fixtof(v[1] - y)) * 8192.0 / (2.0 * M_PI);
        double d = std::fmod(std::fabs(ray - toVertex), 8192.0);
        best = std::min(best, std::min(d, 8192.0 - d));
    }
    return best;
}

// The sector holding (x, y) at least 0.3 units from its solid walls, or null.
const Sector* SectorWithRoom(const World& world, fixed x, fixed y) {
    for (const Sector& s : world.sectors) {
        bool inside = true;
        for (int k = 0; k < s.numWalls && inside; k++) {
            const fixed n = NormalOffset(&s.walls[k], x, y);
            inside = IsPortal(s.walls[k]) ? n < 0 : n <= -ftofix(0.3);
        }
        if (inside) return &s;
    }
    return nullptr;
}

TEST_F(DemoWalk, EveryPoseFillsTheScreenWithHeightsOverDepth) {
    int poses = 0, heightsChecked = 0;
    for (int gx = -22; gx <= 60; gx++) {
        for (int gy = -100; gy <= 46; gy++) {
            const fixed x = gx * 32768, y = gy * 32768;  // half-unit grid
            const Sector* sector = SectorWithRoom(world, x, y);
            if (sector == nullptr) continue;
            for (unsigned k = 0; k < 16; k++) {
                const unsigned h = k * 512 + (k % 2 ? 37 : 0);
                SCOPED_TRACE(testing::Message()
                             << "(" << fixtof(x) << ", " << fixtof(y) << ") heading " << h);
                Walk(sector, h, x, y);
                poses++;
                // Columns stay open only where a ray passes a corner: the two
                // walls meeting there each round their own angle, by up to a
                // unit, and a far corner can fall between them in two
                // adjacent columns.
                int run = 0;
                for (int i = 0; i < kScreenWidth; i++) {
                    run = Claimed(i) ? 0 : run + 1;
                    if (run == 0) continue;
                    ASSERT_LE(run, 2) << "column " << i;
                    ASSERT_LE(UnitsToNearestVertex(world, x, y, h, i), 2.0) << "column " << i;
                }
                // Past a corner the wall hit is a matter of rounding.
                if (!Claimed(400) || UnitsToNearestVertex(world, x, y, h, 400) < 4) continue;
                const double expected = 600.0 / DistanceToSolid(world, fixtof(x), fixtof(y), h);
                ASSERT_NEAR(fixtof(R.DisplayTable[400].height), expected, expected * 0.015);
                heightsChecked++;
            }
        }
    }
    std::printf("whole frames: %d poses walked, %d centre heights checked against depth\n", poses,
                heightsChecked);
    EXPECT_GT(poses, 50000);
    EXPECT_GT(heightsChecked, poses * 9 / 10);
}

// ---------------------------------------------------------------------------
// A grid of rooms, every inner wall an opening (make-world grid 3)

class GridWalk : public DemoWalk {
  protected:
    void SetUp() override {
        DemoWalk::SetUp();
        std::string error;
        ASSERT_TRUE(LoadWorldFile(WORLDS_DIR "/grid3.world", &grid, &error)) << error;
        SetupWorld(&grid);
    }
    World grid;
};

TEST_F(GridWalk, ColumnsWhereOpeningsMeetDrawAWallOfThisFrame) {
    // Looking along a diagonal, column 34 sees the corner where two openings
    // meet: neither claims it, nor its left neighbour. It shows the wall of
    // the nearest column claimed to its left, not an entry of an earlier frame
    // nor the floor and ceiling through a crack.
    ComposeAt(canvas, &grid.sectors[0], 1024, 142657, 142657);
    ASSERT_FALSE(Claimed(33));
    ASSERT_FALSE(Claimed(34));
    int left = 33;
    while (!Claimed(left))
        left--;
    for (int x = 0; x < kScreenWidth; x++)
        ASSERT_EQ(ColumnEntry(R, x).frame, R.UFC)
            << "column " << x << " draws an entry of an earlier frame";
    EXPECT_EQ(&ColumnEntry(R, 34), &R.DisplayTable[left]);
    for (int row = 0; row < kScreenHeight; row++)
        ASSERT_EQ(canvas.line[row][34], canvas.line[row][left]) << "row " << row;
}

}  // namespace

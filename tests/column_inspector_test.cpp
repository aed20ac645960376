// One column followed from ray to pixel, and a frozen frame built claim by
// claim. The inspector's numbers alone, texel by texel, give back every
// inspected column's pixels in three worlds; each number names code that
// exists; the claims, played to the end, give back the frame, and any
// step back undoes the step.
#include "app/run_frame.h"
#include "inspect/inspect.h"
#include "render/render.h"
#include "tests/scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A world made by make-world into the test's temporary folder.
std::string MadeWorld(const std::string& kind, int size) {
    const std::string file =
        testing::TempDir() + "column_inspector_" + kind + std::to_string(size) + ".world";
    EXPECT_TRUE(MakeWorld(MAKE_WORLD, kind, size, file)) << kind << " " << size;
    return file;
}

// The column's pixels as the report says they are: ceiling above the middle
// row and floor from it down, and over them the strip's rows, each the
// texel of the texture column the report names. The first row that
// differs from the frame, or -1.
int FirstRowNotAsReported(const ColumnReport& r, const Frame& frame) {
    for (int y = 0; y < kScreenHeight; y++) {
        int want = y < kScreenHeight / 2 ? kCeilingColour : kFloorColour;
        if (r.drawnAs >= 0 && y >= r.strip.top && y < r.strip.top + r.strip.count)
            want = r.texture->pixels.line[r.textureColumn][TexelOfRow(r, y)];
        if (frame.line[y][r.column] != want) return y;
    }
    return -1;
}

// Every "where" of a report names a file of the source tree and a function
// in it.
void ExpectCodeExists(const InspectorRow& row) {
    std::istringstream places(row.where);
    std::string place;
    while (std::getline(places, place, ';')) {
        std::istringstream words(place);
        std::string file, name;
        words >> file;
        std::ifstream in(std::string(SOURCE_DIR) + "/" + file);
        ASSERT_TRUE(in) << row.what << ": no file " << file;
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        while (words >> name) {
            if (name.back() == ',') name.pop_back();
            EXPECT_NE(text.find(name + "("), std::string::npos)
                << row.what << ": no " << name << " in " << file;
        }
    }
}

TEST(ColumnInspector, EachColumnRedrawnFromItsNumbersAloneIsTheFrames) {
    const std::string worlds[] = {"", TWO_OPENINGS_WORLD, MadeWorld("doors", 6)};
    int columns = 0, unclaimed = 0;
    for (const std::string& file : worlds) {
        SCOPED_TRACE(file.empty() ? "the built-in world" : file);
        Scene scene;
        std::string error;
        ASSERT_TRUE(OpenScene(&scene, file.empty() ? nullptr : file.c_str(), &error)) << error;
        const std::vector<Sector>& sectors = scene.run.world.sectors;
        for (size_t s = 0; s < sectors.size(); s += 2) {
            fixed x, y;
            MiddleOf(sectors[s], &x, &y);
            for (unsigned angle = 101; angle < 8192; angle += 2048) {
                PlaceAt(&scene.run, x, y, angle, static_cast<int>(s));
                ComposeFrame(&scene.run, KeysHeld{}, scene.frame);
                const WalkRecord& walk = scene.run.render.walk;
                for (int c = 0; c < kScreenWidth; c++) {
                    // Every 13th column, and every column no wall claimed.
                    const bool claimed = ClaimOf(walk, c) != nullptr;
                    if (c % 13 != 0 && claimed) continue;
                    const ColumnReport r = InspectColumn(walk, c);
                    ASSERT_EQ(FirstRowNotAsReported(r, scene.frame), -1)
                        << "pose " << x << " " << y << " " << angle << ", column " << c;
                    columns++;
                    unclaimed += !claimed;
                    if (r.drawnAs < 0) continue;
                    // The entry was written with the ray's own numbers.
                    ASSERT_TRUE(r.ray.meets);
                    ASSERT_EQ(r.ray.height, r.height);
                    ASSERT_EQ(r.ray.column, r.textureColumn);
                    ASSERT_EQ(r.rows, r.height >> 16);
                }
            }
        }
        CloseScene(&scene);
    }
    std::printf("%d columns redrawn from their numbers, %d of them claimed by no wall\n", columns,
                unclaimed);
    EXPECT_GE(columns, 300);
    EXPECT_GT(unclaimed, 0) << "a column no wall claimed is among them";
}

TEST(ColumnInspector, TheReportNamesTheCodeThatWorksEachNumberOut) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
    ComposeFrame(&scene.run, KeysHeld{}, scene.frame);
    const WalkRecord& walk = scene.run.render.walk;
    // The start view: the wall four units ahead, 150 rows tall mid-screen.
    const ColumnReport r = InspectColumn(walk, 400);
    const std::vector<InspectorRow> rows = ColumnReportRows(scene.run.world, walk, r);
    ASSERT_GE(rows.size(), 9u);
    EXPECT_EQ(rows[0].what, "column 400: visit 1 (sector 0) claimed it for wall 1 of sector 0");
    std::string all;
    for (const InspectorRow& row : rows) {
        ExpectCodeExists(row);
        all += row.what + "\n";
    }
    EXPECT_NE(all.find("ViewAngleTable[400] = 4096: the ray 0.00 deg left of the view"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("height = 9830400: 150.00 rows"), std::string::npos) << all;
    EXPECT_NE(all.find("4.000 units along the view"), std::string::npos) << all;
    EXPECT_NE(all.find("rows 225-374"), std::string::npos) << all;
    CloseScene(&scene);
}

TEST(ColumnInspector, ClaimByClaimTheFrozenFrameEndsAsTheFrame) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, TWO_OPENINGS_WORLD, &error)) << error;
    KeysPressed freeze{};
    freeze.f = true;
    RunFrame(&scene.run, FrameInput{KeysHeld{}, freeze}, scene.frame);
    FrozenFrame& frozen = scene.run.view.frozenFrame;
    const WalkRecord& walk = scene.run.render.walk;
    ASSERT_GT(frozen.visits, 1);
    ASSERT_EQ(frozen.visitClaims.size(), static_cast<size_t>(frozen.visits) + 1);

    Frame shown;
    ASSERT_TRUE(NewFrame(&shown, kScreenWidth, kScreenHeight));
    int claims = 0;
    std::vector<bool> seen(kScreenWidth, false);
    while (StepClaim(&frozen)) {
        claims++;
        // Each claim is a column of the visit in progress, claimed once.
        const int x = LatestClaim(frozen);
        if (x >= 0) {
            ASSERT_FALSE(seen[static_cast<size_t>(x)]) << "column " << x << " claimed twice";
            seen[static_cast<size_t>(x)] = true;
            ASSERT_EQ(ClaimOf(walk, x)->visit, frozen.steps);
        }
    }
    EXPECT_EQ(claims, static_cast<int>(frozen.claimOrder.size()));
    EXPECT_EQ(frozen.steps, frozen.visits);
    FillCeilingAndFloor(shown);
    DrawSteps(frozen, shown);
    EXPECT_EQ(FrameHash(shown), FrameHash(frozen.picture)) << "the last claim completes the frame";

    // Back to nothing, claim by claim; each claim's column leaves again.
    while (StepClaimBack(&frozen)) {
    }
    EXPECT_EQ(frozen.steps, 0);
    EXPECT_EQ(frozen.claims, 0);
    Frame empty;
    ASSERT_TRUE(NewFrame(&empty, kScreenWidth, kScreenHeight));
    FillCeilingAndFloor(empty);
    FillCeilingAndFloor(shown);
    DrawSteps(frozen, shown);
    EXPECT_EQ(FrameHash(shown), FrameHash(empty));
    FreeFrame(&empty);
    FreeFrame(&shown);
    CloseScene(&scene);
}

// One frame of the frame function with these keys pressed (and Shift held).
void Press(Scene* scene, bool KeysPressed::*key, bool shift = false) {
    FrameInput input{};
    if (key) input.pressed.*key = true;
    input.held.lshift = shift;
    RunFrame(&scene->run, input, scene->frame);
}

TEST(ColumnInspector, KeysChooseTheColumnAndStepTheFrozenFrame) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, TWO_OPENINGS_WORLD, &error)) << error;
    ViewState& in = scene.run.view;
    const struct {
        bool KeysPressed::*key;
        bool shift;
        int inspected;
    } moves[] = {
        {&KeysPressed::i, false, 400},
        {&KeysPressed::closeBracket, false, 401},
        {&KeysPressed::closeBracket, true, 411},
        {&KeysPressed::openBracket, true, 401},
        {&KeysPressed::openBracket, false, 400},
        {&KeysPressed::i, false, -1},
        {&KeysPressed::closeBracket, false, 400},
    };
    for (const auto& m : moves) {
        Press(&scene, m.key, m.shift);
        EXPECT_EQ(in.inspected, m.inspected);
    }
    for (int n = 0; n < 50; n++)
        Press(&scene, &KeysPressed::openBracket, true);
    EXPECT_EQ(in.inspected, 0) << "the first column is as far as it goes";

    // Frozen: . claims one column, which the inspector follows; Backspace
    // takes the claims of the visit in progress away, Space adds a visit.
    Press(&scene, &KeysPressed::f);
    ASSERT_TRUE(in.frozen);
    Press(&scene, &KeysPressed::period);
    EXPECT_EQ(in.frozenFrame.claims, 1);
    EXPECT_EQ(in.inspected, LatestClaim(in.frozenFrame));
    Press(&scene, &KeysPressed::backspace);
    EXPECT_EQ(in.frozenFrame.claims, 0);
    EXPECT_EQ(in.frozenFrame.steps, 0);
    Press(&scene, &KeysPressed::space);
    EXPECT_EQ(in.frozenFrame.steps, 1);
    Press(&scene, &KeysPressed::comma);
    EXPECT_EQ(in.frozenFrame.steps, 0) << "one claim back un-completes the visit";
    EXPECT_GT(in.frozenFrame.claims, 0);
    CloseScene(&scene);
}

TEST(ColumnInspector, SlowMotionsLastStepIsTheFrame) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, TWO_OPENINGS_WORLD, &error)) << error;
    ViewState& in = scene.run.view;
    // M while walking freezes the frame and plays it from nothing.
    Press(&scene, &KeysPressed::m);
    ASSERT_TRUE(in.frozen);
    EXPECT_EQ(in.slowMotion, 1);
    Frame first;
    ASSERT_TRUE(NewFrame(&first, kScreenWidth, kScreenHeight));
    CopyPixels(scene.frame, first, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    // M pauses, M plays on; Shift+M doubles the pace.
    Press(&scene, &KeysPressed::m);
    EXPECT_EQ(in.slowMotion, 0);
    const int paused = in.frozenFrame.claims;
    Press(&scene, nullptr);
    EXPECT_EQ(in.frozenFrame.claims, paused);
    Press(&scene, &KeysPressed::m);
    Press(&scene, &KeysPressed::m, true);
    EXPECT_EQ(in.slowMotion, 2);
    int frames = 0;
    while (in.slowMotion > 0 && frames++ < 10000)
        Press(&scene, nullptr);
    EXPECT_EQ(in.frozenFrame.steps, in.frozenFrame.visits);
    EXPECT_EQ(FrameHash(scene.frame), FrameHash(in.frozenFrame.picture))
        << "the last step of the slow motion is the frame";
    EXPECT_NE(FrameHash(first), FrameHash(scene.frame)) << "the first step was not yet the frame";
    std::printf("the frame played in %d frames\n", frames);
    FreeFrame(&first);
    CloseScene(&scene);
}

}  // namespace

// The lines of a file, and where the body of a function defined in it
// starts and ends: its definition starts a line with the return type and
// holds "Name(", and its body ends at the first "}" that starts a line.
struct FunctionLines {
    int first = -1, last = -1;
};
FunctionLines FindFunction(const std::vector<std::string>& lines, const std::string& name) {
    FunctionLines found;
    for (size_t n = 0; n < lines.size() && found.first < 0; n++) {
        const std::string& l = lines[n];
        const size_t at = l.find(" " + name + "(");
        if (l.empty() || l[0] == ' ' || l[0] == '/' || at == std::string::npos) continue;
        if (l.find(';') != std::string::npos && l.find('{') == std::string::npos) continue;
        found.first = static_cast<int>(n);
    }
    for (size_t n = static_cast<size_t>(std::max(found.first, 0)); found.first >= 0 && n < lines.size(); n++)
        if (lines[n].rfind("}", 0) == 0) {
            found.last = static_cast<int>(n);
            break;
        }
    return found;
}

std::vector<std::string> SourceLines(const std::string& file) {
    std::ifstream in(std::string(SOURCE_DIR) + "/" + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ColumnInspector, EveryStepNamesALineInsideTheFunctionThatMakesIt) {
    for (const CodeStep& step : AllCodeSteps()) {
        SCOPED_TRACE(std::string(step.function) + " in " + step.file);
        const std::vector<std::string> lines = SourceLines(step.file);
        ASSERT_FALSE(lines.empty()) << "no file";
        const FunctionLines f = FindFunction(lines, step.function);
        ASSERT_GE(f.first, 0) << "no definition";
        ASSERT_GT(f.last, f.first) << "no end of the body";
        int inside = 0, anywhere = 0;
        for (int n = 0; n < static_cast<int>(lines.size()); n++)
            if (lines[static_cast<size_t>(n)].find(step.line) != std::string::npos) {
                anywhere++;
                inside += n > f.first && n < f.last;
            }
        EXPECT_EQ(anywhere, 1) << "\"" << step.line << "\" is not one line of the file";
        EXPECT_EQ(inside, 1) << "\"" << step.line << "\" is not in the body";
    }

    // Stepped claim by claim, a step belongs to the visit whose claim it
    // shows, or to the latest visit shown whole; the walk's depth is that
    // visit's, and the path to it ends in it.
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, TWO_OPENINGS_WORLD, &error)) << error;
    Press(&scene, &KeysPressed::f);
    FrozenFrame& frozen = scene.run.view.frozenFrame;
    const WalkRecord& walk = scene.run.render.walk;
    std::vector<std::string> functions;
    do {
        const CodeStep step = StepCode(frozen, walk);
        if (functions.empty() || functions.back() != step.function) functions.push_back(step.function);
        const int latest = LatestClaim(frozen);
        if (latest >= 0) {
            ASSERT_EQ(step.visit, ClaimOf(walk, latest)->visit);
        } else if (frozen.steps > 0 && frozen.steps < frozen.visits) {
            ASSERT_EQ(step.visit, frozen.steps - 1);
        }
        if (step.visit < 0) continue;
        ASSERT_EQ(step.depth, walk.visits[static_cast<size_t>(step.visit)].depth);
        const std::string path = VisitPath(walk, step.visit);
        ASSERT_EQ(path.substr(path.rfind(' ') + 1), std::to_string(step.visit + 1)) << path;
    } while (StepClaim(&frozen));
    std::string order;
    for (const std::string& f : functions)
        order += f + " ";
    EXPECT_EQ(order.substr(0, 19), "BeginFrame AddWall ") << order;
    EXPECT_NE(order.find("WalkSector AddWall"), std::string::npos) << order;
    EXPECT_EQ(order.substr(order.size() - 9), "EndFrame ") << order;

    // A visit chosen shows it whole, and none of the next one's claims.
    StepToVisit(&frozen, 1);
    EXPECT_EQ(frozen.steps, 2);
    EXPECT_EQ(frozen.claims, 0);
    EXPECT_STREQ(StepCode(frozen, walk).function, "WalkSector");
    CloseScene(&scene);
}

TEST(ColumnInspector, TheTreeOfVisitsPutsEachVisitUnderTheOneItWasSeenFrom) {
    WalkRecord walk{};
    // 1 sees 2 and 5; 2 sees 3 and 4.
    for (int parent : {-1, 0, 1, 1, 0})
        walk.visits.push_back({nullptr, nullptr, parent, 0, 0, 0});
    EXPECT_EQ(VisitTreeWords(walk), "1 (2 (3, 4), 5)");
    walk.visits.resize(1);
    EXPECT_EQ(VisitTreeWords(walk), "1");
}

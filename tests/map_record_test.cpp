// The overhead map, picture by picture, against the record kept in
// tests/golden/map.txt: the map alone (as the replay tool saves it) and the
// view with the map over it, at poses along the tour and round the start of
// the two-openings world, and a frozen frame stepped through all its visits.
// After them, the large map and a zoom of it at a few of those poses.
// Any change to the map's drawing that alters a pixel shows here.
// PORTALWALK_WRITE_GOLDEN=1 writes the record anew instead.
#include "app/run_frame.h"
#include "tests/scene.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Recorder {
    Scene* scene;
    Frame map;  // 400 x 600, as the replay tool's
    std::vector<std::string> lines;
    std::vector<std::string> readable;  // the large and zoomed maps, recorded after the rest

    void Note(const std::string& what, const Frame& picture, bool later = false) {
        char text[200];
        std::snprintf(text, sizeof text, "%s x=%d y=%d angle=%u hash=%016" PRIx64, what.c_str(),
                      scene->run.playerX, scene->run.playerY, scene->run.playerAngle,
                      FrameHash(picture));
        (later ? readable : lines).push_back(text);
    }

    // The map hidden and nothing frozen, as at the start.
    void FreshInspection() {
        const World& world = scene->run.world;
        StartViewState(&scene->run.view);
        scene->run.messages = Messages{};
        scene->run.viewed =
            ViewedWorld{world.sectors.data(), static_cast<int>(world.sectors.size()), nullptr};
    }

    // One frame with no key held and these pressed.
    void Press(bool tab, bool f, bool space) {
        KeysPressed pressed{};
        pressed.tab = tab;
        pressed.f = f;
        pressed.space = space;
        RunFrame(&scene->run, FrameInput{KeysHeld{}, pressed}, scene->frame);
    }

    // The map of the last frame's walk alone, then the view with the map shown.
    void MapAndView(const std::string& where) {
        const World& world = scene->run.world;
        ClearFrame(map, 0);
        DrawMap(map, MapBox{0, 0, map.w, map.h}, world.sectors.data(),
                static_cast<int>(world.sectors.size()), scene->run.render.walk,
                VisitCount(scene->run.render.walk), false);
        Note(where + " map", map);
        Press(true, false, false);
        Note(where + " view", scene->frame);
        FreshInspection();
    }

    // The view with the large map, then that map zoomed in twice around the viewer.
    void LargeAndZoomed(const std::string& where) {
        Press(true, false, false);
        Press(true, false, false);
        Note(where + " large", scene->frame, true);
        KeysPressed plus{};
        plus.plus = true;
        RunFrame(&scene->run, FrameInput{KeysHeld{}, plus}, scene->frame);
        RunFrame(&scene->run, FrameInput{KeysHeld{}, plus}, scene->frame);
        Note(where + " large zoom 2", scene->frame, true);
        FreshInspection();
    }

    // Frozen where the viewer stands, the map shown, then every visit added in turn.
    void Steps(const std::string& where) {
        Press(true, true, false);
        Note(where + " frozen", scene->frame);
        for (int s = 1; s <= scene->run.view.frozenFrame.visits; s++) {
            Press(false, false, true);
            Note(where + " step " + std::to_string(s), scene->frame);
        }
        FreshInspection();
    }
};

// Every 40th frame of the tour through the built-in world, and a frozen
// frame at three of them.
void RecordTour(Recorder* r) {
    std::string why;
    const bool played = PlayRoute(
        r->scene, TOUR_ROUTE,
        [r](int frame) {
            if (frame % 40 != 0) return;
            const std::string where = "tour " + std::to_string(frame);
            r->MapAndView(where);
            if (frame % 400 == 0) {
                r->Steps(where);
                r->LargeAndZoomed(where);
            }
        },
        &why);
    EXPECT_TRUE(played) << why;
}

// A whole turn at the start of the two-openings world, a map every 16
// frames; frozen looking north, where the walk enters the far room twice.
void RecordTwoOpenings(Recorder* r) {
    KeysHeld left{};
    left.left = true;
    for (int f = 1; f <= 8192 / 32; f++) {
        RunFrame(&r->scene->run, FrameInput{left, KeysPressed{}}, r->scene->frame);
        if (f % 16 != 0) continue;
        r->MapAndView("two-openings " + std::to_string(f));
    }
    r->Steps("two-openings north");
    r->LargeAndZoomed("two-openings north");
}

std::vector<std::string> RecordAll() {
    Recorder r;
    EXPECT_TRUE(NewFrame(&r.map, 400, 600));
    std::string error;
    Scene demo, two;
    if (OpenScene(&demo, nullptr, &error)) {
        r.scene = &demo;
        RecordTour(&r);
        CloseScene(&demo);
    } else {
        ADD_FAILURE() << error;
    }
    if (OpenScene(&two, TWO_OPENINGS_WORLD, &error)) {
        r.scene = &two;
        RecordTwoOpenings(&r);
        CloseScene(&two);
    } else {
        ADD_FAILURE() << error;
    }
    FreeFrame(&r.map);
    r.lines.insert(r.lines.end(), r.readable.begin(), r.readable.end());
    return r.lines;
}

TEST(MapRecord, EveryPictureAsRecorded) {
    const std::vector<std::string> got = RecordAll();
    if (std::getenv("PORTALWALK_WRITE_GOLDEN")) {
        std::ofstream out(MAP_GOLDEN);
        for (const std::string& l : got)
            out << l << "\n";
        GTEST_SKIP() << "wrote " << MAP_GOLDEN;
    }
    std::ifstream in(MAP_GOLDEN);
    std::vector<std::string> want;
    for (std::string l; std::getline(in, l);)
        want.push_back(l);
    ASSERT_EQ(want.size(), got.size()) << MAP_GOLDEN;
    for (size_t i = 0; i < got.size(); i++)
        ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1;
}

}  // namespace

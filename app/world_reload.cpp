// F5: the world file read again while the program runs, so a world can be
// edited and looked at without a restart. A bad edit never ends the run.
#include "app/world_reload.h"
#include "app/controls.h"
#include "app/demo_world.h"

#include <cstdio>

int SectorHolding(const World& world, fixed x, fixed y, int preferred) {
    // A point on an opening's line is in both rooms: the one it was in wins.
    if (InsideSector(world, preferred, x, y, true)) return preferred;
    for (int s = 0; s < static_cast<int>(world.sectorWalls.size()); s++)
        if (InsideSector(world, s, x, y, true)) return s;
    return -1;
}

ReloadResult ReloadWorld(Run* run, const char* file, std::string* error) {
    World fresh;
    if (!LoadWorldFile(file, &fresh, error)) return ReloadResult::Failed;
    World* world = &run->world;
    const int was = run->playerSector;
    SetupWorld(&fresh);
    // The vectors move with their storage, so the walls' pointers stay good;
    // the viewer keeps a sector's number, which needs no re-pointing.
    *world = std::move(fresh);
    const int now = SectorHolding(*world, run->playerX, run->playerY, was);
    if (now < 0) {
        PlaceViewer(run);
        return ReloadResult::AtStart;
    }
    run->playerSector = now;
    return ReloadResult::PoseKept;
}

void LookAtReloadedWorld(Run* run) {
    run->messages.fault.clear();
    run->view.frozen = false;
    run->viewed = ViewOf(run->world);
}

bool AnswerReload(Run* run) {
    const char* file = run->worldFile;
    const World* world = &run->world;
    Messages* messages = &run->messages;
    if (file == nullptr) {
        ShowNotice(messages, "the built-in world has no file to read again");
        return false;
    }
    std::string error;
    const ReloadResult result = ReloadWorld(run, file, &error);
    if (result == ReloadResult::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        messages->fault = error;  // kept in sight while the file is being mended
        messages->noticeFrames = 0;
        return false;
    }
    LookAtReloadedWorld(run);
    ShowNotice(messages, std::string("read ") + file +
                             " again: " + std::to_string(world->sectors.size()) + " rooms, " +
                             (result == ReloadResult::PoseKept ? "the viewer where it stood"
                                                               : "the viewer at its new start"));
    return true;
}

bool WalkWorldFile(Run* run, const char* file, bool keepPose, std::string* error) {
    if (keepPose) {
        if (ReloadWorld(run, file, error) == ReloadResult::Failed) return false;
        LookAtReloadedWorld(run);
        return true;
    }
    World drawn;
    if (!DescribeWorld(file, &drawn, error)) return false;
    OpenWorld(run, std::move(drawn), file);
    return true;
}

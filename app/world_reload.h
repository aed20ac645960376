// F5: the world file read again while the run goes on (WalkWorldFile, in
// app/run.h, reads one so for the page's editor).
#pragma once

#include "app/run.h"

#include <string>

// The sector of the world that holds the point (on or inside all its walls),
// preferred first; -1 when none does.
int SectorHolding(const World& world, fixed x, fixed y, int preferred);

enum class ReloadResult { Failed, PoseKept, AtStart };
// Reads the world file again. On success it replaces the run's world, set
// up, and the viewer keeps its position and heading when a room of the new
// world holds it, else goes to the new start. On a fault the
// world and the viewer stay as they were, and *error is the loader's
// "FILE:LINE: ..." line. Whatever walked the old world (the walk record, a
// frozen frame) is stale after it.
ReloadResult ReloadWorld(Run* run, const char* file, std::string* error);
// After a good ReloadWorld: the views look at the new world, an earlier
// read's fault gone and nothing frozen (the old world's walk and frozen frame
// point into rooms that are gone).
void LookAtReloadedWorld(Run* run);
// F5: ReloadWorld of the run's world file with its result in a notice; a
// fault instead stays on the screen until a reload succeeds, and goes to
// standard error too. The views then look at the new world. A built-in
// world (no file) has nothing to read. True when the world was read again.
bool AnswerReload(Run* run);

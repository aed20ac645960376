// What most tests stand in: the textures the build made, a world set up with
// them (the built-in one unless a file is named), the viewer at its start,
// and a frame of the screen's size; the tables are the test main's. No
// display, no library.
#pragma once

#include "app/run.h"

#include <cstdint>
#include <functional>
#include <string>

struct Scene {
    Run run;
    Frame frame;
};

// False with the reason when the world or the textures cannot be had.
bool OpenScene(Scene* scene, const char* worldFile, std::string* error);
void CloseScene(Scene* scene);

// The renderer's state that Walk drives, apart from every scene's run.
extern RenderState TestRender;
// One frame's walk in TestRender over the whole screen from a display table
// with no column claimed, started the way the frame loop does, and each
// column's entry chosen as the drawers choose it.
void Walk(const Sector* sector, unsigned heading, fixed x, fixed y);

// The viewer put at a pose of the run's world.
void PlaceAt(Run* run, fixed x, fixed y, unsigned angle, int sector);
// The mean of a convex room's corners: inside it, off its walls.
void MiddleOf(const Sector& room, fixed* x, fixed* y);
// Runs make-world (its path given) for a world of this kind and size into
// the file; false when it fails.
bool MakeWorld(const char* makeWorld, const std::string& kind, int size, const std::string& file);

// FNV-1a over the frame's rows, top to bottom.
uint64_t FrameHash(const Frame& frame);

// Plays a replay route (tools/routes/) through the frame function: its
// poses, and its frames with the keys it names held and none pressed; after
// each frame calls each with the frame's number, from 1. False with the
// reason at a bad line.
bool PlayRoute(Scene* scene, const char* route, const std::function<void(int)>& each,
               std::string* why);

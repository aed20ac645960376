// The world a run walks: the built-in one, worlds/demo.world compiled in, or
// a world file, both read by the same loader.
#pragma once

#include "world/world.h"

#include <string>

// The built-in world, worlds/demo.world: six sectors in a chain, 27 walls.
constexpr int kDemoVertices = 17;
constexpr int kDemoWalls = 27;
constexpr int kDemoSectors = 6;
// Reads the built-in world's text into the world; no set-up. False only
// when the text built in is not a sound world, with the loader's line.
bool DescribeDemoWorld(World* world, std::string* error);
// The built-in world when file is null, else the world file, read and
// checked; on a fault false with the line to print (see LoadWorldFile).
bool DescribeWorld(const char* file, World* world, std::string* error);
bool BuildDemoWorld(World* world);  // DescribeDemoWorld, then SetupWorld

// Inside the world-file reader: what reading a file keeps beside the world,
// shared by the line reader, the checks on the whole and the numbers' parser.
#pragma once

#include "world/world.h"

#include <string>
#include <vector>

// Where each thing was said, so that a fault names its line.
struct Reading {
    const char* file;
    World* world;
    std::string* error;
    std::vector<int> sectorLines, wallLines;
    int startLine = 0;
    int lastLine = 1;
    unsigned startTurns = 0;  // the start's heading as drawn: 1/8192 turns from +x
};

// "FILE:LINE: what"; always false.
bool Fail(Reading* r, int line, const std::string& what);

// The checks on the whole world just read, as drawn; false at the first
// fault, named by its line.
bool CheckWorld(Reading* r);

// Numbers as a world file writes them, exactly: a count or index (digits
// only), a coordinate in units rounded to the nearest 1/65536 within the
// limit, a heading in degrees as 1/8192 turns. `name` is the field's name in
// a message.
bool ParseIndex(const std::string& word, const char* name, int* value, std::string* why);
bool ParseCoordinate(const std::string& word, const char* name, fixed* value, std::string* why);
bool ParseHeading(const std::string& word, unsigned* turns, std::string* why);

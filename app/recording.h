// A run written as a replay script (portalwalk --record FILE): its lines,
// and the file kept so that a lost line is never taken for a good recording.
#pragma once

#include "platform/platform.h"
#include "tables/fixed.h"

#include <cstdio>
#include <string>

struct Recording {
    FILE* file;        // null: not recording
    std::string name;  // as given, for messages
    int frames;        // frame lines written
    int error;         // errno of the first failed write, 0 while all is well
    bool told;         // that failure has been reported
};
// The script's lines, each without its line end.
std::string RecordingHeader(const char* world);  // two comment lines; world null: built-in
std::string PoseLine(fixed x, fixed y, unsigned angle, int sector);
std::string FrameLine(const KeysHeld& held);
// The replay tool's own words for a frame's pose, as a comment, then the
// same pose in a world file's units and degrees, as the map's position line.
std::string LastFrameLine(fixed x, fixed y, unsigned angle, int sector);
// Whether FILE may be written as the recording: never the world file or a
// texture (under any name), and, when it exists, a regular file or a device
// (a FIFO would wait for a reader before any window opens). False with
// "cannot write the recording ..." and why.
bool CheckRecordingPath(const char* file, const char* worldFile, std::string* error);
// Opens FILE for writing; false with "cannot write the recording ..." when it cannot.
bool StartRecording(Recording* r, const char* file, std::string* error);
void RecordLine(Recording* r, const std::string& line);
void RecordFrame(Recording* r, const KeysHeld& held);
// Writes the last line and closes the file; false, with the reason, when any
// write failed, so a lost recording is never taken for a good one.
bool EndRecording(Recording* r, const std::string& lastLine, std::string* error);
// The first failed write, once, as it happens: true with the line to show.
bool RecordingFailedNow(Recording* r, std::string* error);

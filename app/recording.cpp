// A run written down as a replay script as it goes: the world, the start
// pose, then one frame line per composed frame with the keys the control
// step saw, so that portalwalk-replay makes the same frames pose for pose.
#include "app/recording.h"
#include "app/textures.h"
#include "world/axes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Each line goes out at once, so a full disk is known in the frame it fills.
void Write(Recording* r, const std::string& line) {
    if (r->file == nullptr || r->error != 0) return;
    if (std::fputs(line.c_str(), r->file) == EOF || std::fputc('\n', r->file) == EOF ||
        std::fflush(r->file) == EOF)
        r->error = errno != 0 ? errno : EIO;
}

std::string WriteError(const Recording& r) {
    return "cannot write the recording \"" + r.name + "\": " + std::strerror(r.error);
}

}  // namespace

std::string RecordingHeader(const char* world) {
    const std::string w = world ? std::string(world) : std::string();
    return "# portalwalk recording of " + (world ? "the world " + w : "the built-in world") +
           "\n# play it back: portalwalk-replay " + (world ? "--world " + w + " " : "") + "FILE";
}

std::string PoseLine(fixed x, fixed y, unsigned angle, int sector) {
    return "pose " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(angle) +
           " " + std::to_string(sector);
}

std::string FrameLine(const KeysHeld& held) {
    // In the order the replay's scripts list the keys.
    const std::pair<bool, const char*> keys[] = {
        {held.left, "left"},     {held.right, "right"},   {held.up, "up"},   {held.down, "down"},
        {held.lshift, "lshift"}, {held.rshift, "rshift"}, {held.alt, "alt"}, {held.altgr, "altgr"},
    };
    std::string line = "frame";
    for (const auto& k : keys)
        if (k.first) line += std::string(" ") + k.second;
    return line;
}

std::string LastFrameLine(fixed x, fixed y, unsigned angle, int sector) {
    // The pose as a world file and the map's position line give it, too.
    const DrawnPose drawn = PoseAsDrawn(x, y, angle);
    auto hundredths = [](double v) { return std::round(v * 100) / 100 + 0.0; };  // no -0.00
    char asDrawn[96];
    std::snprintf(asDrawn, sizeof asDrawn, " (in the world file: x=%.2f y=%.2f heading=%.1f)",
                  hundredths(drawn.x), hundredths(drawn.y), drawn.heading);
    return "# last frame: x=" + std::to_string(x) + " y=" + std::to_string(y) +
           " angle=" + std::to_string(angle) + " sector=" + std::to_string(sector) + asDrawn;
}

namespace {

bool SameFile(const struct stat& a, const char* other) {
    struct stat b;
    return stat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool CheckRecordingPath(const char* file, const char* worldFile, std::string* error) {
    struct stat st;
    if (stat(file, &st) != 0) return true;  // a new file; fopen says what else is wrong
    const std::string cannot = "cannot write the recording \"" + std::string(file) + "\": ";
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) {
        *error = cannot + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
        return false;
    }
    if (worldFile != nullptr && SameFile(st, worldFile)) {
        *error = cannot + "it is the world file";
        return false;
    }
    for (const std::string& folder : TextureFolders())
        for (const char* name : {"weirdo.pcx", "brick.pcx", "brickd.pcx"})
            if (SameFile(st, (folder.empty() ? std::string(name) : folder + "/" + name).c_str())) {
                *error = cannot + "it is the texture " + name;
                return false;
            }
    return true;
}

bool StartRecording(Recording* r, const char* file, std::string* error) {
    *r = Recording{};
    r->name = file;
    r->file = std::fopen(file, "w");
    if (r->file == nullptr) {
        *error = "cannot write the recording \"" + r->name + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

void RecordLine(Recording* r, const std::string& line) { Write(r, line); }

void RecordFrame(Recording* r, const KeysHeld& held) {
    Write(r, FrameLine(held));
    r->frames++;
}

bool EndRecording(Recording* r, const std::string& lastLine, std::string* error) {
    if (r->file == nullptr) return true;
    Write(r, lastLine);
    if (std::fclose(r->file) != 0 && r->error == 0) r->error = errno != 0 ? errno : EIO;
    r->file = nullptr;
    if (r->error == 0) return true;
    *error = WriteError(*r);
    return false;
}

bool RecordingFailedNow(Recording* r, std::string* error) {
    if (r->error == 0 || r->told) return false;
    r->told = true;
    *error = WriteError(*r) + "; the run goes on unrecorded";
    return true;
}

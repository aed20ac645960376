// The editor's calls from editor.js: the draft and its history live here, the
// edits are the core's (world/world_edit.h), and the drawn world is walked
// by the run as F5 walks a file read again. Answers are JSON or plain text
// for the script to parse; an edit answers "" or its fault.
#include "app/run.h"
#include "files/files.h"
#include "inspect/inspect.h"
#include "platform/web/web.h"
#include "render/render.h"
#include "tables/fixed.h"
#include "world/axes.h"
#include "world/world_edit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>

namespace {

DraftHistory history;
std::string answer;  // what the last call returned, kept until the next one

constexpr const char* kWalkedFile = "editor.world";  // the drawn world, as the loader reads it
constexpr const char* kSavedName = "drawn.world";    // the drawn world as saved, and as a link names it
constexpr int kPictureSide = 64;  // a texture's side, as the walls show it and the picker too

// Only numbers already checked against their limit (Checked) get here.
Point PlanPoint(double x, double y) { return {ftofix(x), ftofix(y)}; }

// A number as the plan shows it: the shortest decimal that reads back the same.
std::string Drawn(double value) {
    char text[32];
    for (int digits = 1; digits <= 17; digits++) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

// A number from the plan, with what it is and how far it may go.
struct Given {
    const char* what;
    double value;
    bool distance;  // a move or a width, which may span the whole world
};

// The plan's numbers are checked before they become 16.16, which would wrap
// them: a corner beyond a world file's limit, or a move or width longer than
// the world is wide, is refused with the number as drawn. "" when all are in.
std::string Checked(std::initializer_list<Given> numbers) {
    const double limit = kLargestCoordinate;
    for (const Given& n : numbers) {
        if (!std::isfinite(n.value)) return std::string(n.what) + " is not a number";
        if (!n.distance && std::fabs(n.value) > limit)
            return std::string(n.what) + " " + Drawn(n.value) + " lies beyond the limit of +-" +
                   std::to_string(kLargestCoordinate) +
                   " units, which keeps every distance in a world within 16.16";
        if (n.distance && std::fabs(n.value) > 2 * limit)
            return std::string(n.what) + " " + Drawn(n.value) + " is longer than the " +
                   std::to_string(2 * kLargestCoordinate) + " units across a world";
    }
    return "";
}

std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            q += escaped;
        } else {
            q += static_cast<char>(c);
        }
    }
    return q + "\"";
}

// A 16.16 value as a JSON number in units, exact.
std::string JsonUnits(fixed raw) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", fixtof(raw));
    return text;
}

const char* FaultJson(const EditFault& fault) {
    const char* const kinds[] = {"none", "corner", "room", "wall", "start", "rooms"};
    answer = "{\"message\":" + Quoted(fault.message) + ",\"kind\":\"" +
             kinds[static_cast<int>(fault.piece.kind)] +
             "\",\"index\":" + std::to_string(fault.piece.index) +
             ",\"wall\":" + std::to_string(fault.piece.wall) + "}";
    return answer.c_str();
}

const char* Refused(const std::string& why) {
    return FaultJson(EditFault{why, {PieceKind::None, 0, 0}});
}

// Makes the edit on a copy; with commit, a sound result becomes the draft
// and the draft before it is remembered for undo.
template <typename Edit> const char* Answer(int commit, const std::string& refused, Edit edit) {
    if (!refused.empty()) return Refused(refused);
    Draft next = history.draft;
    EditFault fault{"", {PieceKind::None, 0, 0}};
    if (!edit(&next, &fault)) return FaultJson(fault);
    if (commit) {
        Remember(&history, history.draft);
        history.draft = std::move(next);
    }
    return "";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* WebEditorState() {
    const Draft& d = history.draft;
    answer = "{\"corners\":[";
    for (size_t k = 0; k < d.corners.size(); k++)
        answer += (k ? ",[" : "[") + JsonUnits(static_cast<fixed>(d.corners[k].x)) + "," +
                  JsonUnits(static_cast<fixed>(d.corners[k].y)) + "]";
    answer += "],\"rooms\":[";
    for (size_t r = 0; r < d.rooms.size(); r++) {
        answer += r ? ",[" : "[";
        for (size_t k = 0; k < d.rooms[r].walls.size(); k++) {
            const DraftWall& w = d.rooms[r].walls[k];
            answer += (k ? ",[" : "[") + std::to_string(w.from) + "," + std::to_string(w.to) + "," +
                      std::to_string(static_cast<int>(w.skin)) + "," + std::to_string(w.leadsTo) +
                      "]";
        }
        answer += "]";
    }
    answer += "],\"start\":[" + JsonUnits(static_cast<fixed>(d.start.x)) + "," +
              JsonUnits(static_cast<fixed>(d.start.y)) + "," +
              std::to_string(d.startTurns * 360.0 / 8192) + "," + std::to_string(d.startRoom) +
              "],\"undo\":" + std::to_string(history.undo.size()) +
              ",\"redo\":" + std::to_string(history.redo.size()) + "}";
    return answer.c_str();
}

// The draft as a world file, as a save writes it.
EMSCRIPTEN_KEEPALIVE const char* WebEditorText() {
    answer = DraftText(history.draft);
    return answer.c_str();
}

// A world file (in the run's folder) into the editor; with remember, as an
// edit that undo takes back. "" or the loader's line.
EMSCRIPTEN_KEEPALIVE const char* WebEditorOpen(const char* file, int remember) {
    const WholeFile whole = ReadWholeFile(file, kLargestWorldFile);
    if (whole.fault == ReadFault::TooLarge) {
        answer = std::string(file) + ": " + std::to_string(whole.size) + " bytes, more than the " +
                 std::to_string(kLargestWorldFile) + " a world file may have";
        return answer.c_str();
    }
    if (whole.fault != ReadFault::None) {
        answer = std::string(file) + ": cannot be read";
        return answer.c_str();
    }
    Draft opened;
    if (!OpenDraft(file, std::string(whole.bytes.begin(), whole.bytes.end()), &opened, &answer))
        return answer.c_str();
    if (remember) Remember(&history, history.draft);
    history.draft = std::move(opened);
    return "";
}

// The largest world file in bytes, which the page's choosers and links
// refuse beyond before reading it whole.
EMSCRIPTEN_KEEPALIVE double WebLargestWorldFile() { return static_cast<double>(kLargestWorldFile); }

// The drawn world's file names, which the page uses as the core does:
// {"walked": the file the core reads, "saved": the name it is saved by}.
EMSCRIPTEN_KEEPALIVE const char* WebEditorNames() {
    answer = std::string("{\"walked\": \"") + kWalkedFile + "\", \"saved\": \"" + kSavedName + "\"}";
    return answer.c_str();
}

// The room of the draft that holds the point (x, y), by the loader's own
// inside test; -1 for none, and for a point beyond a world's numbers.
EMSCRIPTEN_KEEPALIVE int WebEditorRoomAt(double x, double y) {
    if (!Checked({{"x", x, false}, {"y", y, false}}).empty()) return -1;
    return RoomAt(history.draft, PlanPoint(x, y));
}

// The wall within `reach` units of the point (x, y): {"room", "wall", "into"}
// (into: the room an opening leads to, or -1), or "" when none is that near.
EMSCRIPTEN_KEEPALIVE const char* WebEditorWallAt(double x, double y, double reach) {
    answer.clear();
    int room = -1, wall = -1;
    if (Checked({{"x", x, false}, {"y", y, false}, {"reach", reach, true}}).empty() &&
        WallNear(history.draft, PlanPoint(x, y), ftofix(reach), &room, &wall)) {
        const DraftWall& w = history.draft.rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
        answer = "{\"room\":" + std::to_string(room) + ",\"wall\":" + std::to_string(wall) +
                 ",\"into\":" + std::to_string(w.leadsTo == kSolid ? -1 : w.leadsTo) + "}";
    }
    return answer.c_str();
}

// The corner within `reach` units of the point (x, y), or -1.
EMSCRIPTEN_KEEPALIVE int WebEditorCornerAt(double x, double y, double reach) {
    if (!Checked({{"x", x, false}, {"y", y, false}, {"reach", reach, true}}).empty()) return -1;
    return CornerNear(history.draft, PlanPoint(x, y), ftofix(reach));
}

// The doorway's width in units, as the Doorway tool starts.
EMSCRIPTEN_KEEPALIVE double WebEditorDoorwayWidth() { return fixtof(kDoorwayWidth); }

// An empty plan, as an edit.
EMSCRIPTEN_KEEPALIVE void WebEditorNew() {
    Remember(&history, history.draft);
    history.draft = Draft{};
}

// points: "x y x y ..." in units.
EMSCRIPTEN_KEEPALIVE const char* WebEditorAddRoom(const char* points, int commit) {
    std::vector<Point> corners;
    std::string refused;
    const std::vector<std::string> words = SplitWords(points);
    for (size_t k = 0; k + 1 < words.size() && refused.empty(); k += 2) {
        const double x = std::strtod(words[k].c_str(), nullptr);
        const double y = std::strtod(words[k + 1].c_str(), nullptr);
        refused = Checked({{"x", x, false}, {"y", y, false}});
        if (refused.empty()) corners.push_back(PlanPoint(x, y));
    }
    return Answer(commit, refused, [&](Draft* d, EditFault* f) { return AddRoom(d, corners, f); });
}

EMSCRIPTEN_KEEPALIVE const char* WebEditorSplitWall(int room, int wall, double x, double y,
                                                    int commit) {
    return Answer(commit, Checked({{"x", x, false}, {"y", y, false}}), [&](Draft* d, EditFault* f) {
        return SplitWall(d, room, wall, PlanPoint(x, y), f);
    });
}

// (px, py): where the pointer was, which picks the wall; (x, y): the grid point.
EMSCRIPTEN_KEEPALIVE const char* WebEditorDoorway(double px, double py, double x, double y, double width,
                                                  int commit) {
    return Answer(commit,
                  Checked({{"x", px, false}, {"y", py, false}, {"x", x, false}, {"y", y, false},
                           {"width", width, true}}),
                  [&](Draft* d, EditFault* f) {
                      return MakeDoorway(d, PlanPoint(px, py), PlanPoint(x, y), ftofix(width), f);
                  });
}

// A doorway dragged from (fx, fy) to (tx, ty), grid points, along the wall
// nearest (px, py), where the drag began.
EMSCRIPTEN_KEEPALIVE const char* WebEditorDoorwaySpan(double px, double py, double fx, double fy,
                                                      double tx, double ty, int commit) {
    return Answer(commit,
                  Checked({{"x", px, false}, {"y", py, false}, {"x", fx, false}, {"y", fy, false},
                           {"x", tx, false}, {"y", ty, false}}),
                  [&](Draft* d, EditFault* f) {
                      return MakeDoorwaySpan(d, PlanPoint(px, py), PlanPoint(fx, fy), PlanPoint(tx, ty), f);
                  });
}

EMSCRIPTEN_KEEPALIVE const char* WebEditorRemoveDoorway(int room, int wall, int commit) {
    return Answer(commit, "",
                  [&](Draft* d, EditFault* f) { return RemoveDoorway(d, room, wall, f); });
}

EMSCRIPTEN_KEEPALIVE const char* WebEditorMoveCorner(int corner, double x, double y, int commit) {
    return Answer(commit, Checked({{"x", x, false}, {"y", y, false}}), [&](Draft* d, EditFault* f) {
        return MoveCorner(d, corner, PlanPoint(x, y), f);
    });
}

EMSCRIPTEN_KEEPALIVE const char* WebEditorMoveWall(int room, int wall, double dx, double dy,
                                                   int commit) {
    return Answer(
        commit, Checked({{"a move along x of", dx, true}, {"a move along y of", dy, true}}),
        [&](Draft* d, EditFault* f) { return MoveWall(d, room, wall, ftofix(dx), ftofix(dy), f); });
}

EMSCRIPTEN_KEEPALIVE const char* WebEditorSetTexture(int room, int wall, int skin, int commit) {
    return Answer(commit, "",
                  [&](Draft* d, EditFault* f) { return SetTexture(d, room, wall, skin, f); });
}

// The textures' names, in their numbers' order: a JSON list.
EMSCRIPTEN_KEEPALIVE const char* WebEditorTextureNames() {
    answer = "[";
    for (int k = 0; k < kSkins; k++)
        answer += (k ? "," : "") + Quoted(kSkinNames[k]);
    answer += "]";
    return answer.c_str();
}

// A texture's picture is this many pixels a side.
EMSCRIPTEN_KEEPALIVE int WebEditorTextureSide() { return kPictureSide; }

// The texture of a skin as the walls show it, upright, in the run's colours:
// kPictureSide x kPictureSide RGBA pixels, row by row from the top.
EMSCRIPTEN_KEEPALIVE const uint32_t* WebEditorTexturePicture(int skin) {
    static uint32_t picture[kPictureSide * kPictureSide];
    const TextureSt* texture = skin >= 0 && skin < kSkins ? WebRun()->render.skins[skin] : nullptr;
    const uint32_t* colours = WebColours();
    for (int y = 0; y < kPictureSide; y++)
        for (int x = 0; x < kPictureSide; x++)
            // Stored on its side: row x is the texture's column x, pixel 0 at the wall's foot.
            picture[y * kPictureSide + x] =
                texture ? colours[texture->pixels.line[x][kPictureSide - 1 - y]] : 0;
    return picture;
}

// Rooms a and b made one.
EMSCRIPTEN_KEEPALIVE const char* WebEditorJoin(int a, int b, int commit) {
    return Answer(commit, "", [&](Draft* d, EditFault* f) { return JoinRooms(d, a, b, f); });
}

// A doorway `width` wide in every wall two rooms share without one.
EMSCRIPTEN_KEEPALIVE const char* WebEditorSharedDoorways(double width, int commit) {
    int made = 0;
    return Answer(commit, Checked({{"width", width, true}}), [&](Draft* d, EditFault* f) {
        return MakeSharedDoorways(d, ftofix(width), &made, f);
    });
}

// The heading in degrees counter-clockwise from +x.
EMSCRIPTEN_KEEPALIVE const char* WebEditorSetStart(double x, double y, double degrees, int commit) {
    const std::string refused = Checked({{"x", x, false}, {"y", y, false}});
    if (!std::isfinite(degrees)) return Refused("the heading is not a number");
    const unsigned turns =
        static_cast<unsigned>(std::llround(std::fmod(degrees, 360) * 8192 / 360)) & 8191;
    return Answer(commit, refused,
                  [&](Draft* d, EditFault* f) { return SetStart(d, PlanPoint(x, y), turns, f); });
}

EMSCRIPTEN_KEEPALIVE const char* WebEditorDeleteRoom(int room, int commit) {
    return Answer(commit, "", [&](Draft* d, EditFault* f) { return DeleteRoom(d, room, f); });
}

EMSCRIPTEN_KEEPALIVE int WebEditorUndo() { return Undo(&history) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int WebEditorRedo() { return Redo(&history) ? 1 : 0; }

// The drawn world walked at once: its text written to the run's folder and
// read by the loader. While it is being walked (`kept`), an edit reads it
// again as F5 does, the viewer kept where a room still holds it and the map
// and tint as they were; else it is opened as any world is, walked from its
// start. Either way F5 then reads the drawn world again. "" or the loader's
// line; an empty plan has nothing to walk.
EMSCRIPTEN_KEEPALIVE const char* WebEditorWalk(int kept) {
    if (history.draft.rooms.empty()) return "an empty plan has nothing to walk";
    std::ofstream(kWalkedFile, std::ios::binary) << DraftText(history.draft);
    return WalkWorldFile(WebRun(), kWalkedFile, kept != 0, &answer) ? "" : answer.c_str();
}

// The viewer as drawn, and the map's position line: "x y heading sector|words".
EMSCRIPTEN_KEEPALIVE const char* WebViewerPose() {
    const Run& run = *WebRun();
    const int sector = run.playerSector;
    const DrawnPose pose = PoseAsDrawn(run.playerX, run.playerY, run.playerAngle);
    char text[96];
    std::snprintf(text, sizeof text, "%.4f %.4f %.3f %d|", pose.x, pose.y, pose.heading, sector);
    answer = text + PositionWords(run.playerX, run.playerY, run.playerAngle, sector);
    return answer.c_str();
}
}

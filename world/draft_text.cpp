// A draft as a world file's text, each line knowing the piece it says, and a
// world file's text opened as a draft.
#include "world/axes.h"
#include "world/world_edit.h"

#include <algorithm>

namespace {

// The line is padded with spaces up to `column`, and always gets at least one space. Example: a
// 10-character line becomes 24 characters, and a 30-character line becomes 31.
std::string Padded(std::string line, size_t column) {
    line.resize(std::max(line.size() + 1, column), ' ');
    return line;
}

// Example: 0 gives "0 rooms", 1 gives "1 room", 2 gives "2 rooms".
std::string Count(size_t n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Lists the room numbers in wall order, with repeats kept. Returns an empty string when every wall
// is solid.
std::string Doorways(const DraftRoom& room) {
    std::string into;
    for (const DraftWall& w : room.walls)
        if (w.leadsTo != kSolid) into += (into.empty() ? "" : ", ") + std::to_string(w.leadsTo);
    return into.empty() ? "" : ", doorways into room " + into;
}

}  // namespace

// For each line of text, one Piece is pushed in the same order, so text line N belongs to
// (*lines)[N-1]. This is the mapping that PieceOfMessage and InPlanWords read. `lines` is filled
// only when the caller passes it.
std::string DraftText(const Draft& draft, std::vector<Piece>* lines) {
    std::string text;
    std::vector<Piece> said;
    auto line = [&](const std::string& words, Piece piece) {
        text += words + "\n";
        said.push_back(piece);
    };
    const Piece none{PieceKind::None, 0, 0};
    if (draft.rooms.empty()) {
        line("# An empty plan: no rooms yet.", none);
    } else {
        line("# Drawn in portalwalk's editor: " + Count(draft.rooms.size(), "room") + " on " +
                 Count(draft.corners.size(), "corner") + ", x to the right and y up.",
             none);
    }
    // Corners are written in index order, so the position of each "vertex" line is that corner's
    // number. The comment after the coordinates begins at column 24 at the earliest.
    for (size_t k = 0; k < draft.corners.size(); k++)
        line(Padded("vertex " + CoordinateText(static_cast<fixed>(draft.corners[k].x)) + " " +
                             CoordinateText(static_cast<fixed>(draft.corners[k].y)),
                    24) +
                 "# corner " + std::to_string(k),
             {PieceKind::Corner, static_cast<int>(k), 0});
    for (size_t r = 0; r < draft.rooms.size(); r++) {
        const DraftRoom& room = draft.rooms[r];
        line("", none);
        line("# room " + std::to_string(r) + ": " + Count(room.walls.size(), "wall") +
                 Doorways(room),
             none);
        line("sector", {PieceKind::Room, static_cast<int>(r), 0});
        for (size_t k = 0; k < room.walls.size(); k++) {
            const DraftWall& w = room.walls[k];
            const std::string ends = "wall " + std::to_string(w.from) + " " + std::to_string(w.to);
            // A solid wall writes its skin's name after its ends. A doorway writes "-" and the
            // number of the room it leads into.
            line(w.leadsTo == kSolid ? ends + " " + kSkinNames[static_cast<int>(w.skin)]
                                     : Padded(ends + " - " + std::to_string(w.leadsTo), 24) +
                                           "# doorway into room " + std::to_string(w.leadsTo),
                 {PieceKind::Wall, static_cast<int>(r), static_cast<int>(k)});
        }
    }
    // The start is written only when the plan has rooms, which matches the header line chosen
    // above.
    if (!draft.rooms.empty()) {
        line("", none);
        line("# where the viewer starts: x, y, heading in degrees from east, room", none);
        line("start " + CoordinateText(static_cast<fixed>(draft.start.x)) + " " +
                 CoordinateText(static_cast<fixed>(draft.start.y)) + " " +
                 HeadingText(draft.startTurns) + " " + std::to_string(draft.startRoom),
             {PieceKind::Start, 0, 0});
    }
    if (lines != nullptr) *lines = std::move(said);
    return text;
}

// If the load fails, the function returns false and leaves `draft` untouched. The result is built
// in `opened` and moved into `draft` only at the end.
bool OpenDraft(const char* name, const std::string& text, Draft* draft, std::string* error) {
    World world;
    if (!LoadWorldText(name, text, &world, error)) return false;
    // The loader stores a drawing mirrored for the renderer: undo that.
    Draft opened;
    for (const std::array<fixed, 2>& v : world.vertices)
        opened.corners.push_back({DrawnX(v[0]), v[1]});
    size_t next = 0;
    // Each sector takes the next `count` wall definitions in order. Each wall is reversed to undo
    // the loader's mirroring.
    for (int count : world.sectorWalls) {
        DraftRoom room;
        for (int k = 0; k < count; k++, next++) {
            room.walls.push_back(Reversed(world.wallDefs[next]));
        }
        opened.rooms.push_back(std::move(room));
    }
    opened.start = {DrawnX(world.startX), world.startY};
    opened.startTurns = DrawnTurns(world.startAngle);
    opened.startRoom = world.startSector;
    *draft = std::move(opened);
    return true;
}

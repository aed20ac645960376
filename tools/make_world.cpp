// make-world chain|grid|doors N WORLD [ROUTE]: writes a test world of square
// rooms 4 units a side, and optionally a route for portalwalk-bench through it.
//   chain  N rooms in a row along +y, each open to the next across its width
//   grid   N x N rooms, every inner wall an opening
//   doors  N x N rooms meeting through doorways 1 unit wide in the middle of
//          each inner wall
// The route turns a full circle in 64 frames in the first room, then again
// in the middle room. --help says so. Exit status: 0 written (or --help), 2 bad
// arguments or cannot write.
// The rooms are laid out in the renderer's own axes, whose +x lies on the
// viewer's left, and written mirrored as a world file draws them (the world's
// own turn between the two), so a world loads exactly as it did
// when files were read in the renderer's axes, and the route's pose lines,
// which take the renderer's numbers, and the measured figures still hold. As
// drawn, a grid grows north and west from its first room.
#include "tables/fixed.h"
#include "world/axes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRoom = 4;             // units a side
constexpr int kTurnFrames = 64;      // frames for a full circle
constexpr int kLargestGrid = 64;     // 4096 rooms, the most a world file may hold
constexpr int kLargestChain = 2500;  // 10000 units long, the coordinate limit

struct Builder {
    std::map<std::pair<int, int>, int> index;  // vertex by coordinates in half units
    std::vector<std::pair<int, int>> vertices;
    std::vector<std::vector<WallDef>> sectors;  // in the renderer's axes
};

int Vertex(Builder* b, int x2, int y2) {
    const auto found = b->index.find({x2, y2});
    if (found != b->index.end()) return found->second;
    b->vertices.push_back({x2, y2});
    return b->index[{x2, y2}] = static_cast<int>(b->vertices.size()) - 1;
}

// One side of a room from (x0, y0) to (x1, y1), in half units. An outer side
// is one solid wall; an inner side is an opening, or with doors a doorway
// between two solid pieces.
void Side(Builder* b, int x0, int y0, int x1, int y1, int neighbour, bool doors, int sector) {
    std::vector<WallDef>& walls = b->sectors[sector];
    const Skin solid = neighbour < 0 ? Skin::Weirdo : sector % 2 ? Skin::Brick : Skin::Brickd;
    if (neighbour < 0 || !doors) {
        walls.push_back(
            {Vertex(b, x0, y0), Vertex(b, x1, y1), solid, neighbour < 0 ? kSolid : neighbour});
        return;
    }
    // The doorway runs from 1.5 to 2.5 units along the side.
    const int sx = (x1 - x0) / (2 * kRoom), sy = (y1 - y0) / (2 * kRoom);
    const int a = Vertex(b, x0 + 3 * sx, y0 + 3 * sy);
    const int c = Vertex(b, x0 + 5 * sx, y0 + 5 * sy);
    walls.push_back({Vertex(b, x0, y0), a, solid, kSolid});
    walls.push_back({a, c, solid, neighbour});
    walls.push_back({c, Vertex(b, x1, y1), solid, kSolid});
}

// Room (i, j) of a columns x rows block, counter-clockwise from its bottom side.
void Room(Builder* b, int i, int j, int columns, int rows, bool doors) {
    const int s = j * columns + i;
    const int x0 = 2 * kRoom * i, y0 = 2 * kRoom * j;
    const int x1 = x0 + 2 * kRoom, y1 = y0 + 2 * kRoom;
    Side(b, x0, y0, x1, y0, j > 0 ? s - columns : -1, doors, s);
    Side(b, x1, y0, x1, y1, i + 1 < columns ? s + 1 : -1, doors, s);
    Side(b, x1, y1, x0, y1, j + 1 < rows ? s + columns : -1, doors, s);
    Side(b, x0, y1, x0, y0, i > 0 ? s - 1 : -1, doors, s);
}

// A coordinate kept in half units, as the world file writes it.
std::string HalvesText(int halves) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", halves / 2.0);
    return text;
}

bool WriteWorld(const Builder& b, const char* kind, int n, int degrees, const char* file) {
    FILE* f = std::fopen(file, "w");
    if (f == nullptr) return false;
    std::fprintf(f, "# %s %d, written by make-world\n", kind, n);
    for (const auto& v : b.vertices)
        std::fprintf(f, "vertex %s %s\n", HalvesText(DrawnX(v.first)).c_str(),
                     HalvesText(v.second).c_str());
    for (size_t s = 0; s < b.sectors.size(); s++) {
        std::fprintf(f, "sector  # %zu\n", s);
        for (const WallDef& stored : b.sectors[s]) {
            const WallDef w = Reversed(stored);
            // An opening's texture is never drawn: "-".
            const char* texture = w.leadsTo == kSolid ? kSkinNames[static_cast<int>(w.skin)] : "-";
            std::fprintf(f, "wall %d %d %s", w.from, w.to, texture);
            if (w.leadsTo != kSolid) std::fprintf(f, " %d", w.leadsTo);
            std::fprintf(f, "\n");
        }
    }
    std::fprintf(f, "start %g %g %d 0\n", -kRoom / 2.0, kRoom / 2.0, degrees);
    return std::fclose(f) == 0;
}

// A full turn standing in the middle of room (i, j).
void Turn(FILE* f, int i, int j, int sector) {
    const fixed x = ftofix(kRoom * i + kRoom / 2.0), y = ftofix(kRoom * j + kRoom / 2.0);
    for (int k = 0; k < kTurnFrames; k++)
        std::fprintf(f, "pose %d %d %d %d\nframe\n", x, y, k * 8192 / kTurnFrames, sector);
}

bool WriteRoute(int columns, int rows, const char* file) {
    FILE* f = std::fopen(file, "w");
    if (f == nullptr) return false;
    std::fprintf(f, "# a full turn in the first room, then in the middle one\n");
    Turn(f, 0, 0, 0);
    Turn(f, columns / 2, rows / 2, rows / 2 * columns + columns / 2);
    return std::fclose(f) == 0;
}

constexpr const char* kUsage = "usage: make-world chain|grid|doors N WORLD [ROUTE]\n"
                               "  (chain: N from 1 to 2500; grid, doors: N from 1 to 64)\n";

constexpr const char* kHelp =
    "\n"
    "Writes a test world of square rooms 4 units a side to the file WORLD, and with\n"
    "ROUTE a route through it for portalwalk-replay and portalwalk-bench:\n"
    "  chain N   N rooms in a row, each open to the next across its width\n"
    "  grid N    N x N rooms, every inner wall an opening\n"
    "  doors N   N x N rooms meeting through doorways 1 unit wide\n"
    "The route turns a full circle in the first room, then in the middle one.\n"
    "\n"
    "Exit status: 0 when written, 2 for wrong arguments or a file it cannot write.\n";

int Usage() {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s%s", kUsage, kHelp);
        return 0;
    }
    if (argc < 4 || argc > 5) return Usage();
    const std::string kind = argv[1];
    char* end = nullptr;
    const long n = std::strtol(argv[2], &end, 10);
    const bool chain = kind == "chain";
    if ((!chain && kind != "grid" && kind != "doors") || *end != '\0' || n < 1 ||
        n > (chain ? kLargestChain : kLargestGrid))
        return Usage();
    const int columns = chain ? 1 : static_cast<int>(n);
    const int rows = static_cast<int>(n);
    Builder b;
    b.sectors.resize(static_cast<size_t>(columns) * rows);
    for (int j = 0; j < rows; j++)
        for (int i = 0; i < columns; i++)
            Room(&b, i, j, columns, rows, kind == "doors");
    // Down the chain (north), or across the grid's diagonal (north-west as drawn).
    const char* failed = nullptr;
    if (!WriteWorld(b, kind.c_str(), rows, chain ? 90 : 135, argv[3]))
        failed = argv[3];
    else if (argc == 5 && !WriteRoute(columns, rows, argv[4]))
        failed = argv[4];
    if (failed == nullptr) return 0;
    std::fprintf(stderr, "make-world: cannot write %s\n", failed);
    return 2;
}

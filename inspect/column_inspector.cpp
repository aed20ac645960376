// One column followed from its ray to its pixels: who claimed it, and each
// number the renderer worked out for it, as it holds them and in units,
// with the code that works it out. Everything is read from the walk's record
// and the projection's own arithmetic (RayAgainstWall), never worked out
// again another way.
#include "inspect/inspect.h"

#include "inspect/draw.h"
#include "tables/tables.h"
#include "world/axes.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

// A turn is 8192 units, so 4096 is half a turn and one unit is about 0.044 degrees.
constexpr double kDegreesPerTurn = 360.0 / 8192.0;

// printf into a std::string, for rows of numbers.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    // snprintf cuts anything past 159 characters and always ends the text, so an over-long row is
    // shortened rather than overrun.
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Angles in 8192ths of a turn, -4096..4095, in degrees.
double Degrees(int turns) { return turns * kDegreesPerTurn; }
// Only the low 13 bits count, so whole extra turns drop out: 8000 gives -192, and 4096 gives
// -4096.
int Signed(unsigned angle) {
    const int a = static_cast<int>(angle & 8191);
    return a >= 4096 ? a - 8192 : a;
}

// When drawnAs differs from the column, the pixels came from another column's claim, so the visit
// and wall named are those of drawnAs.
std::string WhoClaimed(const World& world, const WalkRecord& walk, const ColumnReport& r) {
    std::string words = "column " + std::to_string(r.column) + ": ";
    if (r.drawnAs < 0) return words + "no wall claimed it, nor any column: nothing drawn";
    if (r.drawnAs != r.column)
        words += "no wall claimed it; drawn as column " + std::to_string(r.drawnAs) + ", ";
    const int numSectors = static_cast<int>(world.sectors.size());
    const SectorVisit& v = walk.visits[static_cast<size_t>(r.visit)];
    const int room = SectorIndex(world.sectors.data(), numSectors, v.sector);
    return words + "visit " + std::to_string(r.visit + 1) + " (sector " + std::to_string(room) +
           ") claimed it for " + WallWords(world, r.wall);
}

}  // namespace

// A column with no filling column, or whose filling column has no claim, ends with drawnAs -1 and
// visit -1. Later code tests only drawnAs for that.
ColumnReport InspectColumn(const WalkRecord& walk, int x) {
    ColumnReport r{};
    r.column = x;
    r.drawnAs = FillingColumn(walk, x);
    r.visit = -1;
    const DisplayEntry* claim = r.drawnAs < 0 ? nullptr : ClaimOf(walk, r.drawnAs);
    if (claim == nullptr) {
        r.drawnAs = -1;
        return r;
    }
    r.visit = claim->visit;
    r.wall = claim->wall;
    r.texture = claim->texture;
    // The ray is worked out for drawnAs, not x, because the pixels shown come from that column's
    // claim.
    r.ray = RayAgainstWall(walk, claim->wall, r.drawnAs);
    r.height = claim->height;
    r.textureColumn = claim->column;
    // As EndFrame hands the entry to DrawSlither, centred on the middle row.
    r.top = (kScreenHeight >> 1) - (claim->height >> 17);
    r.rows = claim->height >> 16;
    // The strip is cut to the screen's rows; a tall wall starts above row 0 and is trimmed there.
    r.strip = ClipStrip(r.top, r.rows, kScreenHeight);
    return r;
}

// Rows are counted up from the strip's bottom row. pos and step keep 20 fraction bits, so the
// texel is what lies above them; the sum wraps in 32 bits as the drawer's does.
int TexelOfRow(const ColumnReport& r, int y) {
    const int bottom = r.strip.top + r.strip.count - 1;
    return static_cast<int>((r.strip.pos + r.strip.step * static_cast<uint32_t>(bottom - y)) >> 20);
}

std::vector<InspectorRow> ColumnReportRows(const World& world, const WalkRecord& walk,
                                           const ColumnReport& r) {
    std::vector<InspectorRow> rows;
    rows.push_back({WhoClaimed(world, walk, r), "render/render.h ClaimOf, FillingColumn"});
    if (r.drawnAs < 0) return rows;
    const ColumnRay& ray = r.ray;
    const int i = r.drawnAs;
    // Table entry 4096 is straight ahead, so phi is the ray's signed turn from the view, positive
    // to the left.
    const int phi = ray.viewAngleEntry - 4096;
    rows.push_back({Format("ViewAngleTable[%d] = %d: the ray %.2f deg %s of the view", i,
                           ray.viewAngleEntry, std::fabs(Degrees(phi)),
                           phi >= 0 ? "left" : "right"),
                    "tables/tables.cpp AllocateTables"});
    // The distance is printed as -N, so N is negative while the eye is in front of the wall.
    rows.push_back({Format("N = %d: the eye %.3f units from the wall's line", ray.normal,
                           -fixtof(ray.normal)),
                    "render/column_ray.h ViewWall"});
    const double cosTheta = fixtof(CosineTable[ray.g]);
    rows.push_back({Format("g = %u: the ray %.2f deg off the wall's normal, cos %.4f", ray.g,
                           std::fabs(Degrees(Signed(ray.g))), cosTheta),
                    "render/column_ray.h RayMeetsWall"});
    const DrawnPose hit = PoseAsDrawn(ray.hitX, ray.hitY, 0);
    rows.push_back({Format("hit = %" PRId64 ": %.3f units from the wall's start, at (%.3f, %.3f)",
                           ray.along, ray.along / 65536.0, hit.x, hit.y),
                    "render/column_ray.h RayMeetsWall"});
    const double divisor = fixtof(ray.distance);
    // A cosine of 0 would divide by zero, so 0 is shown instead.
    rows.push_back({Format("fixmul(N, AntiDistortionTable[%d]) = %d: %.3f units; over cos g: %.3f "
                           "units along the view",
                           i, ray.distance, divisor, cosTheta != 0 ? divisor / cosTheta : 0.0),
                    "render/column_ray.h ColumnHeight"});
    rows.push_back({Format("height = %d: %.2f rows = 600 x %.4f / %.3f", r.height, fixtof(r.height),
                           cosTheta, divisor),
                    "render/column_ray.h ColumnHeight"});
    rows.push_back({Format("column = (hit >> 10) & 63 = %d of the texture", r.textureColumn),
                    "render/column_ray.h TextureColumn"});
    rows.push_back({Format("top = 300 - (height >> 17) = %d, rows = height >> 16 = %d", r.top,
                           r.rows),
                    "render/display.cpp EndFrame"});
    // A count of 0 means the strip lies wholly off the screen.
    if (r.strip.count > 0)
        rows.push_back({Format("drawn: rows %d-%d, texel (pos + step x rows up) >> 20, step %u",
                               r.strip.top, r.strip.top + r.strip.count - 1, r.strip.step),
                        "render/render.h ClipStrip; render/display.cpp DrawSlither"});
    else
        rows.push_back({"drawn: no row", "render/render.h ClipStrip"});
    return rows;
}

void DrawColumnMark(const Canvas& canvas, int x, int rows, int colour) {
    // Dashes either side, so the column's own pixels stay in sight.
    for (int y = 0; y < rows; y += 4)
        for (int side : {-2, 2}) {
            PutPixel(canvas, x + side, y, colour);
            PutPixel(canvas, x + side, y + 1, colour);
        }
}

void DrawColumnRay(const Frame& frame, const MapBox& box, const MapScale& scale,
                   const WalkRecord& walk, int x, int colour) {
    // With no visit walked, there is no ray to show.
    if (VisitCount(walk) == 0) return;
    // The canvas is cut to the map's box, so the ray cannot draw outside it.
    const Canvas canvas = ClipCanvas(WholeCanvas(frame), box.x, box.y, box.w, box.h);
    double endX, endY;
    FieldRayEnd(walk, x, &endX, &endY);
    int eyeX, eyeY, hitX, hitY;
    MapPixel(scale, walk.viewX, walk.viewY, &eyeX, &eyeY);
    // FieldRayEnd gives the end in units; ftofix turns it back into the fixed form MapPixel takes
    // for the eye.
    MapPixel(scale, ftofix(endX), ftofix(endY), &hitX, &hitY);
    DrawLine(canvas, eyeX, eyeY, hitX, hitY, colour);
    FillCircle(canvas, hitX, hitY, 2, colour);
}

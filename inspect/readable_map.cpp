// The map made readable: large beside the view, zoomed around the viewer,
// each walked room numbered with its visits, and the viewer's pose in the
// world file's terms.
#include "inspect/inspect.h"
#include "world/axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

MapBox LargeMap(int frameWidth, int frameHeight) {
    // Beside a strip of the view wide enough for the status lines, above the
    // two rows of the stepping line.
    constexpr int kViewStrip = 272, kGap = 8, kBelow = 34;
    return MapBox{kViewStrip, kGap, frameWidth - kViewStrip - kGap, frameHeight - kGap - kBelow};
}

MapBox BesideColumns(const MapBox& usual, const std::vector<int>& drawnBy, int visit) {
    constexpr int kClear = 3;  // the step's outline is two columns wide on each side
    int bestFirst = 0, bestWidth = 0;
    const int width = static_cast<int>(drawnBy.size());
    for (int x = 0; x < width;) {
        if (drawnBy[static_cast<size_t>(x)] == visit) {
            x++;
            continue;
        }
        int end = x;
        while (end + 1 < width && drawnBy[static_cast<size_t>(end + 1)] != visit)
            end++;
        // Clear of the outline on a side where the step's columns are.
        const int first = x > 0 ? x + kClear : x;
        const int last = end < width - 1 ? end - kClear : end;
        if (last - first + 1 > bestWidth) {
            bestFirst = first;
            bestWidth = last - first + 1;
        }
        x = end + 1;
    }
    if (bestWidth < kMapLeastWidth) return MapBox{usual.x, usual.y, 0, usual.h};
    MapBox box = usual;
    box.w = std::min(usual.w, bestWidth);
    box.x = std::clamp(usual.x, bestFirst, bestFirst + bestWidth - box.w);
    return box;
}

MapScale ZoomedScale(const MapScale& fitted, const MapBox& box, int zoom, fixed viewX,
                     fixed viewY) {
    if (zoom == 0) return fitted;
    MapScale s = fitted;
    s.pixelsPerUnit = fitted.pixelsPerUnit * std::pow(kMapZoomStep, zoom);
    // The viewer in the middle of the box, the world around it.
    s.leftmostX = fixtof(viewX);
    s.topmostY = fixtof(viewY);
    s.left = box.x + box.w / 2.0;
    s.top = box.y + box.h / 2.0;
    return s;
}

std::vector<std::string> VisitNumbers(const Sector* sectors, int numSectors, const WalkRecord& walk,
                                      int shownVisits) {
    std::vector<std::string> numbers(static_cast<size_t>(std::max(numSectors, 0)));
    for (int v = 0; v < std::min(shownVisits, VisitCount(walk)); v++) {
        const int r = SectorIndex(sectors, numSectors, walk.visits[v].sector);
        if (r < 0) continue;
        std::string& n = numbers[static_cast<size_t>(r)];
        n += (n.empty() ? "" : ",") + std::to_string(v + 1);
    }
    return numbers;
}

std::string PositionWords(fixed x, fixed y, unsigned angle, int sector) {
    const DrawnPose pose = PoseAsDrawn(x, y, angle);
    // Rounded first, so a point just left of 0 reads 0.00, not -0.00.
    auto hundredths = [](double v) { return std::round(v * 100) / 100 + 0.0; };
    char words[96];
    std::snprintf(words, sizeof words, "x %.2f  y %.2f  heading %.1f  sector %d",
                  hundredths(pose.x), hundredths(pose.y), pose.heading, sector);
    return words;
}

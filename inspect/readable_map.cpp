// The map made readable: large beside the view, zoomed around the viewer,
// each walked room numbered with its visits, and the viewer's pose in the
// world file's terms.
#include "inspect/inspect.h"

#include <algorithm>
#include <cmath>

MapBox LargeMap(int frameWidth, int frameHeight) {
    // Beside a strip of the view wide enough for the status lines.
    constexpr int kViewStrip = 272, kGap = 8;
    return MapBox{kViewStrip, kGap, frameWidth - kViewStrip - kGap, frameHeight - 2 * kGap};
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
    for (int v = 0; v < std::min(shownVisits, walk.count); v++) {
        const int r = SectorIndex(sectors, numSectors, walk.visits[v].sector);
        if (r < 0) continue;
        std::string& n = numbers[static_cast<size_t>(r)];
        n += (n.empty() ? "" : ",") + std::to_string(v + 1);
    }
    return numbers;
}

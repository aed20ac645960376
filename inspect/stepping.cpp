// A frame held still and shown as its first sector visits left it, as the
// walk's record says which visit drew each column.
#include "inspect/inspect.h"

#include <algorithm>

bool FreezeFrame(FrozenFrame* frozen, const Frame& frame, const WalkRecord& walk) {
    if (frozen->picture.w != frame.w || frozen->picture.h != frame.h) FreeFrame(&frozen->picture);
    if (frozen->picture.line == nullptr && !NewFrame(&frozen->picture, frame.w, frame.h))
        return false;
    CopyPixels(frame, frozen->picture, 0, 0, 0, 0, frame.w, frame.h);
    frozen->visits = VisitCount(walk);
    frozen->steps = 0;
    frozen->claimedBy = ClaimedColumns(walk);
    frozen->drawnBy = DrawnBy(walk);
    return true;
}

void ReleaseFrozenFrame(FrozenFrame* frozen) { FreeFrame(&frozen->picture); }

// Columns in runs, so that each run is one copy.
void DrawSteps(const FrozenFrame& frozen, const Frame& out) {
    const bool whole = frozen.steps >= frozen.visits;
    const int width = std::min(out.w, static_cast<int>(frozen.drawnBy.size()));
    auto shown = [&](int x) {
        const int v = frozen.drawnBy[static_cast<size_t>(x)];
        return whole || (v >= 0 && v < frozen.steps);
    };
    for (int x = 0; x < width;) {
        if (!shown(x)) {
            x++;
            continue;
        }
        int end = x + 1;
        while (end < width && shown(end))
            end++;
        CopyPixels(frozen.picture, out, x, 0, x, 0, end - x, out.h);
        x = end;
    }
}

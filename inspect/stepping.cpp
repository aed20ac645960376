// A frame held still and shown as its first sector visits left it. Which
// visit claimed a column is learnt afterwards, by replaying the walk's
// visits, so the walk itself only notes them.
#include "inspect/inspect.h"

#include <algorithm>

bool FreezeFrame(FrozenFrame* frozen, BITMAP* frame) {
    if (frozen->picture == nullptr) frozen->picture = create_bitmap(frame->w, frame->h);
    if (frozen->picture == nullptr) return false;
    blit(frame, frozen->picture, 0, 0, 0, 0, frame->w, frame->h);
    frozen->visits = LastWalk.count;
    frozen->steps = 0;
    frozen->claimedBy.assign(static_cast<size_t>(SCREEN_W), -1);
    // Every column open, whatever stamps earlier frames left: the replay
    // then claims exactly what each visit claimed.
    BeginFrame();
    for (int x = 0; x < SCREEN_W; x++)
        DisplayTable[x].frame = static_cast<uint8_t>(UFC - 1);
    for (int v = 0; v < frozen->visits; v++) {
        ReplayVisit(LastWalk.visits[v]);
        for (int x = 0; x < SCREEN_W; x++)
            if (frozen->claimedBy[static_cast<size_t>(x)] < 0 && DisplayTable[x].frame == UFC)
                frozen->claimedBy[static_cast<size_t>(x)] = v;
    }
    return true;
}

void ReleaseFrozenFrame(FrozenFrame* frozen) {
    if (frozen->picture) destroy_bitmap(frozen->picture);
    frozen->picture = nullptr;
}

// Columns in runs, so that each run is one blit.
void DrawSteps(const FrozenFrame& frozen, BITMAP* out) {
    const bool whole = frozen.steps >= frozen.visits;
    const int width = std::min(out->w, static_cast<int>(frozen.claimedBy.size()));
    auto shown = [&](int x) {
        const int v = frozen.claimedBy[static_cast<size_t>(x)];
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
        blit(frozen.picture, out, x, 0, x, 0, end - x, out->h);
        x = end;
    }
}

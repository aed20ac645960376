// The walk seen from the eye: every column of a finished frame recoloured by
// the visit that claimed it, keeping the texture's light and shade, with the
// edges of each opening's window drawn.
#include "inspect/inspect.h"

#include <algorithm>

std::vector<int> ClaimedColumns() {
    const WalkRecord& walk = LastWalk;
    std::vector<int> claimedBy(static_cast<size_t>(kScreenWidth), -1);
    // Every column open, whatever stamps earlier frames left: the replay
    // then claims exactly what each visit claimed.
    BeginFrame();
    for (int x = 0; x < kScreenWidth; x++)
        DisplayTable[x].frame = static_cast<uint8_t>(UFC - 1);
    for (int v = 0; v < walk.count; v++) {
        ReplayVisit(walk.visits[v]);
        for (int x = 0; x < kScreenWidth; x++)
            if (claimedBy[static_cast<size_t>(x)] < 0 && DisplayTable[x].frame == UFC)
                claimedBy[static_cast<size_t>(x)] = v;
    }
    return claimedBy;
}

std::vector<const Wall*> ShownWalls(const WalkRecord& walk) {
    std::vector<const Wall*> claimed(static_cast<size_t>(kScreenWidth), nullptr);
    BeginFrame();
    for (int x = 0; x < kScreenWidth; x++)
        DisplayTable[x].frame = static_cast<uint8_t>(UFC - 1);
    for (int v = 0; v < walk.count; v++) {
        const SectorVisit& visit = walk.visits[v];
        // As the walk projects a sector's solid walls: stored last, taken last first.
        for (int k = visit.sector->numWalls - 1; k >= 0 && !visit.sector->walls[k].isPortal; k--) {
            const Wall* wall = &visit.sector->walls[k];
            AddWall(wall, walk.viewAngle, walk.viewX, walk.viewY, visit.firstColumn,
                    visit.lastColumn);
            for (int x = std::max(visit.firstColumn, 0);
                 x <= std::min(visit.lastColumn, kScreenWidth - 1); x++)
                if (claimed[static_cast<size_t>(x)] == nullptr && DisplayTable[x].frame == UFC)
                    claimed[static_cast<size_t>(x)] = wall;
        }
    }
    std::vector<const Wall*> shown = claimed;
    const Wall* left = nullptr;
    for (int x = 0; x < kScreenWidth; x++) {
        if (claimed[static_cast<size_t>(x)] != nullptr) left = claimed[static_cast<size_t>(x)];
        shown[static_cast<size_t>(x)] = left;
    }
    // Columns left of the first claimed one show that one.
    const auto first =
        std::find_if(claimed.begin(), claimed.end(), [](const Wall* w) { return w != nullptr; });
    if (first != claimed.end())
        std::fill(shown.begin(), shown.begin() + (first - claimed.begin()), *first);
    return shown;
}

int TintColour(int visit, int shade) {
    const int hue = visit % kTintHues;
    const int first = hue < kTintHues / 2 ? kTintFirstBlock + hue * kTintShades
                                          : kTintSecondBlock + (hue - kTintHues / 2) * kTintShades;
    return first + std::clamp(shade, 0, kTintShades - 1);
}

TintTable MakeTintTable(const Palette& palette) {
    TintTable table;
    for (int i = 0; i < 256; i++) {
        // Light as the eye weighs it, 0..63, spread over the shades.
        const int light =
            (palette.colours[i].r * 30 + palette.colours[i].g * 59 + palette.colours[i].b * 11) /
            100;
        table.shade[i] = static_cast<uint8_t>(std::min(light * kTintShades / 48, kTintShades - 1));
    }
    return table;
}

void TintColumns(const Frame& frame, const std::vector<int>& claimedBy, int shownVisits,
                 const TintTable& table) {
    const int width = std::min(frame.w, static_cast<int>(claimedBy.size()));
    for (int x = 0; x < width; x++) {
        const int v = claimedBy[static_cast<size_t>(x)];
        if (v < 0 || v >= shownVisits) continue;
        for (int y = 0; y < frame.h; y++)
            frame.line[y][x] = static_cast<uint8_t>(TintColour(v, table.shade[frame.line[y][x]]));
    }
    // Each opening's window, the columns its visit was walked in, edged in
    // the visit's lightest shade.
    for (int v = 1; v < std::min(shownVisits, LastWalk.count); v++) {
        const int colour = TintColour(v, kTintShades - 1);
        for (int x : {LastWalk.visits[v].firstColumn, LastWalk.visits[v].lastColumn}) {
            if (x < 0 || x >= frame.w) continue;
            for (int y = 0; y < frame.h; y++)
                frame.line[y][x] = static_cast<uint8_t>(colour);
        }
    }
}

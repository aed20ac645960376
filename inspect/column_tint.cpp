// The walk seen from the eye: every column of a finished frame recoloured by
// the visit that claimed it, keeping the texture's light and shade, with the
// edges of each opening's window drawn.
#include "inspect/inspect.h"

#include <algorithm>

std::vector<int> ClaimedColumns(const WalkRecord& walk) {
    std::vector<int> claimedBy(static_cast<size_t>(kScreenWidth), -1);
    for (int x = 0; x < kScreenWidth; x++)
        if (const DisplayEntry* claim = ClaimOf(walk, x))
            claimedBy[static_cast<size_t>(x)] = claim->visit;
    return claimedBy;
}

std::vector<int> DrawnBy(const WalkRecord& walk) {
    std::vector<int> drawnBy(static_cast<size_t>(kScreenWidth), -1);
    for (int x = 0; x < kScreenWidth; x++) {
        const int from = FillingColumn(walk, x);
        const DisplayEntry* claim = from < 0 ? nullptr : ClaimOf(walk, from);
        if (claim) drawnBy[static_cast<size_t>(x)] = claim->visit;
    }
    return drawnBy;
}

std::vector<const Wall*> ShownWalls(const WalkRecord& walk) {
    std::vector<const Wall*> shown(static_cast<size_t>(kScreenWidth), nullptr);
    for (int x = 0; x < kScreenWidth; x++) {
        const int from = FillingColumn(walk, x);
        const DisplayEntry* claim = from < 0 ? nullptr : ClaimOf(walk, from);
        if (claim) shown[static_cast<size_t>(x)] = claim->wall;
    }
    return shown;
}

int UnclaimedColumns(const WalkRecord& walk, int shownVisits) {
    const std::vector<int> drawnBy = DrawnBy(walk);
    int count = 0;
    for (int x = 0; x < kScreenWidth; x++) {
        const int v = drawnBy[static_cast<size_t>(x)];
        count += ClaimOf(walk, x) == nullptr && v >= 0 && v < shownVisits;
    }
    return count;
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

void TintColumns(const Frame& frame, const WalkRecord& walk, int shownVisits,
                 const TintTable& table) {
    const std::vector<int> drawnBy = DrawnBy(walk);
    const int width = std::min(frame.w, kScreenWidth);
    for (int x = 0; x < width; x++) {
        const int v = drawnBy[static_cast<size_t>(x)];
        if (v < 0 || v >= shownVisits) continue;
        // A column no wall claimed repeats its neighbour's strip: shown as
        // a crack of its own colour, so that it is seen to be no visit's.
        if (ClaimOf(walk, x) == nullptr) {
            for (int y = 0; y < frame.h; y++)
                frame.line[y][x] = static_cast<uint8_t>(kTintUnclaimed);
            continue;
        }
        for (int y = 0; y < frame.h; y++)
            frame.line[y][x] = static_cast<uint8_t>(TintColour(v, table.shade[frame.line[y][x]]));
    }
    // Each opening's window, the columns its visit was walked in, edged in
    // the visit's lightest shade.
    for (int v = 1; v < std::min(shownVisits, VisitCount(walk)); v++) {
        const int colour = TintColour(v, kTintShades - 1);
        for (int x : {walk.visits[static_cast<size_t>(v)].firstColumn,
                      walk.visits[static_cast<size_t>(v)].lastColumn}) {
            if (x < 0 || x >= frame.w) continue;
            for (int y = 0; y < frame.h; y++)
                frame.line[y][x] = static_cast<uint8_t>(colour);
        }
    }
}

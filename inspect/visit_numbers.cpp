// Visits told apart by number where the tint's colours run out: a walk may
// make hundreds of visits, and there are kTintHues colours.
#include "inspect/draw.h"
#include "inspect/inspect.h"

#include <string>

bool TintColoursRepeat(int shownVisits) { return shownVisits > kTintHues; }

namespace {

// The first column and width of the widest run of the visit's columns.
void WidestRun(const std::vector<int>& claimedBy, int visit, int* first, int* width) {
    *first = *width = 0;
    const int columns = static_cast<int>(claimedBy.size());
    for (int x = 0; x < columns;) {
        if (claimedBy[static_cast<size_t>(x)] != visit) {
            x++;
            continue;
        }
        int end = x;
        while (end + 1 < columns && claimedBy[static_cast<size_t>(end + 1)] == visit)
            end++;
        if (end - x + 1 > *width) {
            *first = x;
            *width = end - x + 1;
        }
        x = end + 1;
    }
}

}  // namespace

void NumberTintedVisits(const Frame& frame, const std::vector<int>& claimedBy, int shownVisits,
                        int row) {
    if (!TintColoursRepeat(shownVisits)) return;
    const Canvas canvas = WholeCanvas(frame);
    for (int v = 0; v < shownVisits; v++) {
        int first, width;
        WidestRun(claimedBy, v, &first, &width);
        const std::string number = std::to_string(v + 1);
        const int wide = TextWidth(number.c_str());
        if (width < wide + 4) continue;
        // On a panel of its own within the run, so it reads over any wall.
        const int x = first + (width - wide) / 2, y = row - kTextCell / 2;
        FillRect(canvas, x - 2, y - 2, x + wide + 1, y + kTextCell + 1, kMapPanel);
        DrawText(canvas, x, y, number.c_str(), kMapVisits);
    }
}

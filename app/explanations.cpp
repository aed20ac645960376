// What explains the frame, drawn over it once it is finished: the latest
// step outlined, the inspected column marked, the rows of text in their
// boxes, the tint's legend, and every key or the start's hint naming H.
#include "app/column_inspection.h"
#include "app/keys.h"
#include "app/layout.h"
#include "app/run_frame.h"

#include "inspect/draw.h"

#include <algorithm>

namespace {

constexpr int kSteppingRows = 2 * kTextRow + 4;  // at the bottom, clear of the status lines

// Rows of text on the map's panel colour, so they read over any picture,
// filling their box (LayOutViews).
void TextRows(const Canvas& canvas, const MapBox& box, const std::vector<std::string>& rows) {
    if (box.w <= 0) return;
    FillRect(canvas, box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, kMapPanel);
    int y = box.y + 2;
    for (const std::string& r : rows) {
        DrawText(canvas, box.x + kTextMargin, y, r.c_str(), kMapText);
        y += kTextRow;
    }
}

// The columns the latest step added (those it drew, as the stepping line
// says), outlined in the latest step's colour, around the map rather than
// over it.
void OutlineLatestStep(const ViewState& view, const Frame& frame, const ViewLayout& layout) {
    const FrozenFrame& frozen = view.frozenFrame;
    if (frozen.steps < 1 || frozen.steps > frozen.visits) return;
    const int latest = frozen.steps - 1;
    const Canvas whole = WholeCanvas(frame);
    const int bottom = std::min(frame.h - kSteppingRows - 2, layout.viewRows - 1);
    std::vector<Canvas> parts = {ClipCanvas(whole, 0, 0, frame.w, bottom + 1)};
    if (view.map != MapMode::Hidden) {
        const MapBox box = layout.map;
        if (box.w > 0 && box.y <= bottom)
            parts = {ClipCanvas(whole, 0, 0, box.x - 1, bottom + 1),
                     ClipCanvas(whole, box.x + box.w + 1, 0, frame.w, bottom + 1),
                     ClipCanvas(whole, 0, box.y + box.h + 1, frame.w, bottom - box.y - box.h)};
    }
    const int width = std::min(frame.w, static_cast<int>(frozen.drawnBy.size()));
    for (int x = 0; x < width;) {
        if (frozen.drawnBy[static_cast<size_t>(x)] != latest) {
            x++;
            continue;
        }
        int end = x;
        while (end + 1 < width && frozen.drawnBy[static_cast<size_t>(end + 1)] == latest)
            end++;
        for (const Canvas& c : parts) {
            DrawRect(c, x, 0, end, bottom, kMapLatest);
            DrawRect(c, x + 1, 1, end - 1, bottom - 1, kMapLatest);
        }
        x = end + 1;
    }
}

constexpr int kHintFadeFrames = 105;  // the hint's last one and a half seconds, fading

// Every key over the middle of the view, on the map's panel.
void DrawKeys(const Frame& frame) {
    int keys = 0, does = 0;
    for (int k = 0; k < kKeyUseCount; k++) {
        keys = std::max(keys, TextWidth(kKeyUses[k].keys));
        does = std::max(does, TextWidth(kKeyUses[k].does));
    }
    const int keysColumn = keys + 2 * kTextCell;
    const int width = std::min(frame.w, keysColumn + does + 2 * kTextMargin);
    const int height = (kKeyUseCount + 2) * kTextRow + 2 * kTextMargin;
    const int left = (frame.w - width) / 2, top = std::max(32, (frame.h - height) / 2);
    const Canvas canvas = WholeCanvas(frame);
    FillRect(canvas, left, top, left + width - 1, top + height - 1, kMapPanel);
    DrawRect(canvas, left, top, left + width - 1, top + height - 1, kMapText);
    int y = top + kTextMargin;
    DrawText(canvas, left + kTextMargin, y, "Keys (H hides them)", kMapVisits);
    y += 2 * kTextRow;
    for (int k = 0; k < kKeyUseCount; k++, y += kTextRow) {
        DrawText(canvas, left + kTextMargin, y, kKeyUses[k].keys, kMapVisits);
        DrawText(canvas, left + kTextMargin + keysColumn, y, kKeyUses[k].does, kMapText);
    }
}

// The start's hint, in the band of the status lines, right of the longest
// of them: the status lines are the presented picture's, not the view's, and
// so is this. It fades: first its panel goes, then its letters darken.
void DrawKeysHint(Messages* messages, const Frame& frame) {
    const int frames = messages->hintFrames--;
    const int x = 27 * kTextCell, y = 0;
    const Canvas canvas = WholeCanvas(frame);
    if (frames > kHintFadeFrames)
        FillRect(canvas, x - 4, y, x + TextWidth(kKeysHint) + 3, y + kTextCell + 1, kMapPanel);
    const int colour = frames > kHintFadeFrames / 2 ? kMapText : kMapWall;
    if (frames > kHintFadeFrames / 4) DrawText(canvas, x, y + 1, kKeysHint, colour);
}

// While the tint is on: each visit's colour and what it walked, its
// swatches left of its panel.
void DrawTintLegend(const Frame& frame, const ViewLayout& layout) {
    constexpr int kSwatches = 16;
    MapBox panel = layout.legend;
    panel.x += kSwatches;
    panel.w -= kSwatches;
    const Canvas canvas = WholeCanvas(frame);
    TextRows(canvas, panel, layout.legendRows);
    const int x = panel.x + kTextMargin, y = panel.y + 2;
    // A row past kLegendVisits says how many more there are: no swatch for it.
    for (int v = 0; v < layout.legendSwatches; v++)
        FillRect(canvas, x - 4 - 12, y + v * kTextRow, x - 6, y + v * kTextRow + kTextCell - 1,
                 TintColour(v, kTintShades - 2));
    if (layout.legendUnclaimed) {
        const int row = static_cast<int>(layout.legendRows.size()) - 1;
        FillRect(canvas, x - 4 - 12, y + row * kTextRow, x - 6, y + row * kTextRow + kTextCell - 1,
                 kTintUnclaimed);
    }
}

}  // namespace

void DrawExplanations(Run* run, const Frame& frame) {
    const ViewState* view = &run->view;
    Messages* messages = &run->messages;
    const Canvas canvas = WholeCanvas(frame);
    const ViewLayout layout = LayOutViews(*run, frame);
    if (view->frozen) OutlineLatestStep(*view, frame, layout);
    if (view->inspected >= 0) MarkInspectedColumn(*view, frame, layout);
    TextRows(canvas, layout.inspector, layout.inspectorRows);
    TextRows(canvas, layout.stepping, layout.steppingRows);
    if (view->map != MapMode::Hidden && layout.map.w > 0)
        TextRows(canvas, layout.position, layout.positionRows);
    TextRows(canvas, layout.fault, layout.faultRows);
    TextRows(canvas, layout.notice, layout.noticeRows);
    if (messages->noticeFrames > 0) messages->noticeFrames--;
    if (layout.legend.w > 0) DrawTintLegend(frame, layout);
    if (view->keysShown) {
        DrawKeys(frame);
        messages->hintFrames = 0;  // found: no need to say where
    } else if (messages->hintFrames > 0) {
        DrawKeysHint(messages, frame);
    }
}

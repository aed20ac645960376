// The map beside the view: the overhead map of the frame's walk drawn into a
// picture of its own, so that on a wide page it stands next to the view
// instead of over it. The same map, rays and inspected column as over the
// view, read from the same walk.
#include "platform/web/web.h"

#include "app/column_inspection.h"
#include "app/run.h"
#include "inspect/draw.h"
#include "inspect/inspect.h"

#include <cstring>

namespace {

Frame beside;  // the map's own picture, kept between frames at its size

}  // namespace

const unsigned char* WebMapBeside(int w, int h) {
    if (w < kMapLeastWidth || h < kMapLeastWidth || w > kScreenWidth * 2 || h > kScreenHeight * 2)
        return nullptr;
    if (beside.w != w || beside.h != h) {
        FreeFrame(&beside);
        if (!NewFrame(&beside, w, h)) return nullptr;
    }
    const Run& run = *WebRun();
    const ViewState& in = run.view;
    const ViewedWorld& viewed = run.viewed;
    const WalkRecord& walk = run.render.walk;
    for (int y = 0; y < h; y++)
        std::memset(beside.line[y], kMapPanel, static_cast<size_t>(w));
    const MapBox box{0, 0, w, h};
    const int shown = in.frozen ? in.frozenFrame.steps : VisitCount(walk);
    DrawReadableMap(beside, box, viewed.sectors, viewed.numSectors, walk, shown, in.frozen,
                    in.mapZoom, viewed.world);
    if (in.inspected >= 0) DrawInspectedRay(in, viewed, walk, beside, box);
    return beside.line[0];
}

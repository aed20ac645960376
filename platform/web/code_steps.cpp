// The page's code panel: which line of the renderer made the step a held
// frame shows, and the walk's tree of visits, for the panel to light the
// line in the source the page was built from and to jump to a visit.
#include "platform/web/web.h"

#include "app/run.h"
#include "inspect/inspect.h"

#include <string>

namespace {

// The panel's texts are the renderer's own lines: only \ and " need care.
std::string Quoted(const char* text) {
    std::string quoted = "\"";
    for (const char* c = text; *c; c++) {
        if (*c == '"' || *c == '\\') quoted += '\\';
        quoted += *c;
    }
    return quoted + "\"";
}

std::string Field(const char* name, int value) {
    return std::string("\"") + name + "\":" + std::to_string(value);
}

// [sector, parent, depth, first column, last column] per visit, in walk order.
std::string VisitTree(const WalkRecord& walk, const Sector* sectors, int numSectors) {
    std::string tree = "[";
    for (size_t v = 0; v < walk.visits.size(); v++) {
        const SectorVisit& visit = walk.visits[v];
        tree += (v ? ",[" : "[") + std::to_string(SectorIndex(sectors, numSectors, visit.sector)) +
                "," + std::to_string(visit.parent) + "," + std::to_string(visit.depth) + "," +
                std::to_string(visit.firstColumn) + "," + std::to_string(visit.lastColumn) + "]";
    }
    return tree + "]";
}

}  // namespace

const char* WebCodeStep() {
    static std::string answer;
    const Run& run = *WebRun();
    const ViewState& in = run.view;
    if (!in.frozen) return "{\"frozen\":false}";
    const WalkRecord& walk = run.render.walk;
    const FrozenFrame& frozen = in.frozenFrame;
    const CodeStep step = StepCode(frozen, walk);
    answer = "{\"frozen\":true,\"file\":" + Quoted(step.file) +
             ",\"function\":" + Quoted(step.function) + ",\"line\":" + Quoted(step.line) + "," +
             Field("visit", step.visit) + "," + Field("depth", step.depth) + "," +
             Field("steps", frozen.steps) + "," + Field("claims", frozen.claims) +
             ",\"visits\":" + VisitTree(walk, run.viewed.sectors, run.viewed.numSectors) + "}";
    return answer.c_str();
}

void WebShowVisit(int visit) {
    ViewState& in = WebRun()->view;
    if (!in.frozen || visit < 0 || visit >= in.frozenFrame.visits) return;
    in.slowMotion = 0;
    StepToVisit(&in.frozenFrame, visit);
}

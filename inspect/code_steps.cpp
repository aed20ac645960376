// Where in the renderer's own source each step of a held frame was made, so
// that the step can be shown beside the line that made it.
#include "inspect/inspect.h"

#include <algorithm>

namespace {

// The lines, as the renderer's files have them. A test reads the files and
// holds each to the function named with it.
constexpr CodeStep kFrameBegun = {"render/display.cpp", "BeginFrame", "if (++r->UFC == 0) {", -1,
                                  -1};
constexpr CodeStep kFirstVisit = {"render/portals.cpp", "DrawSector",
                                  "NoteVisit(r, sector, nullptr, -1, firstColumn, lastColumn, 0);",
                                  -1, -1};
constexpr CodeStep kVisitThroughPortal = {
    "render/portals.cpp", "WalkSector",
    "NoteVisit(r, portal->neighbour, portal, visit, low, high, depth + 1);", -1, -1};
constexpr CodeStep kClaim = {"render/wall_projection.cpp", "AddWall", "entry.visit = visit;", -1,
                             -1};
constexpr CodeStep kColumnsDrawn = {"render/display.cpp", "EndFrame",
                                    "DrawSlither(frame, entry.texture, x,", -1, -1};

CodeStep OfVisit(CodeStep step, const WalkRecord& walk, int visit) {
    step.visit = visit;
    step.depth = walk.visits[static_cast<size_t>(visit)].depth;
    return step;
}

}  // namespace

std::vector<CodeStep> AllCodeSteps() {
    return {kFrameBegun, kFirstVisit, kVisitThroughPortal, kClaim, kColumnsDrawn};
}

CodeStep StepCode(const FrozenFrame& frozen, const WalkRecord& walk) {
    if (frozen.steps >= frozen.visits) return kColumnsDrawn;
    if (frozen.claims > 0) return OfVisit(kClaim, walk, frozen.steps);
    if (frozen.steps == 0) return kFrameBegun;
    const int latest = frozen.steps - 1;
    return OfVisit(latest == 0 ? kFirstVisit : kVisitThroughPortal, walk, latest);
}

std::string VisitPath(const WalkRecord& walk, int visit) {
    std::string path;
    for (int v = visit; v >= 0; v = walk.visits[static_cast<size_t>(v)].parent)
        path = std::to_string(v + 1) + (path.empty() ? "" : " > ") + path;
    return "visits " + path;
}

std::string CodeStepWords(const CodeStep& step, const WalkRecord& walk) {
    std::string words = std::string(step.function) + ", " + step.file + ": " + step.line;
    if (step.visit >= 0)
        words += "  (depth " + std::to_string(step.depth) + ", " + VisitPath(walk, step.visit) + ")";
    return words;
}

std::string VisitTreeWords(const WalkRecord& walk) {
    // Visits begin in walk order, each after its parent: a child's words go
    // into its parent's brackets, the last visit first.
    const size_t visits = walk.visits.size();
    std::vector<std::string> words(visits);
    for (size_t v = visits; v-- > 0;) {
        words[v] = std::to_string(v + 1) + (words[v].empty() ? "" : " (" + words[v] + ")");
        const int parent = walk.visits[v].parent;
        if (parent < 0) continue;
        std::string& siblings = words[static_cast<size_t>(parent)];
        siblings = words[v] + (siblings.empty() ? "" : ", " + siblings);
    }
    std::string tree;
    for (size_t v = 0; v < visits; v++)
        if (walk.visits[v].parent < 0) tree += (tree.empty() ? "" : ", ") + words[v];
    return tree;
}

void StepToVisit(FrozenFrame* frozen, int visit) {
    frozen->steps = std::clamp(visit + 1, 0, frozen->visits);
    frozen->claims = 0;
}

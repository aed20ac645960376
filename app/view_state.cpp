// The view's state as a run starts it, and the world its views look at.
#include "app/view_state.h"

void StartViewState(ViewState* view) {
    EndViewState(view);
    *view = ViewState{};
}

void EndViewState(ViewState* view) { ReleaseFrozenFrame(&view->frozenFrame); }

ViewedWorld ViewOf(const World& world) {
    return ViewedWorld{world.sectors.data(), static_cast<int>(world.sectors.size()), &world};
}

// What the keys have asked to see of the renderer's insides (the map, the
// tint, a frozen frame and its steps, the column inspector, every key), and
// the world those views look at.
#pragma once

#include "inspect/inspect.h"
#include "world/world.h"

enum class MapMode { Hidden, Corner, Large };

// The view's state, as the keys have left it.
struct ViewState {
    MapMode map = MapMode::Hidden;
    int mapZoom = 0;  // kMapZoomOut..kMapZoomIn; 0 fits the whole world
    bool tint = false;
    bool frozen = false;
    FrozenFrame frozenFrame = {};  // no pixels until frozen: ending it is always safe
    TintTable tintTable = {};      // made from the run's palette
    bool keysShown = false;        // H: every key over the view
    int inspected = -1;            // the column the inspector follows; -1: none
    int slowMotion = 0;            // claims a frame while a frozen frame plays; 0: still
};
// Nothing shown: the map hidden, nothing tinted, frozen or inspected; a
// frozen frame before is released.
void StartViewState(ViewState* view);
void EndViewState(ViewState* view);

// The world the views look at.
struct ViewedWorld {
    const Sector* sectors = nullptr;  // for the map
    int numSectors = 0;
    const World* world = nullptr;  // for the words of the stepping line; null: none shown
};
// All of the world, its words included.
ViewedWorld ViewOf(const World& world);

// The built-in world: a start room, a side room, three narrow corridors and a
// hall, joined in a chain by one opening each. Every loop runs
// counter-clockwise, so each sector lies to the left of its walls. These are
// the renderer's coordinates, whose +x lies on the viewer's left: drawn as
// seen from above (worlds/demo.world), every x is negated, so the side room
// lies east of the start room and the slanted corridor runs west.
#include "app/app.h"

namespace {

const int kVertexUnits[kDemoVertices][2] = {
    {4, 4},   {-4, 4},  {-5, 2},  {-5, -2}, {-4, -4},  {4, -4},  {-8, -10}, {-8, 10},   {-7, 10},
    {-8, 20}, {-7, 19}, {10, 23}, {9, 22},  {10, -15}, {9, -15}, {30, -50}, {-11, -50},
};

const int kSectorWalls[kDemoSectors] = {6, 5, 4, 4, 4, 4};

constexpr Skin BRICK = Skin::Brick;
constexpr Skin BRICKD = Skin::Brickd;
constexpr Skin WEIRDO = Skin::Weirdo;
constexpr int SOLID = kSolid;

// Sector by sector, in storage order.
const WallDef kWallDefs[kDemoWalls] = {
    // 0: the start room
    {0, 1, BRICK, SOLID},
    {1, 2, BRICKD, SOLID},
    {2, 3, BRICK, 1},
    {3, 4, BRICKD, SOLID},
    {4, 5, BRICK, SOLID},
    {5, 0, BRICKD, SOLID},
    // 1: the side room
    {3, 2, BRICK, 0},
    {2, 8, BRICKD, SOLID},
    {8, 7, BRICKD, 2},
    {7, 6, BRICKD, SOLID},
    {6, 3, BRICKD, SOLID},
    // 2: the corridor north, its loop stored as 0, 3, 2, 1
    {9, 7, BRICK, SOLID},
    {10, 9, BRICKD, 3},
    {8, 10, BRICK, SOLID},
    {7, 8, BRICKD, 1},
    // 3: the slanted corridor, west as drawn
    {9, 10, BRICKD, 2},
    {10, 12, BRICKD, SOLID},
    {12, 11, BRICKD, 4},
    {11, 9, BRICKD, SOLID},
    // 4: the long corridor south
    {11, 12, BRICK, 3},
    {12, 14, BRICK, SOLID},
    {14, 13, BRICK, 5},
    {13, 11, BRICK, SOLID},
    // 5: the hall
    {13, 14, BRICK, 4},
    {14, 16, WEIRDO, SOLID},
    {16, 15, WEIRDO, SOLID},
    {15, 13, WEIRDO, SOLID},
};

}  // namespace

void DescribeDemoWorld(World* world) {
    world->vertices.clear();
    for (const int* v : kVertexUnits)
        world->vertices.push_back({v[0] * 65536, v[1] * 65536});
    world->sectorWalls.assign(kSectorWalls, kSectorWalls + kDemoSectors);
    world->wallDefs.assign(kWallDefs, kWallDefs + kDemoWalls);
    world->startX = 0;
    world->startY = 0;
    world->startAngle = 0;
    world->startSector = 0;
}

void SetupWorld(World* world, Textures* textures) {
    TextureSt* const skins[kSkins] = {&textures->brick, &textures->brickd, &textures->weirdo};
    SetupWorld(world, skins);
    PortalDepthLimit = static_cast<int>(world->sectors.size());
}

void BuildDemoWorld(World* world, Textures* textures) {
    DescribeDemoWorld(world);
    SetupWorld(world, textures);
}

// The built-in world: a start room, a side room, three narrow corridors and a
// hall, joined in a chain by one opening each. Its text is worlds/demo.world,
// built in, and it is read by the same loader as any world file; a run
// walks it unless a world file is named.
#include "app/demo_world.h"

extern const char kDemoWorldText[];

bool DescribeDemoWorld(World* world, std::string* error) {
    return LoadWorldText("demo.world", kDemoWorldText, world, error);
}

bool BuildDemoWorld(World* world) {
    std::string error;
    if (!DescribeDemoWorld(world, &error)) return false;
    SetupWorld(world);
    return true;
}

bool DescribeWorld(const char* file, World* world, std::string* error) {
    return file == nullptr ? DescribeDemoWorld(world, error) : LoadWorldFile(file, world, error);
}

// One start-up and one shutdown for the program and its tools, so that a
// tool's frames are made exactly as the program makes them.
#include "app/app.h"

bool DescribeWorld(const char* file, World* world, std::string* error) {
    if (file == nullptr) {
        DescribeDemoWorld(world);
        return true;
    }
    return LoadWorldFile(file, world, error);
}

bool StartSession(Session* session, std::string* error) {
    if (!LoadTextures(&session->textures, &session->palette, error)) return false;
    SetupWorld(&session->world, &session->textures);
    PlaceViewer(&session->world);
    StartInspection(&session->inspection, session->world.sectors.data(),
                    static_cast<int>(session->world.sectors.size()));
    session->inspection.world = &session->world;
    session->inspection.tintTable = MakeTintTable(session->palette);
    return true;
}

void EndSession(Session* session) {
    EndInspection(&session->inspection);
    FreeTextures(&session->textures);
}

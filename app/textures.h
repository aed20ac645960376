// The three wall textures: the folders they are looked for in, their checks,
// loading them with the run's palette and binding them to the renderer.
#pragma once

#include "frame/frame.h"
#include "render/render.h"

#include <string>
#include <vector>

// The three wall textures, loaded from the texture folder (below).
struct Textures {
    TextureSt brick, brickd, weirdo;
};
// Their files, in the order they load: every list of them is this one.
constexpr int kTextureCount = 3;
extern const char* const kTextureFiles[kTextureCount];

// The folders the textures are looked for in, in order, each named once: the
// working folder ("" when it has no name), the program's own folder and the
// installed data folder beside it.
std::vector<std::string> TextureFolders();
// The first folder holding any of the three textures, or -1. The three are
// one set with one palette, so they are all read from that folder.
int FindTextureFolder(const std::vector<std::string>& folders);
// "A", "A and B", "A, B and C": folders for a message.
std::string ListFolders(const std::vector<std::string>& folders);
// Where the textures are read from: prefix is "" for the working folder, else
// the folder and a slash; lookedIn names that folder, or every folder tried
// when none holds them.
struct TextureSource {
    std::string prefix;
    std::string lookedIn;
};
TextureSource FindTextures();

// Checks "weirdo.pcx", "brick.pcx" and "brickd.pcx" in the texture folder,
// in the order they load, before the screen opens: each readable, 64 x 64,
// and drawing only with colours that brickd.pcx's palette, the run's, gives
// alike. On the first fault returns false with the line LoadTextures would
// give, which names the folder.
bool CheckTextures(std::string* error);

// Loads "weirdo.pcx", "brick.pcx" and "brickd.pcx" and copies them into
// textures; the palette of "brickd.pcx" becomes the run's. On failure
// releases what it made and returns false with a line naming the file.
bool LoadTextures(Textures* textures, Palette* palette, std::string* error);
void FreeTextures(Textures* textures);
// The renderer draws each wall's skin with its texture: brick, brickd, weirdo.
void BindSkins(RenderState* render, const Textures& textures);

// The three wall textures: checked before the screen opens, then read with
// the program's own PCX reader and copied into the textures. Each fault says
// so in one line naming the file and the folder, and the caller stops
// before the loop.
#include "app/app.h"
#include "files/files.h"

namespace {

constexpr const char* kTextureFiles[] = {"weirdo.pcx", "brick.pcx", "brickd.pcx"};

// The message says which folders the name was looked for in.
std::string TextureError(const TextureSource& source, const char* name, const std::string& why) {
    return std::string("cannot load \"") + name + "\": " + why + " (looked in " + source.lookedIn +
           ")";
}

}  // namespace

bool CheckTextures(std::string* error) {
    const TextureSource source = FindTextures();
    for (const char* name : kTextureFiles) {
        std::string why;
        Frame image;
        Palette palette;
        if (!ReadPcxFile((source.prefix + name).c_str(), &image, &palette, &why)) {
            *error = TextureError(source, name, why);
            return false;
        }
        FreeFrame(&image);
    }
    return true;
}

bool LoadTextures(Textures* textures, Palette* palette, std::string* error) {
    TextureSt* const into[] = {&textures->weirdo, &textures->brick, &textures->brickd};
    for (TextureSt* texture : into)
        texture->pixels = Frame{0, 0, nullptr};
    const TextureSource source = FindTextures();
    for (int i = 0; i < 3; i++) {
        // One palette for all three; the last read, "brickd.pcx", is the run's.
        Frame image;
        std::string why;
        if (!ReadPcxFile((source.prefix + kTextureFiles[i]).c_str(), &image, palette, &why)) {
            FreeTextures(textures);
            *error = TextureError(source, kTextureFiles[i], why);
            return false;
        }
        const bool copied = SetupTexture(into[i], image);
        FreeFrame(&image);
        if (!copied) {
            FreeTextures(textures);
            *error = "out of memory for the texture copies";
            return false;
        }
    }
    return true;
}

void FreeTextures(Textures* textures) {
    FreeTexture(&textures->brick);
    FreeTexture(&textures->brickd);
    FreeTexture(&textures->weirdo);
}

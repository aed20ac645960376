// The three wall textures: checked before the screen opens, then read with
// the program's own PCX reader and copied into the textures. Each fault says
// so in one line naming the file and the folder, and the caller stops
// before the loop.
#include "app/app.h"
#include "files/files.h"

#include <unistd.h>

#include <climits>

namespace {

constexpr const char* kTextureFiles[] = {"weirdo.pcx", "brick.pcx", "brickd.pcx"};

// The names are looked up in the working directory: the message says which
// one that was.
std::string TextureError(const char* name, const std::string& why) {
    char folder[PATH_MAX];
    const char* where = getcwd(folder, sizeof folder) ? folder : "the working directory";
    return std::string("cannot load \"") + name + "\": " + why + " (looked in " + where + ")";
}

// The image's rows as a frame, without a copy.
struct ImageFrame {
    std::vector<unsigned char*> rows;
    Frame frame;
    explicit ImageFrame(PcxImage* image) {
        for (int y = 0; y < image->height; y++)
            rows.push_back(image->pixels.data() + static_cast<size_t>(y) * image->width);
        frame = Frame{image->width, image->height, rows.data()};
    }
};

}  // namespace

bool CheckTextures(std::string* error) {
    for (const char* name : kTextureFiles) {
        std::string why;
        PcxImage image;
        if (!ReadPcxFile(name, &image, &why)) {
            *error = TextureError(name, why);
            return false;
        }
    }
    return true;
}

bool LoadTextures(Textures* textures, Palette* palette, std::string* error) {
    TextureSt* const into[] = {&textures->weirdo, &textures->brick, &textures->brickd};
    for (TextureSt* texture : into)
        texture->pixels = Frame{0, 0, nullptr};
    for (int i = 0; i < 3; i++) {
        PcxImage image;
        std::string why;
        if (!ReadPcxFile(kTextureFiles[i], &image, &why)) {
            FreeTextures(textures);
            *error = TextureError(kTextureFiles[i], why);
            return false;
        }
        if (!SetupTexture(into[i], ImageFrame(&image).frame)) {
            FreeTextures(textures);
            *error = "out of memory for the texture copies";
            return false;
        }
        // One palette for all three; the last read, "brickd.pcx", is the run's.
        for (int c = 0; c < 256; c++)
            palette->colours[c] =
                Colour{image.palette[c].r, image.palette[c].g, image.palette[c].b};
    }
    return true;
}

void FreeTextures(Textures* textures) {
    FreeTexture(&textures->brick);
    FreeTexture(&textures->brickd);
    FreeTexture(&textures->weirdo);
}

// The three wall textures: checked before the screen opens, then read with
// the program's own PCX reader and copied into the textures. Each fault says
// so in one line naming the file and the folder, and the caller stops
// before the loop.
#include "app/textures.h"
#include "files/files.h"

const char* const kTextureFiles[kTextureCount] = {"weirdo.pcx", "brick.pcx", "brickd.pcx"};

namespace {

constexpr int kRunPalette = 2;  // "brickd.pcx": its palette is the run's
// The drawer reads rows and pixels 0..63 only; a larger image would show
// its corner alone.
constexpr int kTextureSide = 64;

// The message says which folders the name was looked for in.
std::string TextureError(const TextureSource& source, const char* name, const std::string& why) {
    return std::string("cannot load \"") + name + "\": " + why + " (looked in " + source.lookedIn +
           ")";
}

// The three images as read, each with the palette of its own file.
struct TextureImages {
    Frame images[kTextureCount] = {};
    Palette palettes[kTextureCount];
};

void FreeImages(TextureImages* set) {
    for (Frame& image : set->images)
        FreeFrame(&image);
}

// The first palette entry the image draws with that its own palette gives
// otherwise than the run's, or -1. Its pixels go to the screen unchanged, so
// such a texture would show in colours that are not its own.
int FirstColourNotTheRuns(const Frame& image, const Palette& own, const Palette& run) {
    bool used[256] = {};
    for (int y = 0; y < image.h; y++)
        for (int x = 0; x < image.w; x++)
            used[image.line[y][x]] = true;
    for (int i = 0; i < 256; i++) {
        const Colour& a = own.colours[i];
        const Colour& b = run.colours[i];
        if (used[i] && (a.r != b.r || a.g != b.g || a.b != b.b)) return i;
    }
    return -1;
}

// What is wrong with a texture that reads as a PCX image but would be drawn
// otherwise than it is, or "".
std::string TextureFault(const TextureImages& set, int i) {
    const Frame& image = set.images[i];
    if (image.w != kTextureSide || image.h != kTextureSide)
        return "is " + std::to_string(image.w) + " x " + std::to_string(image.h) + ", needs " +
               std::to_string(kTextureSide) + " x " + std::to_string(kTextureSide);
    const int colour = FirstColourNotTheRuns(image, set.palettes[i], set.palettes[kRunPalette]);
    if (colour < 0) return "";
    return "has a palette of its own: its colour " + std::to_string(colour) + " is not colour " +
           std::to_string(colour) + " of " + kTextureFiles[kRunPalette] +
           ", whose palette the run uses";
}

// Reads the three in the order they load and holds each to what the drawer
// shows; on the first fault frees what it read and gives the line to stop with.
bool ReadTextureImages(TextureImages* set, std::string* error) {
    const TextureSource source = FindTextures();
    for (int i = 0; i < kTextureCount; i++) {
        std::string why;
        if (!ReadPcxFile((source.prefix + kTextureFiles[i]).c_str(), &set->images[i],
                         &set->palettes[i], &why)) {
            FreeImages(set);
            *error = TextureError(source, kTextureFiles[i], why);
            return false;
        }
    }
    // The palettes are compared once the run's, read last, is known.
    for (int i = 0; i < kTextureCount; i++) {
        const std::string why = TextureFault(*set, i);
        if (!why.empty()) {
            FreeImages(set);
            *error = TextureError(source, kTextureFiles[i], why);
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckTextures(std::string* error) {
    TextureImages set;
    if (!ReadTextureImages(&set, error)) return false;
    FreeImages(&set);
    return true;
}

bool LoadTextures(Textures* textures, Palette* palette, std::string* error) {
    TextureSt* const into[kTextureCount] = {&textures->weirdo, &textures->brick, &textures->brickd};
    for (TextureSt* texture : into)
        texture->pixels = Frame{0, 0, nullptr};
    TextureImages set;
    if (!ReadTextureImages(&set, error)) return false;
    *palette = set.palettes[kRunPalette];
    for (int i = 0; i < kTextureCount; i++) {
        if (!SetupTexture(into[i], set.images[i])) {
            FreeImages(&set);
            FreeTextures(textures);
            *error = "out of memory for the texture copies";
            return false;
        }
    }
    FreeImages(&set);
    return true;
}

void BindSkins(RenderState* render, const Textures& textures) {
    render->skins[static_cast<int>(Skin::Brick)] = &textures.brick;
    render->skins[static_cast<int>(Skin::Brickd)] = &textures.brickd;
    render->skins[static_cast<int>(Skin::Weirdo)] = &textures.weirdo;
}

void FreeTextures(Textures* textures) {
    FreeTexture(&textures->brick);
    FreeTexture(&textures->brickd);
    FreeTexture(&textures->weirdo);
}

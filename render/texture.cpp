// Textures keep private copies of the images they were made from.
#include "render/render.h"

bool SetupTexture(TextureSt* texture, const Frame& image) {
    if (!NewFrame(&texture->pixels, image.w, image.h)) return false;  // out of memory
    CopyPixels(image, texture->pixels, 0, 0, 0, 0, image.w, image.h);
    return true;
}

void FreeTexture(TextureSt* texture) { FreeFrame(&texture->pixels); }

// Textures keep private copies of the images they were made from.
#include "render/render.h"

bool SetupTexture(TextureSt* texture, BITMAP* image) {
    texture->bitmap = create_bitmap(image->w, image->h);
    if (texture->bitmap == nullptr) return false;  // out of memory
    blit(image, texture->bitmap, 0, 0, 0, 0, image->w, image->h);
    return true;
}

void FreeTexture(TextureSt* texture) { destroy_bitmap(texture->bitmap); }

// Snapshots: the frame buffer or the map's bitmap as an 8-bit PCX, through
// the program's own writer.
#include "files/files.h"
#include "tools/script.h"

bool WriteSnapshot(const std::string& file, BITMAP* image, const RGB* palette, std::string* why) {
    PcxColour colours[256];
    for (int i = 0; i < 256; i++)
        colours[i] = PcxColour{palette[i].r, palette[i].g, palette[i].b};
    return WritePcxFile(file, image->line, image->w, image->h, colours, why);
}

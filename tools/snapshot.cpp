// Snapshots: the frame buffer or the map's bitmap as an 8-bit PCX, through
// the program's own writer.
#include "files/files.h"
#include "tools/script.h"

bool WriteSnapshot(const std::string& file, const Frame& image, const Palette& palette,
                   std::string* why) {
    PcxColour colours[256];
    for (int i = 0; i < 256; i++) {
        const Colour& c = palette.colours[i];
        colours[i] = PcxColour{c.r, c.g, c.b};
    }
    return WritePcxFile(file, image.line, image.w, image.h, colours, why);
}

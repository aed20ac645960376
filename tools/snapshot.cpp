// Snapshots: the frame buffer or the map's bitmap as an 8-bit PCX, through
// the program's own writer.
#include "files/files.h"
#include "tools/script.h"

bool WriteSnapshot(const std::string& file, const Frame& image, const Palette& palette,
                   std::string* why) {
    return WritePcxFile(file, image, palette, why);
}

// Writes an 8-bit palette image as a PNG file, for the desktop icon: plain
// enough to need no image library (the pixel data is stored uncompressed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngColour {
    uint8_t r, g, b;  // 0..255
};

// pixels holds width * height palette indices, row by row from the top.
// Returns false when the file cannot be written.
bool WritePngFile(const std::string& file, int width, int height,
                  const std::vector<uint8_t>& pixels, const PngColour palette[256]);

// A PNG file is a signature and chunks, each with a CRC; the image chunk is a
// zlib stream, here made of stored (uncompressed) deflate blocks.
#include "tools/png_image.h"

#include <algorithm>
#include <cstdio>

namespace {

using Bytes = std::vector<uint8_t>;

// Bitwise CRC-32 as PNG uses it. The term 0U - (crc & 1) is all ones when the low bit is set and
// zero otherwise, so the polynomial is XORed in without a branch. Passing an earlier result as crc
// continues that sum.
uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < length; i++) {
        crc ^= data[i];
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1)));
    }
    return ~crc;
}

// Adler-32 over the uncompressed bytes, for the zlib trailer. Reducing both sums by 65521 on each
// byte keeps them from overflowing. Empty data gives 1.
uint32_t Adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Most significant byte first, as PNG lengths, CRCs and the zlib trailer need.
void Put32(Bytes* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<uint8_t>(value >> shift));
}

void Chunk(Bytes* out, const char type[4], const Bytes& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so it starts after the length just
    // written.
    const size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    Put32(out, Crc32(out->data() + start, out->size() - start));
}

Bytes StoredZlib(const Bytes& data) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    // A stored block holds at most 65535 bytes, since its length field is 16 bits: 131071 bytes
    // become blocks of 65535, 65535 and 1. The do-while still writes one final empty block for
    // empty data.
    do {
        const size_t length = std::min<size_t>(data.size() - at, 65535);
        const bool last = at + length == data.size();
        out.push_back(last ? 1 : 0);
        const uint16_t n = static_cast<uint16_t>(length);
        for (uint16_t v : {n, static_cast<uint16_t>(~n)}) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
        out.insert(out.end(), data.begin() + at, data.begin() + at + length);
        at += length;
    } while (at < data.size());
    Put32(&out, Adler32(data));
    return out;
}

}  // namespace

bool WritePngFile(const std::string& file, int width, int height,
                  const std::vector<uint8_t>& pixels, const PngColour palette[256]) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(&header, static_cast<uint32_t>(width));
    Put32(&header, static_cast<uint32_t>(height));
    // 8 bits a pixel from a palette; deflate, no filter, no interlace.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    Chunk(&png, "IHDR", header);
    Bytes colours;
    for (int i = 0; i < 256; i++)
        colours.insert(colours.end(), {palette[i].r, palette[i].g, palette[i].b});
    Chunk(&png, "PLTE", colours);
    Bytes rows;
    // Each row starts with its filter byte. pixels must hold at least width * height bytes, row
    // after row.
    for (int y = 0; y < height; y++) {
        rows.push_back(0);  // no filter
        const auto row = pixels.begin() + static_cast<long>(y) * width;
        rows.insert(rows.end(), row, row + width);
    }
    Chunk(&png, "IDAT", StoredZlib(rows));
    Chunk(&png, "IEND", {});
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return (std::fclose(f) == 0) & written;
}

// 8-bit PCX images: a header of 128 bytes, each row run-length coded, then
// the marker byte 12 and 256 RGB triples.
#include "files/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

constexpr size_t kHeader = 128;
constexpr size_t kPaletteBlock = 769;  // marker byte 12, then 256 RGB triples
constexpr uint8_t kPaletteMarker = 12;
constexpr uint8_t kRunFlag = 0xC0;  // a byte with both top bits set is a run's count
constexpr int kLongestRun = 63;
// Well above the largest image taken (4096 x 4096 with every pixel a run of
// one takes 32 MiB); anything bigger is refused before it is read in.
constexpr int64_t kLargestFile = int64_t{64} << 20;
constexpr const char* kTruncated = "truncated: the pixel data or the palette is incomplete";

int Word(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

void PutWord(std::vector<uint8_t>* b, size_t at, int value) {
    (*b)[at] = static_cast<uint8_t>(value & 0xFF);
    (*b)[at + 1] = static_cast<uint8_t>(value >> 8 & 0xFF);
}

// 0..63 to 0..255, the top bits repeated below so that 63 is full white.
uint8_t Widen(uint8_t c) { return static_cast<uint8_t>(c << 2 | c >> 4); }

struct Header {
    int width, height, rowBytes;
};

// Everything the header must say for the pixel data to be read as the
// library's loader reads it.
bool ReadHeader(const std::vector<uint8_t>& file, Header* h, std::string* why) {
    if (file.empty()) {
        *why = "empty file";
        return false;
    }
    if (file[0] != 10) {
        *why = "not a PCX image";
        return false;
    }
    if (file.size() < kHeader) {
        *why = "truncated PCX header";
        return false;
    }
    // Eight planes of one bit also make 8 bits a pixel, but the loader reads
    // only one plane of 8.
    const int bits = file[3] * file[65];
    if (file[2] != 1 || bits != 8 || file[65] != 1) {
        *why = file[2] != 1 ? "not a run-length PCX image"
               : bits != 8  ? "has " + std::to_string(bits) + " bits per pixel, needs 8"
                            : "has " + std::to_string(file[65]) + " colour planes, needs 1";
        return false;
    }
    h->width = Word(file, 8) - Word(file, 4) + 1;
    h->height = Word(file, 10) - Word(file, 6) + 1;
    h->rowBytes = Word(file, 66);
    if (h->width <= 0 || h->height <= 0) {
        *why = "has an implausible PCX header";
        return false;
    }
    const std::string size = std::to_string(h->width) + " x " + std::to_string(h->height);
    if (h->width < kPcxLeastSide || h->height < kPcxLeastSide) {
        *why = "is " + size + ", needs at least 64 x 64";
        return false;
    }
    if (h->width > kPcxLargestSide || h->height > kPcxLargestSide) {
        *why = "is " + size + ", larger than " + std::to_string(kPcxLargestSide) + " x " +
               std::to_string(kPcxLargestSide);
        return false;
    }
    if (h->rowBytes < h->width) {
        *why = "has an implausible PCX header";
        return false;
    }
    if (file.size() < kHeader + kPaletteBlock ||
        file[file.size() - kPaletteBlock] != kPaletteMarker) {
        *why = kTruncated;
        return false;
    }
    return true;
}

// Walks the run-length data, keeping each row's first width bytes, held to
// a strict reading: every row complete, no run across the end of a row's
// bytes, no run of length zero, and the palette block right after the last
// row. The library's loader takes the palette from the first byte 12 after
// the pixel data, so anything between would give the whole run the wrong
// colours.
bool ReadPixels(const std::vector<uint8_t>& file, const Header& h, const Frame& image,
                std::string* why) {
    size_t at = kHeader;
    const size_t end = file.size() - kPaletteBlock;
    for (int y = 0; y < h.height; y++) {
        unsigned char* row = image.line[y];
        for (int x = 0; x < h.rowBytes;) {
            if (at >= end) {
                *why = kTruncated;
                return false;
            }
            uint8_t value = file[at++];
            int run = 1;
            if ((value & kRunFlag) == kRunFlag) {
                if (at >= end) {
                    *why = kTruncated;
                    return false;
                }
                run = value & kLongestRun;
                value = file[at++];
            }
            if (run == 0 || x + run > h.rowBytes) {
                *why = (run == 0 ? "has a run of length zero in row "
                                 : "has a run across the end of row ") +
                       std::to_string(y);
                return false;
            }
            for (int i = x; i < x + run && i < h.width; i++)
                row[i] = value;
            x += run;
        }
    }
    if (at != end) {
        const size_t stray = end - at;
        *why = "has " + std::to_string(stray) + (stray == 1 ? " byte" : " bytes") +
               " between the pixel data and the palette";
        return false;
    }
    return true;
}

// One row in runs of up to 63; a lone byte of 0xC0 or more goes out as a
// run of one, since bare it would read as a count.
void EncodeRow(const uint8_t* row, int width, std::vector<uint8_t>* out) {
    for (int x = 0; x < width;) {
        int run = 1;
        while (x + run < width && run < kLongestRun && row[x + run] == row[x])
            run++;
        if (run > 1 || (row[x] & kRunFlag) == kRunFlag)
            out->push_back(static_cast<uint8_t>(kRunFlag | run));
        out->push_back(row[x]);
        x += run;
    }
}

}  // namespace

bool DecodePcx(const std::vector<uint8_t>& file, Frame* image, Palette* palette, std::string* why) {
    Header h;
    if (!ReadHeader(file, &h, why)) return false;
    if (!NewFrame(image, h.width, h.height)) {
        *why = "too large to hold in memory";
        return false;
    }
    if (!ReadPixels(file, h, *image, why)) {
        FreeFrame(image);
        return false;
    }
    const uint8_t* stored = &file[file.size() - kPaletteBlock + 1];
    for (Colour& c : palette->colours) {
        c = Colour{static_cast<uint8_t>(stored[0] / 4), static_cast<uint8_t>(stored[1] / 4),
                   static_cast<uint8_t>(stored[2] / 4)};
        stored += 3;
    }
    return true;
}

bool ReadPcxFile(const char* name, Frame* image, Palette* palette, std::string* why) {
    const WholeFile file = ReadWholeFile(name, kLargestFile);
    if (file.fault != ReadFault::None) {
        *why = ReadFaultText(file, kImageFileWords);
        return false;
    }
    return DecodePcx(file.bytes, image, palette, why);
}

std::vector<uint8_t> EncodePcx(const Frame& image, const Palette& palette) {
    const Colour* colours = palette.colours;
    std::vector<uint8_t> out(kHeader, 0);
    out[0] = 10;  // the format's mark
    out[1] = 5;   // version: with a palette of 256 colours at the end
    out[2] = 1;   // run-length coded
    out[3] = 8;   // bits a pixel in a plane
    PutWord(&out, 8, image.w - 1);
    PutWord(&out, 10, image.h - 1);
    PutWord(&out, 12, 320);  // dots per inch, as the library writes them
    PutWord(&out, 14, 200);
    for (int i = 0; i < 16; i++) {  // the first 16 colours, for 16-colour readers
        out[16 + 3 * i] = Widen(colours[i].r);
        out[17 + 3 * i] = Widen(colours[i].g);
        out[18 + 3 * i] = Widen(colours[i].b);
    }
    out[65] = 1;  // one plane
    PutWord(&out, 66, image.w);
    PutWord(&out, 68, 1);  // colour, not grey
    PutWord(&out, 70, image.w);
    PutWord(&out, 72, image.h);
    for (int y = 0; y < image.h; y++)
        EncodeRow(image.line[y], image.w, &out);
    out.push_back(kPaletteMarker);
    for (const Colour& c : palette.colours) {
        out.push_back(Widen(c.r));
        out.push_back(Widen(c.g));
        out.push_back(Widen(c.b));
    }
    return out;
}

bool WritePcxFile(const std::string& file, const Frame& image, const Palette& palette,
                  std::string* why) {
    const std::string cannot = "cannot write \"" + file + "\": ";
    struct stat st;
    if (stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) {
        *why = cannot + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
        return false;
    }
    const std::vector<uint8_t> bytes = EncodePcx(image, palette);
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        *why = cannot + std::strerror(errno);
        return false;
    }
    errno = 0;
    int error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) error = errno ? errno : EIO;
    if (std::fclose(f) != 0 && error == 0) error = errno ? errno : EIO;
    if (error != 0) {
        *why = cannot + std::strerror(error);
        return false;
    }
    return true;
}

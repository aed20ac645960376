// Files the program reads and writes: a whole file read at once, and the
// 8-bit PCX images of the textures, the snapshots and the maps. Nothing here
// needs a display or the library.
#pragma once

#include "frame/frame.h"

#include <cstdint>
#include <string>
#include <vector>

// Why a whole file could not be read (ReadFaultText words it).
enum class ReadFault { None, Stat, Directory, NotRegular, TooLarge, Open, Read };

struct WholeFile {
    std::vector<uint8_t> bytes;
    ReadFault fault = ReadFault::None;
    int error = 0;        // errno of a failed stat or open
    int64_t size = 0;     // the file's size, once known
    int64_t largest = 0;  // the most it was allowed
};

// Reads a regular file of at most `largest` bytes whole; anything else is
// refused before a byte of it is read (a FIFO would wait for a writer).
WholeFile ReadWholeFile(const char* name, int64_t largest);

// The words in which a reader's faults differ from another's; the rest of
// each kind's wording is ReadFaultText's.
struct ReadFaultWords {
    const char* kind;         // what the file should be: "an image file"
    const char* tooLargeFor;  // "a texture image"
    bool givesSize;           // too large: the file's own size, else the limit it is over
    bool saysNotFound;        // a missing file: "file not found", else as any failed stat
    const char* statFault;    // before a failed stat's error: "" or "cannot read it: "
    const char* openFault;    // before a failed open's error: "cannot open it: "
};
// The texture images' words and the world files'.
extern const ReadFaultWords kImageFileWords;
extern const ReadFaultWords kWorldFileWords;
// Why the file could not be read, in the reader's words, without its name;
// "" when it was read.
std::string ReadFaultText(const WholeFile& file, const ReadFaultWords& words);

// The sides of an image the reader takes.
constexpr int kPcxLeastSide = 64;
constexpr int kPcxLargestSide = 4096;

// Reads an 8-bit PCX of 64 x 64 to 4096 x 4096 held to a strict reading:
// every row's run-length data complete in itself (no run across its end,
// none of length zero) and the palette block right after the last row. The
// picture comes in a new frame (NewFrame) the caller frees with FreeFrame.
// On a fault returns false with the reason, which does not name the file,
// and makes no frame.
bool DecodePcx(const std::vector<uint8_t>& file, Frame* image, Palette* palette, std::string* why);
// The same from a file; the reasons include the file's own faults ("file not
// found", "is a directory, not an image file", ...).
bool ReadPcxFile(const char* name, Frame* image, Palette* palette, std::string* why);

// The bytes of an 8-bit PCX of the frame: byte for byte what the library's
// save_pcx writes for the same picture and palette.
std::vector<uint8_t> EncodePcx(const Frame& image, const Palette& palette);
// Writes a frame as EncodePcx codes it. A path that exists must be a regular
// file or a character device (a FIFO would wait for a reader forever); on
// failure returns false with "cannot write "FILE": REASON".
bool WritePcxFile(const std::string& file, const Frame& image, const Palette& palette,
                  std::string* why);

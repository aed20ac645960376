// Reading a whole file at once, for the texture images and the world files.
#include "files/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// A missing texture is "file not found"; a world file says its errors as
// they come, and the limit it is over.
const ReadFaultWords kImageFileWords = {
    "an image file", "a texture image", true, true, "", "cannot open it: ",
};
const ReadFaultWords kWorldFileWords = {
    "a world file", "a world file", false, false, "cannot read it: ", "cannot read it: ",
};

// Each fault returns at once, with only the fields known by then filled in. The stat comes first,
// so a directory, FIFO or oversized file is refused without being opened. The size is stored
// before the kind is checked, so a too-large fault can report it.
WholeFile ReadWholeFile(const char* name, int64_t largest) {
    WholeFile file;
    file.largest = largest;
    struct stat st;
    if (stat(name, &st) != 0) {
        file.fault = ReadFault::Stat;
        file.error = errno;
        return file;
    }
    file.size = st.st_size;
    if (!S_ISREG(st.st_mode)) {
        file.fault = S_ISDIR(st.st_mode) ? ReadFault::Directory : ReadFault::NotRegular;
        return file;
    }
    if (file.size > largest) {
        file.fault = ReadFault::TooLarge;
        return file;
    }
    FILE* f = std::fopen(name, "rb");
    if (f == nullptr) {
        file.fault = ReadFault::Open;
        file.error = errno;
        return file;
    }
    // The buffer takes the size stat gave. A file that grew since then is read only up to that
    // size; one that shrank leaves got short, which becomes a Read fault.
    file.bytes.resize(static_cast<size_t>(file.size));
    // An empty file skips fread and passes with no bytes, so the decoder, not this reader, reports
    // "empty file".
    const size_t got =
        file.bytes.empty() ? 0 : std::fread(file.bytes.data(), 1, file.bytes.size(), f);
    if (std::ferror(f) != 0 || got != file.bytes.size()) file.fault = ReadFault::Read;
    std::fclose(f);
    // A failed read never hands back partial contents.
    if (file.fault != ReadFault::None) file.bytes.clear();
    return file;
}

std::string ReadFaultText(const WholeFile& file, const ReadFaultWords& words) {
    switch (file.fault) {
    case ReadFault::None:
        return "";
    case ReadFault::Stat:
        if (words.saysNotFound && file.error == ENOENT) return "file not found";
        return words.statFault + std::string(std::strerror(file.error));
    case ReadFault::Directory:
        return std::string("is a directory, not ") + words.kind;
    case ReadFault::NotRegular:
        return "not a regular file";
    case ReadFault::TooLarge:
        // Sizes are shifted down to whole MiB, which rounds down. With givesSize, a
        // 100,000,000-byte texture over the 64 MiB limit reads "(95 MiB)", and a file just over
        // the limit still reads "(64 MiB)".
        return std::string("too large for ") + words.tooLargeFor + " (" +
               (words.givesSize ? std::to_string(file.size >> 20)
                                : "over " + std::to_string(file.largest >> 20)) +
               " MiB)";
    case ReadFault::Open:
        return words.openFault + std::string(std::strerror(file.error));
    case ReadFault::Read:
        // Read falls through to the shared wording after the switch, which any other value also
        // reaches.
        break;
    }
    return "cannot read it";
}

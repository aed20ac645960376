// F12: the picture shown saved as the next free portalwalk-NNN.pcx in the
// working folder, so pictures taken one after another never overwrite.
#include "app/app.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string PictureName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "portalwalk-%03d.pcx", number);
    return name;
}

bool SavePicture(const Frame& picture, const Palette& palette, std::string* name,
                 std::string* why) {
    for (int number = 1; number <= kMostPictures; number++) {
        *name = PictureName(number);
        // Taken at once, so another run saving at the same moment takes the next.
        const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            *why = "cannot write \"" + *name + "\": " + std::strerror(errno);
            return false;
        }
        close(fd);
        if (WritePcxFile(*name, picture, palette, why)) return true;
        unlink(name->c_str());  // no half-written picture left behind
        return false;
    }
    *why = "cannot save a picture: " + PictureName(1) + " to " + PictureName(kMostPictures) +
           " all exist";
    return false;
}

bool AnswerPicture(const Frame& shown, const Palette& palette, Inspection* in, std::string* name) {
    std::string why;
    const bool saved = SavePicture(shown, palette, name, &why);
    ShowNotice(in, saved ? "saved " + *name : why);
    if (!saved) std::fprintf(stderr, "portalwalk: %s\n", why.c_str());
    return saved;
}

// F12: the picture shown saved as the next free portalwalk-NNN.pcx, so
// pictures taken one after another never overwrite; in the working folder,
// else (a program started from a desktop menu often stands in "/") in the
// user's pictures folder, else at home.
#include "app/saved_pictures.h"
#include "files/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

std::string PictureName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "portalwalk-%03d.pcx", number);
    return name;
}

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path) from the
// desktop's user-dirs.dirs; "" when it names none.
std::string PicturesFromUserDirs(const std::string& home) {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return "";
    std::ifstream dirs(config + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        const std::string path = line.substr(key.size(), line.size() - key.size() - 1);
        if (path.rfind("$HOME", 0) == 0 && !home.empty()) return home + path.substr(5);
        if (path.rfind('/', 0) == 0) return path;
    }
    return "";
}

}  // namespace

std::vector<std::string> PictureFolders() {
    const std::string home = Environment("HOME");
    std::string pictures = Environment("XDG_PICTURES_DIR");
    if (pictures.empty()) pictures = PicturesFromUserDirs(home);
    std::vector<std::string> folders = {""};
    for (const std::string& f : {pictures, home})
        if (!f.empty() && std::find(folders.begin(), folders.end(), f) == folders.end())
            folders.push_back(f);
    return folders;
}

namespace {

// The first free number in one folder; false with the reason when the
// folder takes no picture.
bool SaveInFolder(const std::string& folder, const Frame& picture, const Palette& palette,
                  std::string* name, std::string* why) {
    const std::string prefix = folder.empty() ? "" : folder + "/";
    for (int number = 1; number <= kMostPictures; number++) {
        *name = prefix + PictureName(number);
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
    *why = "cannot save a picture: " + prefix + PictureName(1) + " to " + prefix +
           PictureName(kMostPictures) + " all exist";
    return false;
}

}  // namespace

bool SavePicture(const Frame& picture, const Palette& palette, std::string* name,
                 std::string* why) {
    why->clear();
    for (const std::string& folder : PictureFolders()) {
        std::string reason;
        if (SaveInFolder(folder, picture, palette, name, &reason)) return true;
        *why += (why->empty() ? "" : "; ") + reason;
    }
    return false;
}

bool SavePictureHere(const Frame& picture, const Palette& palette, std::string* name,
                     std::string* why) {
    return SaveInFolder("", picture, palette, name, why);
}

bool AnswerPicture(const Frame& shown, const Palette& palette, PictureKeeper keep,
                   Messages* messages, std::string* name) {
    std::string why;
    const bool saved = keep(shown, palette, name, &why);
    ShowNotice(messages, saved ? "saved " + *name : why);
    if (!saved) std::fprintf(stderr, "portalwalk: %s\n", why.c_str());
    return saved;
}

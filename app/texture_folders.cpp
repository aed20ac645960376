// Where the textures are read from, for the program and its tools alike: the
// working folder first, as always; then the program's own folder, where a
// build keeps them beside the binaries; then the data folder of an installed
// copy. That folder is found from the program's own, not compiled in whole,
// because the install prefix is chosen after the build (`cmake --install
// --prefix`, and the package's /usr).
#include "app/textures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

// The build passes the installed layout's; this is the one it installs.
#ifndef PORTALWALK_DATA_FROM_PROGRAM
#define PORTALWALK_DATA_FROM_PROGRAM "../share/portalwalk"
#endif

namespace {

std::string WorkingFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? folder : "";
}

// The folder of the running program's file, links resolved; "" where the
// system does not say.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    path[length] = '\0';
    return std::filesystem::path(path).parent_path().string();
}

// Anything under the name counts, even a damaged or unreadable file: it is
// reported, not passed over for another folder's.
bool Holds(const std::string& folder, const char* name) {
    struct stat st;
    const std::string path = folder.empty() ? name : folder + "/" + name;
    return stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

}  // namespace

std::vector<std::string> TextureFolders() {
    std::vector<std::string> folders = {WorkingFolder()};
    const std::string program = ProgramFolder();
    if (!program.empty()) {
        const std::filesystem::path data =
            std::filesystem::path(program) / PORTALWALK_DATA_FROM_PROGRAM;
        for (const std::string& folder : {program, data.lexically_normal().string()}) {
            bool known = false;
            for (const std::string& f : folders)
                known = known || f == folder;
            if (!known) folders.push_back(folder);
        }
    }
    return folders;
}

int FindTextureFolder(const std::vector<std::string>& folders) {
    for (size_t i = 0; i < folders.size(); i++)
        for (const char* name : kTextureFiles)
            if (Holds(folders[i], name)) return static_cast<int>(i);
    return -1;
}

std::string ListFolders(const std::vector<std::string>& folders) {
    std::string list;
    for (size_t i = 0; i < folders.size(); i++) {
        if (i > 0) list += i + 1 == folders.size() ? " and " : ", ";
        list += folders[i].empty() ? "the working directory" : folders[i];
    }
    return list;
}

TextureSource FindTextures() {
    const std::vector<std::string> folders = TextureFolders();
    const int found = FindTextureFolder(folders);
    if (found < 0) return {"", ListFolders(folders)};
    // Found in the working folder: bare names, as they have always been read.
    const std::string& folder = folders[static_cast<size_t>(found)];
    return {found == 0 ? "" : folder + "/", ListFolders({folder})};
}

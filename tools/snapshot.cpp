// Snapshots: the library's PCX writer, fed through a stdio stream of our own
// so that a failed write is reported with the system's own reason.
#include "tools/script.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

struct Output {
    FILE* file;
    int error;  // errno of the first failure, 0 while all is well
};

int Failed(Output* out) {
    if (out->error == 0) out->error = errno != 0 ? errno : EIO;
    return EOF;
}

int Close(void* userdata) {
    auto* out = static_cast<Output*>(userdata);
    if (std::fclose(out->file) != 0) Failed(out);
    return out->error != 0 ? EOF : 0;
}

int Put(int c, void* userdata) {
    auto* out = static_cast<Output*>(userdata);
    return std::fputc(c, out->file) == EOF ? Failed(out) : c;
}

long Write(const void* p, long n, void* userdata) {
    auto* out = static_cast<Output*>(userdata);
    const size_t wrote = std::fwrite(p, 1, static_cast<size_t>(n), out->file);
    if (wrote != static_cast<size_t>(n)) Failed(out);
    return static_cast<long>(wrote);
}

int Error(void* userdata) { return static_cast<Output*>(userdata)->error != 0; }

// The writer never reads or seeks.
int NoGet(void*) { return EOF; }
int NoUnget(int, void*) { return EOF; }
long NoRead(void*, long, void*) { return 0; }
int NoSeek(void*, int) { return -1; }
int NotAtEnd(void*) { return 0; }

PACKFILE_VTABLE kStdioWriter = {Close, NoGet, NoUnget, NoRead, Put, Write, NoSeek, NotAtEnd, Error};

}  // namespace

bool WriteSnapshot(const std::string& file, BITMAP* image, const RGB* palette, std::string* why) {
    const std::string cannot = "cannot write \"" + file + "\": ";
    struct stat st;
    if (stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) {
        *why = cannot + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
        return false;
    }
    Output out = {std::fopen(file.c_str(), "wb"), 0};
    if (out.file == nullptr) {
        *why = cannot + std::strerror(errno);
        return false;
    }
    PACKFILE* packfile = pack_fopen_vtable(&kStdioWriter, &out);
    if (packfile == nullptr) {
        std::fclose(out.file);
        *why = cannot + std::strerror(ENOMEM);
        return false;
    }
    errno = 0;
    save_pcx_pf(packfile, image, palette);
    pack_fclose(packfile);  // closes the stream through Close
    if (out.error != 0) {
        *why = cannot + std::strerror(out.error);
        return false;
    }
    return true;
}

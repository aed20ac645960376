// Reading a whole file at once, for the texture images and the world files.
#include "files/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

WholeFile ReadWholeFile(const char* name, int64_t largest) {
    WholeFile file;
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
    file.bytes.resize(static_cast<size_t>(file.size));
    const size_t got =
        file.bytes.empty() ? 0 : std::fread(file.bytes.data(), 1, file.bytes.size(), f);
    if (std::ferror(f) != 0 || got != file.bytes.size()) file.fault = ReadFault::Read;
    std::fclose(f);
    if (file.fault != ReadFault::None) file.bytes.clear();
    return file;
}

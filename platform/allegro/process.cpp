// What each program does for itself against a hostile start or end: valid
// standard descriptors, a quick exit when the X display goes away, the
// screen's shared memory its own and never left behind, and output that did
// not reach its file reported.
#include "platform/allegro/process.h"
#include "platform/allegro/library.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char* programName = "portalwalk";
char lostDisplayLine[128];
bool outputLost = false;

// Xlib calls this when the connection breaks, often on the library's input
// thread. Returning would make Xlib call exit, and the library's exit handler
// would then wait for that same thread: leave at once instead.
int LostDisplay(Display*) {
    const ssize_t ignored = write(STDERR_FILENO, lostDisplayLine, std::strlen(lostDisplayLine));
    (void)ignored;
    _exit(1);
}

// With 0, 1 or 2 closed, the X connection would take that number, and
// messages or a script would go to or come from the X server.
void OpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);  // takes the lowest free: fd
}

void ReportLostOutput(const char* reason) {
    outputLost = true;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", programName, reason);
}

// The segment made last and the attachment that holds it until the library
// attaches it itself.
int heldSegment = -1;
void* holding = nullptr;

// The C library's own calls, which the definitions below stand in front of.
template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
const auto nextShmget = Next<int (*)(key_t, size_t, int)>("shmget");
const auto nextShmat = Next<void* (*)(int, const void*, int)>("shmat");

}  // namespace

void PrepareProcess(const char* program) {
    OpenStandardDescriptors();
    programName = program;
    std::snprintf(lostDisplayLine, sizeof lostDisplayLine,
                  "%s: lost the connection to the X display\n", program);
    XSetIOErrorHandler(LostDisplay);
    NoteSignals();
}

const char* ProgramName() { return programName; }

bool FlushStandardOutput() {
    if (outputLost) return false;
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    // A write that failed inside an earlier printf left no reason behind.
    ReportLostOutput(errno != 0 ? std::strerror(errno) : "an earlier write failed");
    return false;
}

bool CloseStandardOutput() {
    if (!FlushStandardOutput()) return false;
    if (std::fclose(stdout) == 0) return true;
    ReportLostOutput(std::strerror(errno));
    return false;
}

// The library makes the screen's image a SysV shared-memory segment inside
// the mode set, open to everyone (mode 777), and removes it only when it
// leaves the mode: SIGKILL or a crash would leave it for good. These take
// the library's calls (the program's own definitions come before the C
// library's): the segment is made the owner's alone, attached here at once
// and marked for removal, so it goes when the last process holding it (this
// one, the X server) lets go. Linux still lets the library and the X server
// attach a marked segment while someone holds it. Only the two system calls
// in a row here leave a window in which a killed process leaves it behind.
int shmget(key_t key, size_t size, int flags) noexcept {
    if (key != IPC_PRIVATE || !(flags & IPC_CREAT)) return nextShmget(key, size, flags);
    const int id = nextShmget(key, size, (flags & ~0777) | 0600);
    if (id == -1) return id;
    void* at = nextShmat(id, nullptr, 0);
    if (at != reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        heldSegment = id;
        holding = at;
    }
    return id;
}

void* shmat(int id, const void* address, int flags) noexcept {
    void* at = nextShmat(id, address, flags);
    // The library's own attachment now holds the segment.
    if (at != reinterpret_cast<void*>(-1) && id == heldSegment && holding != nullptr) {
        shmdt(holding);
        heldSegment = -1;
        holding = nullptr;
    }
    return at;
}

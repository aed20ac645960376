// What a program that opens the screen adds to the process helpers: a quick
// exit when the X display goes away or refuses a request, the library shut
// down at the end, and
// the screen's shared memory its own and never left behind.
#include "platform/allegro/process.h"
#include "platform/allegro/library.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

char lostDisplayLine[128];
char protocolErrorWords[128];  // "PROGRAM: X protocol error: "

// Xlib calls this when the connection breaks, often on the library's input
// thread. Returning would make Xlib call exit, and the library's exit handler
// would then wait for that same thread: leave at once instead.
int LostDisplay(Display*) {
    const ssize_t ignored = write(STDERR_FILENO, lostDisplayLine, std::strlen(lostDisplayLine));
    (void)ignored;
    _exit(1);
}

// Xlib calls this for a request the server refused, such as drawing into a
// window that someone destroyed. Xlib's own handler would print several
// lines and call exit, whose exit handlers then tear the library down
// against the same broken window and crash. One line, then leave at once
// with the status Xlib gives such an end.
int ProtocolError(Display* display, XErrorEvent* event) {
    char what[96];
    XGetErrorText(display, event->error_code, what, sizeof what);
    char line[256];
    std::snprintf(line, sizeof line, "%s%s in request %d.%d\n", protocolErrorWords, what,
                  event->request_code, event->minor_code);
    const ssize_t ignored = write(STDERR_FILENO, line, std::strlen(line));
    (void)ignored;
    _exit(1);
}

// Its screen mode left first; nothing when the library was never started.
void ShutDownLibrary() { allegro_exit(); }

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

void PrepareLibraryProcess(const char* program) {
    PrepareProcess(program);
    std::snprintf(lostDisplayLine, sizeof lostDisplayLine,
                  "%s: lost the connection to the X display\n", program);
    XSetIOErrorHandler(LostDisplay);
    std::snprintf(protocolErrorWords, sizeof protocolErrorWords, "%s: X protocol error: ", program);
    XSetErrorHandler(ProtocolError);
    AtFinishProcess(ShutDownLibrary);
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

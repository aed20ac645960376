// What each program does for itself against a hostile start or end: valid
// standard descriptors, a quick exit when the X display goes away, hang-up,
// and no shared-memory segment left behind by any signal.
#include "app/app.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

const char* programName = "portalwalk";
char lostDisplayLine[128];

// Xlib calls this when the connection breaks, often on the library's input
// thread. Returning would make Xlib call exit, and the library's exit handler
// would then wait for that same thread: leave at once instead.
int LostDisplay(Display*) {
    const ssize_t ignored = write(STDERR_FILENO, lostDisplayLine, std::strlen(lostDisplayLine));
    (void)ignored;
    _exit(1);
}

// The library ends the run on SIGTERM (leaving its screen mode first); a
// hang-up takes the same way.
void HangUp(int) { raise(SIGTERM); }

// Signals the process was started with ignored stay ignored: a background
// job of a script ignores SIGINT and SIGQUIT, nohup ignores SIGHUP. The
// library's handlers would otherwise take them, shut the library down and
// raise the signal again into the inherited "ignore", and the run would go
// on without its library and crash.
constexpr int kInheritedSignals[] = {SIGHUP, SIGINT, SIGQUIT};
bool ignoredAtStart[NSIG];

void NoteIgnoredSignals() {
    for (int s : kInheritedSignals) {
        struct sigaction action;
        ignoredAtStart[s] = sigaction(s, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
    }
}

// With 0, 1 or 2 closed, the X connection would take that number, and
// messages or a script would go to or come from the X server.
void OpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);  // takes the lowest free: fd
}

}  // namespace

void PrepareProcess(const char* program) {
    OpenStandardDescriptors();
    programName = program;
    std::snprintf(lostDisplayLine, sizeof lostDisplayLine,
                  "%s: lost the connection to the X display\n", program);
    XSetIOErrorHandler(LostDisplay);
    NoteIgnoredSignals();
    if (!ignoredAtStart[SIGHUP]) std::signal(SIGHUP, HangUp);
}

void KeepIgnoredSignals() {
    for (int s : kInheritedSignals)
        if (ignoredAtStart[s]) std::signal(s, SIG_IGN);
}

const char* ProgramName() { return programName; }

void ReleaseSharedMemory() {
    // /proc/sysvipc/shm: key shmid perms size cpid lpid nattch ...
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key, id, perms, size, creator, lastPid, attached;
        if (!(fields >> key >> id >> perms >> size >> creator >> lastPid >> attached)) continue;
        // Only our own, and only once the X server has attached it too.
        if (creator != getpid() || attached < 2) continue;
        shmid_ds segment;
        if (shmctl(static_cast<int>(id), IPC_STAT, &segment) != 0) continue;
        segment.shm_perm.mode = 0600;
        shmctl(static_cast<int>(id), IPC_SET, &segment);
        shmctl(static_cast<int>(id), IPC_RMID, nullptr);
    }
}

// Signals that ask the run to end (SIGTERM, SIGINT, SIGHUP, SIGQUIT) only set
// a flag; the loop sees it, the run shuts down as after Esc, and the process
// then ends by that signal. The library's own handlers shut the library down
// inside the handler, which aborts or deadlocks when another thread holds its
// display lock at that moment.
#include "process/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// On these the library would leave its screen mode inside the handler; the
// default ends the run at once, and on X the server tidies the window away.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL};

struct sigaction beforeLibrary[NSIG];
volatile sig_atomic_t endSignal = 0;
// A descriptor the tool waits on for input, and /dev/null to put in its place.
volatile sig_atomic_t waitedInput = -1;
int nullInput = -1;
void (*finishFirst)() = nullptr;

sigset_t EndSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndSignals)
        sigaddset(&set, s);
    return set;
}

void RecordEndSignal(int received) {
    const int savedErrno = errno;
    if (endSignal == 0) endSignal = received;
    quit = 1;
    // A read waiting on the input (or about to) now finds its end at once.
    if (waitedInput >= 0 && nullInput >= 0) dup2(nullInput, waitedInput);
    errno = savedErrno;
}

bool IgnoredAtStart(int s) { return beforeLibrary[s].sa_handler == SIG_IGN; }

}  // namespace

void NoteSignals() {
    for (int s : kEndSignals)
        sigaction(s, nullptr, &beforeLibrary[s]);
    for (int s : kCrashSignals)
        sigaction(s, nullptr, &beforeLibrary[s]);
}

void HoldEndSignals() {
    const sigset_t set = EndSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseEndSignals() {
    const sigset_t set = EndSignalSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void TakeOverSignals() {
    struct sigaction record = {};
    record.sa_handler = RecordEndSignal;
    record.sa_mask = EndSignalSet();
    // Calls in the library and in Xlib go on as if nothing happened.
    record.sa_flags = SA_RESTART;
    for (int s : kEndSignals) {
        // A background job of a script ignores SIGINT and SIGQUIT, nohup
        // ignores SIGHUP: ignored they stay.
        if (IgnoredAtStart(s))
            std::signal(s, SIG_IGN);
        else
            sigaction(s, &record, nullptr);
    }
    for (int s : kCrashSignals)
        sigaction(s, &beforeLibrary[s], nullptr);
}

void EndInputOnSignal(int fd) {
    if (nullInput < 0) nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    waitedInput = fd;
}

void AtFinishProcess(void (*shutDown)()) { finishFirst = shutDown; }

int FinishProcess(int status) {
    // A library's shutdown (its screen mode left first) runs whole; a signal
    // that comes meanwhile is taken after it.
    HoldEndSignals();
    if (finishFirst) finishFirst();
    ReleaseEndSignals();
    if (const int ending = endSignal) {
        std::fflush(stdout);
        // The status a shell expects, 128 + the number, and a core for SIGQUIT.
        std::signal(ending, SIG_DFL);
        raise(ending);
        _exit(128 + ending);
    }
    return CloseStandardOutput() ? status : 1;
}

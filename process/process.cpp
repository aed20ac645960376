// What each program does for itself against a hostile start or end: valid
// standard descriptors, and output that did not reach its file reported.
#include "process/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::atomic<int> quit{0};

namespace {

const char* programName = "portalwalk";
bool outputLost = false;

// With 0, 1 or 2 closed, a descriptor opened later (the X connection, a
// file) would take that number, and messages or a script would go to or
// come from it.
void OpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);  // takes the lowest free: fd
}

void ReportLostOutput(const char* reason) {
    outputLost = true;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", programName, reason);
}

}  // namespace

void PrepareProcess(const char* program) {
    OpenStandardDescriptors();
    programName = program;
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

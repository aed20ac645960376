// portalwalk-bench [--frames N] [--plain] [--world FILE] [ROUTE]: the timed
// demo (tools/bench.h), into a frame buffer in memory. It shows nothing and
// needs no display; portalwalk-bench-present also shows the frames.
//
// Exit status: 0 done, 1 start-up failed or standard output lost, 2 bad
// arguments or route; ended by a signal, 128 + its number.
#include "process/process.h"
#include "tools/bench.h"

int main(int argc, char** argv) {
    PrepareProcess("portalwalk-bench");
    return FinishProcess(RunBench(argc, argv, nullptr));
}
